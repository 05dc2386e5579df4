// The terminal's input: one pump that polls fd 0 and the signal handlers' wake-up pipe, feeds
// the bytes to platform/input_decoder, and queues the keys and mouse reports for the program's
// waits.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/input_decoder.h"
#include "platform/key_buffer.h"
#include "platform/terminal_shared.h"

namespace console {

using namespace terminal;

namespace {

// Reports queued beyond this while nobody reads the mouse (a long wait for a key) drop the
// oldest that change no button, so the queue stays small and keeps every press and release.
constexpr std::size_t MaxQueuedReports = 64;

struct InputQueue {
    bool inputClosed = false;
    input::Decoder decoder;
    keybuffer::KeyBuffer keys;
    std::deque<MouseReport> mice;
    // Counted as they come, so a wait can tell new input from input already waiting.
    std::uint64_t keysArrived = 0;
    std::uint64_t miceArrived = 0;
    bool takenLeftDown = false;  // the buttons in the last report taken from `mice`
    bool takenRightDown = false;
};

InputQueue& State() {
    static InputQueue q;
    return q;
}

// Makes room for one more report: drops the oldest whose buttons are those of the report
// before it (or of the last one taken), so only part of the pointer's path is lost. With
// nothing but presses and releases queued, the oldest goes, as a polled driver would lose it.
void DropOneReport(InputQueue& q) {
    bool left = q.takenLeftDown;
    bool right = q.takenRightDown;
    for (auto it = q.mice.begin(); it != q.mice.end(); ++it) {
        if (it->leftDown == left && it->rightDown == right) {
            q.mice.erase(it);
            return;
        }
        left = it->leftDown;
        right = it->rightDown;
    }
    q.mice.pop_front();
}

void Queue(InputQueue& q, const std::vector<input::Event>& events) {
    // Nothing is on a screen too small to click or type into.
    const bool tooSmall = TooSmall();
    if (!tooSmall) q.keysArrived += keybuffer::Add(q.keys, events);
    for (const input::Event& e : events) {
        if (e.kind == input::Event::Kind::Suspend) {
            Signals().stop = 1;  // Ctrl-Z in raw mode: the same as SIGTSTP
        } else if (e.kind == input::Event::Kind::Interrupt) {
            Signals().quit = SIGINT;  // Ctrl-C in raw mode: the same as SIGINT
        } else if (!tooSmall && e.kind == input::Event::Kind::Mouse) {
            MouseReport m = e.mouse;
            m.column = std::min(m.column, NeededColumns);
            m.row = std::min(m.row, NeededRows);
            if (q.mice.size() >= MaxQueuedReports) DropOneReport(q);
            q.mice.push_back(m);
            ++q.miceArrived;
        }
    }
}

// One poll for at most `timeoutMs` (< 0: no limit): reads what came, acts on signals. True
// when input bytes were read.
bool Service(int timeoutMs) {
    InputQueue& q = State();
    const int decoderMs = input::MillisecondsUntilTimeout(q.decoder, NowMs());
    if (decoderMs >= 0 && (timeoutMs < 0 || decoderMs < timeoutMs)) timeoutMs = decoderMs;
    const int wakeFd = WakeFd();
    std::array<pollfd, 2> fds = {{
        {Entered() && !q.inputClosed ? STDIN_FILENO : -1, POLLIN, 0},
        {wakeFd, POLLIN, 0},
    }};
    const int ready = ::poll(fds.data(), fds.size(), timeoutMs);
    if (ready > 0 && (fds[1].revents & POLLIN) != 0) {
        std::array<char, 64> drain{};
        while (::read(wakeFd, drain.data(), drain.size()) > 0) {
        }
    }
    bool read = false;
    if (ready > 0 && fds[0].fd >= 0 && fds[0].revents != 0) {
        std::array<char, 4096> buffer{};
        const ssize_t n = ::read(STDIN_FILENO, buffer.data(), buffer.size());
        read = n > 0;
        if (n > 0) {
            Queue(q, input::Feed(q.decoder,
                                 std::string_view(buffer.data(), static_cast<std::size_t>(n)),
                                 NowMs()));
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
            // End of input or EIO: the terminal has gone, as after SIGHUP.
            q.inputClosed = true;
            Signals().hangup = 1;
            Signals().quit = SIGHUP;
        }
    }
    Queue(q, input::Timeout(q.decoder, NowMs()));
    ApplyTerminalChanges();
    return read;
}

// Waits until `deadlineMs` (< 0: for ever), or, when `untilInput`, until a key or a mouse
// report has come since the call. Input already waiting does not end the wait: a button bar
// waiting for the mouse would otherwise spin while a typed key sits unread, and a wait for a
// key while mouse reports sit unread.
bool Pump(std::int64_t deadlineMs, bool untilInput) {
    InputQueue& q = State();
    const std::uint64_t keysBefore = q.keysArrived;
    const std::uint64_t miceBefore = q.miceArrived;
    for (;;) {
        ThrowIfQuit();
        if (untilInput && (q.keysArrived != keysBefore || q.miceArrived != miceBefore)) {
            return true;
        }
        int timeoutMs = -1;
        if (deadlineMs >= 0) {
            const std::int64_t left = deadlineMs - NowMs();
            if (left <= 0) return false;
            timeoutMs = static_cast<int>(std::min<std::int64_t>(left, 1 << 30));
        }
        Service(timeoutMs);
    }
}

// Picks up input that has come without waiting for more.
void ServiceNow() {
    if (Entered()) Service(0);
}

// Reads everything the terminal has sent so far, in as many reads as it takes (up to a
// limit, so a flood of input cannot hold the program here).
void ServiceAllCome() {
    if (!Entered()) return;
    for (int reads = 0; reads < 64 && Service(0); ++reads) {
    }
}

}  // namespace

void terminal::ResetInput() {
    InputQueue& q = State();
    q.inputClosed = false;
    q.decoder = input::Decoder{};
}

void terminal::ForgetKeys() {
    InputQueue& q = State();
    q.keys = keybuffer::KeyBuffer{};
    q.decoder = input::Decoder{};
}

bool terminal::InputClosed() {
    return State().inputClosed;
}

void terminal::DropMouseReports() {
    State().mice.clear();
}

bool WaitForInput(int timeoutMs) {
    PresentNow();
    return Pump(timeoutMs < 0 ? -1 : NowMs() + timeoutMs, true);
}

void Pause(int milliseconds) {
    PresentNow();
    Pump(NowMs() + std::max(milliseconds, 0), false);
}

std::int64_t ClockMs() {
    return NowMs();
}

void PauseUntil(std::int64_t untilMs) {
    PresentNow();
    Pump(untilMs, false);
}

std::optional<MouseReport> NextMouseReport() {
    if (State().mice.empty()) ServiceNow();
    return ReadMouseReport();
}

std::optional<MouseReport> ReadMouseReport() {
    InputQueue& q = State();
    if (q.mice.empty()) return std::nullopt;
    const MouseReport m = q.mice.front();
    q.mice.pop_front();
    q.takenLeftDown = m.leftDown;
    q.takenRightDown = m.rightDown;
    return m;
}

bool KeyWaiting() {
    InputQueue& q = State();
    if (q.keys.keys.empty()) ServiceNow();
    return !q.keys.keys.empty();
}

bool KeyInHand() {
    return !State().keys.keys.empty();
}

std::uint8_t NextKey() {
    return keybuffer::Take(State().keys);
}

bool KeysLostBeforeNext() {
    InputQueue& q = State();
    if (q.keys.keys.empty()) ServiceNow();
    return keybuffer::TakeGap(q.keys);
}

// Keys typed but not yet read are waiting too, so what has come is read first. The mouse
// reports among it stay queued: flushing the terminal's input would lose the release of a
// click on its way, and the driver would then take the next movement for a drag.
void FlushKeys() {
    InputQueue& q = State();
    ServiceAllCome();
    keybuffer::Clear(q.keys);
    input::DiscardPendingKeys(q.decoder);
}

}  // namespace console
