// The mouse driver: present or not, the show count, the vertical limit and the pointer's
// state in text cells. It reads the console's mouse reports.
#pragma once

#include <string>

namespace mousedrv {

struct Status {
    int column;  // 1..80
    int row;     // 1..row limit
    bool leftDown;
    bool rightDown;
};

bool Reset();  // true when a driver answers; the pointer is hidden afterwards
// Why the last Reset found no driver, as one line for the user; empty when it found one or
// when there is nothing more to say.
std::string MissingReason();
// Why the console could not show the program's screen even without a mouse, as one line for
// the user; empty when it can.
std::string ScreenMissingReason();
void Enable();
bool Enabled();  // Enable was called since the last Reset
void Show();
void Hide();
int ShowCount();  // > 0 while the pointer is shown
void SetRowLimit(int rows);
int RowLimit();
// Applies one waiting mouse report, or, when none waits, blocks until new input arrives
// (keys that come meanwhile stay queued); returns the state after that.
Status Read();
// How many reports the driver has applied so far: a Read that leaves the count as it
// was woke for a key, not for the mouse.
unsigned long ReportsApplied();
// Applies every mouse report that has already come, without waiting, so the state is the
// pointer's state now. A polled driver never sees a press and release made while nobody
// read it; calling this before a wait for a click keeps such clicks from being replayed.
Status CatchUp();

// Back to a machine that has not called the driver yet (headless::Reset calls it).
void ResetForTests();

}  // namespace mousedrv
