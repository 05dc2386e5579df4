// Turns the raw bytes a terminal sends (typed UTF-8, the escape sequences of cursor and
// function keys, xterm mouse reports) into the program's keys and mouse reports. Pure: the
// caller reads the bytes and passes the time; nothing here touches a terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace input {

// DOS scan codes: a function or cursor key arrives as key 0 followed by one of these.
inline constexpr std::uint8_t ScanF1 = 59;  // F1..F10 are 59..68
inline constexpr std::uint8_t ScanHome = 71;
inline constexpr std::uint8_t ScanUp = 72;
inline constexpr std::uint8_t ScanPageUp = 73;
inline constexpr std::uint8_t ScanLeft = 75;
inline constexpr std::uint8_t ScanRight = 77;
inline constexpr std::uint8_t ScanEnd = 79;
inline constexpr std::uint8_t ScanDown = 80;
inline constexpr std::uint8_t ScanPageDown = 81;
inline constexpr std::uint8_t ScanInsert = 82;
inline constexpr std::uint8_t ScanDelete = 83;
inline constexpr std::uint8_t ScanBackTab = 15;

inline constexpr std::uint8_t KeyBackspace = 8;
inline constexpr std::uint8_t KeyTab = 9;
inline constexpr std::uint8_t KeyEnter = 13;
inline constexpr std::uint8_t KeyEscape = 27;

// How long an incomplete sequence may wait for its next byte. A lone ESC is the Escape key
// after EscapeAloneMs; anything else pending (ESC [, ESC [ <, a UTF-8 lead byte) may have the
// rest lagging behind, so it gets SequenceRestMs. A mouse report split right after its ESC
// can arrive later than EscapeAloneMs: the ESC is then already out as a key, but the rest is
// still read as the report and never typed as keys.
inline constexpr int EscapeAloneMs = 30;
inline constexpr int SequenceRestMs = 300;

struct Event {
    enum class Kind : std::uint8_t {
        Key,        // `key`: a code page 437 byte, or 0 / scan code as two events
        Mouse,      // `mouse`: the pointer's cell (1-based) and both buttons after the report
        Interrupt,  // Ctrl-C: the user asks the program to end
    };
    Kind kind = Kind::Key;
    std::uint8_t key = 0;
    console::MouseReport mouse{};
    friend bool operator==(const Event&, const Event&) = default;
};

struct Decoder {
    std::string pending;  // the start of a sequence still waiting for its end
    std::int64_t lastByteMs = 0;
    // The ESC that starts `pending` has already gone out as the Escape key; only a mouse
    // report may still complete it.
    bool escapeDelivered = false;
    bool afterLoneEscape = false;  // the last thing settled was a lone ESC timing out as a key
    bool leftDown = false;         // the buttons as the reports so far left them
    bool rightDown = false;
    // The first `keysDiscarded` bytes of `pending` came before the waiting keys were thrown
    // away: whatever keys they end as are dropped too, while a mouse report they begin is kept.
    std::size_t keysDiscarded = 0;
};

// Decodes `bytes`, which arrived at time `nowMs`; an incomplete sequence at the end stays
// pending. A pending sequence whose time ran out before these bytes is settled first.
std::vector<Event> Feed(Decoder& decoder, std::string_view bytes, std::int64_t nowMs);

// Milliseconds until the pending sequence times out: -1 when nothing is pending, 0 when due.
int MillisecondsUntilTimeout(const Decoder& decoder, std::int64_t nowMs);

// Settles a pending sequence whose time is up: a lone ESC becomes the Escape key, ESC with
// one more byte the Escape key and that byte, anything longer is dropped. (When the ESC had
// already gone out as a key, only the byte after it is left to give.)
std::vector<Event> Timeout(Decoder& decoder, std::int64_t nowMs);

// Throws away the keys of the pending sequence, which may not have ended yet: if it ends as a
// key (ESC [ A, a UTF-8 character) no event comes of it, but if it ends as a mouse report
// the report still comes. The keys already delivered are the caller's to drop.
void DiscardPendingKeys(Decoder& decoder);

}  // namespace input
