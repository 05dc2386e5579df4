// Mouse access: the last state read, and the start-up check for a driver.
#pragma once

#include <cstdint>

namespace mouse {

struct MouseState {
    std::int16_t column = 1;
    std::int16_t row = 1;
    bool leftDown = false;
    bool rightDown = false;
};

const MouseState& State();
bool MousePresent();
void EnableMouse();
void ShowMouse();
void HideMouse();
// True when a mouse report came; false when the wait ended for a key.
bool ReadMouse();
// Takes in every report that has already come, without waiting: the state is then where the
// pointer rests now, and a click made while nobody read the mouse is not replayed later.
void CatchUpMouse();
void SetMouseRows(int rows);
// Start-up step 1: without a driver writes "Mouse driver not installed" (and, when the
// driver can say, a second line on why, and a line naming --keyboard), sounds 200 Hz for one
// second and ends the program with status 0 (throws MouseMissing). With `keyboardAlone` the
// program runs without a mouse, as long as the screen itself can be shown; when it cannot,
// the same tone and end follow a message that says why.
void CheckMouse(bool keyboardAlone = false);

// Thrown by CheckMouse when there is no driver: the program ends with status 0.
struct MouseMissing {};

}  // namespace mouse
