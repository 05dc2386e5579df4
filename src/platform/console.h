// The machine's console back end: the terminal that shows video memory and delivers keys
// and mouse reports. Two implementations exist, chosen at link time: console_terminal.cpp
// (ncursesw, the real program) and console_headless.cpp (a scripted console for tests,
// driven through platform/headless.h). Nothing outside src/platform includes this file.
#pragma once

#include <cstdint>
#include <optional>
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

// Enters the program's screen (alternate screen, raw input, mouse reporting on) and leaves
// it again; Leave gives the terminal back exactly as it was and is safe to call twice.
void Enter();
void Leave();
bool Entered();

// Brings the terminal up to date with video memory (only changed cells are sent).
void Present();

// Waits until new input arrives after the call began, a key or a mouse report (input
// already waiting does not count, so a loop around it never spins on unread input),
// presenting the screen first; timeoutMs < 0 waits for ever. False on time-out. Callers
// check what is queued before waiting.
bool WaitForInput(int timeoutMs);

std::optional<MouseReport> NextMouseReport();  // one queued report, without waiting
bool KeyWaiting();
std::uint8_t NextKey();  // the next queued key byte; only call when KeyWaiting()
void FlushKeys();        // discards every waiting key, in the terminal too

void Bell();
void Pause(int milliseconds);

// A line on the normal screen, for messages outside the program's screen.
void WriteLine(std::string_view text);

}  // namespace console
