// Turns the raw bytes a terminal sends (typed UTF-8, the escape sequences of cursor and
// function keys, Alt with a letter as ESC and the letter, xterm mouse reports and the wheel) into
// the program's keys and mouse reports. Pure: the caller reads the bytes and passes the time;
// nothing here touches a terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/key_codes.h"

namespace input {

// DOS scan codes: a function or cursor key arrives as key 0 followed by one of these
// (platform/key_codes.h holds them all).
inline constexpr std::uint8_t ScanF1 = keycode::F1;  // F1..F10 are 59..68
inline constexpr std::uint8_t ScanHome = keycode::Home;
inline constexpr std::uint8_t ScanUp = keycode::Up;
inline constexpr std::uint8_t ScanPageUp = keycode::PageUp;
inline constexpr std::uint8_t ScanLeft = keycode::Left;
inline constexpr std::uint8_t ScanRight = keycode::Right;
inline constexpr std::uint8_t ScanEnd = keycode::End;
inline constexpr std::uint8_t ScanDown = keycode::Down;
inline constexpr std::uint8_t ScanPageDown = keycode::PageDown;
inline constexpr std::uint8_t ScanInsert = keycode::Insert;
inline constexpr std::uint8_t ScanDelete = keycode::Delete;
inline constexpr std::uint8_t ScanBackTab = keycode::BackTab;

inline constexpr std::uint8_t KeyBackspace = keycode::Backspace;
inline constexpr std::uint8_t KeyTab = keycode::Tab;
inline constexpr std::uint8_t KeyEnter = keycode::Enter;
inline constexpr std::uint8_t KeyEscape = keycode::Escape;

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
        Suspend,    // Ctrl-Z: the user asks for the shell, as a terminal's SIGTSTP would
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
