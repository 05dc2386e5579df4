// Scripting the headless console: tests queue mouse reports and keys, run an operation or
// the whole program, and read video memory back. When the program waits for input that the
// script does not hold, the wait throws ScriptExhausted, so a test never hangs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/video.h"

namespace headless {

struct ScriptExhausted {
    std::string what;
};

void Reset();                        // empty queues, mouse present, not entered, counters 0
void SetMousePresent(bool present);  // a missing mouse gives no reason
void SetMouseMissing(std::string_view reason);   // no mouse, and the console says why
void SetScreenMissing(std::string_view reason);  // not even the screen can be shown
void SetColourless(bool colourless);             // a terminal without colours, as TERM=vt100
void QueueMouse(console::MouseReport report);
void QueueMove(int column, int row);   // motion, no button
void QueuePress(int column, int row);  // left button down
void QueueRelease(int column, int row);
void QueueClick(int column, int row);  // press and release at one cell
void QueueKeys(std::string_view bytes);
// Keys that arrive together at one wait, as a terminal sends a cursor key (a zero byte and
// its scan code) or a paste; QueueKeys gives one key to each wait. Keys go into the same
// 32-byte key buffer as at a terminal: what finds it full is lost.
void QueueKeysTogether(std::string_view bytes);
// A report that has already arrived, unread: it is waiting before the next wait begins, as
// one made while the program was busy elsewhere.
void ArriveMouse(console::MouseReport report);
// Keys that have already arrived, unread, as typed while the program was busy elsewhere.
void ArriveKeys(std::string_view bytes);
void QueueQuit(int signal);  // the next wait throws console::QuitRequest
int PendingEvents();
int BellCount();
int PresentCount();
int PausedMilliseconds();  // the sum of every console::Pause
// Video memory as it stood at the latest console::Pause: what the user sees during a pause
// that no wait for input follows (a typed score stays shown for 200 ms).
const video::Memory& ScreenAtLastPause();
std::string NormalScreenText();  // what WriteLine wrote, each line ended by "\n"

}  // namespace headless
