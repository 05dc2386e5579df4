// The terminal input decoder fed arbitrary bytes, cut at arbitrary points, with arbitrary
// pauses between the pieces, time-outs and discards of the waiting keys. Whatever comes in, a
// scan-code key is a 0 followed by a known scan code, a mouse report lies in its range and
// agrees with the buttons the decoder holds, and what waits for more bytes stays short and
// settles once its time is up. The keys go on into the key buffer, read and flushed at
// arbitrary points: it never holds more than its 32 bytes, keeps a function or cursor key
// whole and knows, in order, where keys were lost.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/input_decoder.h"
#include "platform/key_buffer.h"

namespace {

using fuzzcheck::Require;
using input::Event;

// The longest incomplete sequence the decoder keeps waiting on, and the largest cell number a
// report can name (the decoder stops reading digits past six).
constexpr std::size_t LongestPending = 64;
constexpr int LargestCell = 999999;

bool KnownScan(std::uint8_t scan) {
    static constexpr std::array<std::uint8_t, 11> others{
        input::ScanHome,   input::ScanUp,     input::ScanPageUp, input::ScanLeft,
        input::ScanRight,  input::ScanEnd,    input::ScanDown,   input::ScanPageDown,
        input::ScanInsert, input::ScanDelete, input::ScanBackTab};
    if (scan >= input::ScanF1 && scan < input::ScanF1 + 10) return true;
    if (scan == keycode::F11 || scan == keycode::F12) return true;
    if (scan == keycode::WheelUp || scan == keycode::WheelDown) return true;
    if (keycode::AltLetter(scan) != 0) return true;
    return std::find(others.begin(), others.end(), scan) != others.end();
}

void CheckEvents(const std::vector<Event>& events, const input::Decoder& d) {
    const Event* lastMouse = nullptr;
    for (std::size_t k = 0; k < events.size(); ++k) {
        const Event& e = events[k];
        if (e.kind == Event::Kind::Key && e.key == 0) {
            Require(k + 1 < events.size() && events[k + 1].kind == Event::Kind::Key &&
                        KnownScan(events[k + 1].key),
                    "a 0 key without a known scan code after it");
            ++k;
        } else if (e.kind == Event::Kind::Mouse) {
            Require(e.mouse.column >= 1 && e.mouse.column <= LargestCell && e.mouse.row >= 1 &&
                        e.mouse.row <= LargestCell,
                    "a mouse report out of range");
            lastMouse = &e;
        }
    }
    if (lastMouse != nullptr) {
        Require(
            lastMouse->mouse.leftDown == d.leftDown && lastMouse->mouse.rightDown == d.rightDown,
            "the last report disagrees with the buttons held");
    }
}

void CheckWaiting(const input::Decoder& d, std::int64_t now) {
    Require(d.pending.size() <= LongestPending, "the waiting sequence grows without bound");
    Require(d.keysDiscarded <= d.pending.size(), "more bytes discarded than wait");
    const int left = input::MillisecondsUntilTimeout(d, now);
    Require(left >= -1 && left <= input::SequenceRestMs, "time-out out of range");
    Require((left == -1) == d.pending.empty(), "time-out without a waiting sequence");
}

void CheckBuffer(const keybuffer::KeyBuffer& b) {
    Require(b.keys.size() <= keybuffer::Capacity, "the key buffer holds more than it may");
    Require(b.added - b.taken == b.keys.size(), "the key buffer's counts disagree");
    for (std::size_t k = 0; k < b.keys.size(); ++k) {
        if (b.keys[k] != 0) continue;
        Require(k + 1 < b.keys.size() && KnownScan(b.keys[k + 1]), "a cursor key kept in part");
        ++k;
    }
    std::uint64_t previous = b.taken;
    for (const std::uint64_t at : b.gapsAt) {
        Require(at >= previous && at <= b.added, "a loss marked out of order");
        previous = at;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    input::Decoder decoder;
    keybuffer::KeyBuffer buffer;
    std::int64_t now = 0;
    while (provider.remaining_bytes() > 0) {
        now += provider.ConsumeIntegralInRange<int>(0, 2 * input::SequenceRestMs);
        const std::size_t waiting = decoder.pending.size();
        std::vector<Event> events;
        switch (provider.ConsumeIntegralInRange<int>(0, 9)) {
            case 8:
                // The reader takes a key, a scan code with its zero byte, and asks for losses.
                if (keybuffer::Take(buffer) == 0) keybuffer::Take(buffer);
                keybuffer::TakeGap(buffer);
                break;
            case 9:
                keybuffer::Clear(buffer);
                break;
            case 0:
                events = input::Timeout(decoder, now);
                Require(events.size() <= 2, "a time-out gives more than two keys");
                break;
            case 1:
                input::DiscardPendingKeys(decoder);
                break;
            default: {
                const std::string bytes = provider.ConsumeBytesAsString(
                    provider.ConsumeIntegralInRange<std::size_t>(0, 24));
                events = input::Feed(decoder, bytes, now);
                Require(events.size() <= 2 * (waiting + bytes.size()) + 2,
                        "more events than the bytes can make");
            }
        }
        CheckEvents(events, decoder);
        CheckWaiting(decoder, now);
        keybuffer::Add(buffer, events);
        CheckBuffer(buffer);
    }
    // Once the time is up, whatever waits is settled.
    now += input::SequenceRestMs;
    CheckEvents(input::Timeout(decoder, now), decoder);
    Require(decoder.pending.empty(), "a sequence still waits after its time-out");
    return 0;
}
