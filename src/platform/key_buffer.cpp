/*
 * Queues the key events and drops the others, while running totals of bytes kept and taken mark
 * where typing was lost. Add notes the kept total when refusal starts, and TakeGap reports the gap
 * once the taken total equals it. Ask TakeGap before the next Take, which would move past the
 * mark.
 */
#include "platform/key_buffer.h"

namespace keybuffer {

namespace {

using input::Event;

void Keep(KeyBuffer& buffer, std::uint8_t key) {
    buffer.keys.push_back(key);
    ++buffer.added;
}

void Refuse(KeyBuffer& buffer) {
    if (buffer.refusing) return;
    buffer.refusing = true;
    buffer.gapsAt.push_back(buffer.added);
}

}  // namespace

std::size_t Add(KeyBuffer& buffer, const std::vector<Event>& events) {
    if (buffer.keys.empty()) buffer.refusing = false;  // read empty: the lost stretch ended
    std::size_t kept = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].kind != Event::Kind::Key) continue;
        // The decoder gives a scan code right after its zero byte, in the same batch.
        const bool pair =
            events[i].key == 0 && i + 1 < events.size() && events[i + 1].kind == Event::Kind::Key;
        const std::size_t bytes = pair ? 2 : 1;
        // With 31 bytes waiting, a pair needs 33 places and is refused whole, and later single
        // bytes are refused too.
        if (!buffer.refusing && buffer.keys.size() + bytes <= Capacity) {
            Keep(buffer, events[i].key);
            if (pair) Keep(buffer, events[i + 1].key);
            kept += bytes;
        } else {
            Refuse(buffer);
        }
        if (pair) ++i;
    }
    return kept;
}

std::uint8_t Take(KeyBuffer& buffer) {
    if (buffer.keys.empty()) return 0;
    const std::uint8_t key = buffer.keys.front();
    buffer.keys.pop_front();
    ++buffer.taken;
    return key;
}

bool TakeGap(KeyBuffer& buffer) {
    if (buffer.gapsAt.empty() || buffer.gapsAt.front() != buffer.taken) return false;
    buffer.gapsAt.pop_front();
    return true;
}

void Clear(KeyBuffer& buffer) {
    // Counting flushed bytes as taken keeps both totals equal when the queue is empty, so later
    // gap marks still match.
    buffer.taken += buffer.keys.size();
    buffer.keys.clear();
    buffer.gapsAt.clear();
    buffer.refusing = false;
}

}  // namespace keybuffer
