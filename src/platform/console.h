// The machine's console back end: the terminal that shows video memory and delivers keys
// and mouse reports. Two implementations exist, chosen at link time: the terminal_*.cpp files
// (ncursesw, the real program) and console_headless.cpp (a scripted console for tests,
// driven through platform/headless.h). Nothing outside src/platform includes this file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/machine.h"

namespace console {

// A mouse report in text cells: column 1..80, row 1.., and the two buttons.
struct MouseReport {
    int column = 1;
    int row = 1;
    bool leftDown = false;
    bool rightDown = false;
    friend bool operator==(const MouseReport&, const MouseReport&) = default;
};

// Thrown out of a wait when SIGTERM, SIGHUP, SIGINT or Ctrl-C asked the program to end.
using QuitRequest = machine::QuitRequest;

// Standard input and output are a terminal whose type has a mouse.
bool MousePresent();
// Why the last MousePresent() found no mouse, as one line for the user (which terminal type
// was not usable); empty when it found one.
std::string MouseMissingReason();

// Why the terminal cannot show the program's screen at all, mouse or none (no terminal, no
// terminal type, one that cannot move its cursor), as one line; empty when it can. Mouse
// reporting is switched on at Enter only when MousePresent() last found a mouse.
std::string ScreenMissingReason();

// Enters the program's screen (alternate screen, raw input, mouse reporting on) and leaves
// it again; Leave gives the terminal back exactly as it was and is safe to call twice.
void Enter();
void Leave();
bool Entered();

// Whether the screen, once entered, shows no colours.
bool Colourless();

// Brings the terminal up to date with video memory (only changed cells are sent).
void Present();

// Waits until new input arrives after the call began, a key or a mouse report (input
// already waiting does not count, so a loop around it never spins on unread input),
// presenting the screen first; timeoutMs < 0 waits for ever. False on time-out. Callers
// check what is queued before waiting.
bool WaitForInput(int timeoutMs);

std::optional<MouseReport> NextMouseReport();  // one queued report, without waiting
// The same, of the reports already read only: a wait that follows when there is none reads
// what has come anyway, so looking for more first would cost a system call for nothing.
std::optional<MouseReport> ReadMouseReport();
bool KeyWaiting();
// The same, of the keys already read only: for a loop that goes back to a wait which reads
// what has come and wakes for a key (a button bar's, a menu's), where a look at the terminal
// first would cost a system call for nothing.
bool KeyInHand();
std::uint8_t NextKey();  // the next queued key byte; only call when KeyWaiting()
// Whether keys were lost, for want of room in the key buffer, between the key read last and
// the next one; asking forgets it.
bool KeysLostBeforeNext();
// Discards every waiting key, those the terminal has sent but not yet been read among them,
// and the keys of a sequence still arriving; mouse reports stay queued.
void FlushKeys();

void Bell();
void Pause(int milliseconds);
// Milliseconds on a clock that only goes forward (the headless console's moves only with its
// pauses), and a pause until it reaches `untilMs`: a pause begun at a moment, the work done
// since then counted in it.
std::int64_t ClockMs();
void PauseUntil(std::int64_t untilMs);

// A line on the normal screen, for messages outside the program's screen.
void WriteLine(std::string_view text);

}  // namespace console
