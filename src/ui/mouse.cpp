#include "ui/mouse.h"

#include <string>
#include <string_view>

#include "platform/machine.h"
#include "platform/mouse_driver.h"
#include "platform/speaker.h"

namespace mouse {

namespace {

constexpr std::string_view KeyboardHint =
    "Start it as \"pitchkeeper --keyboard\" to use it with the keyboard alone.";

MouseState& Current() {
    static MouseState state;
    return state;
}

}  // namespace

const MouseState& State() {
    return Current();
}

bool MousePresent() {
    return mousedrv::Reset();
}

void EnableMouse() {
    mousedrv::Enable();
    mousedrv::Show();
}

void ShowMouse() {
    mousedrv::Show();
}
void HideMouse() {
    mousedrv::Hide();
}

namespace {

void Store(const mousedrv::Status& status) {
    MouseState& state = Current();
    state.column = static_cast<std::int16_t>(status.column);
    state.row = static_cast<std::int16_t>(status.row);
    state.leftDown = status.leftDown;
    state.rightDown = status.rightDown;
}

}  // namespace

bool ReadMouse() {
    const unsigned long before = mousedrv::ReportsApplied();
    Store(mousedrv::Read());
    return mousedrv::ReportsApplied() != before;
}

void CatchUpMouse() {
    Store(mousedrv::CatchUp());
}

// The row count is a byte, as the driver call takes it.
void SetMouseRows(int rows) {
    mousedrv::SetRowLimit(rows & 0xFF);
}

void CheckMouse(bool keyboardAlone) {
    if (MousePresent()) return;
    // Still in the mode the program was started in: the messages go to the normal screen.
    if (keyboardAlone) {
        const std::string reason = mousedrv::ScreenMissingReason();
        if (reason.empty()) return;  // the keys alone will do
        machine::WriteMessage("This terminal cannot show the program's screen.");
        machine::WriteMessage(reason);
    } else {
        machine::WriteMessage("Mouse driver not installed");
        // On a terminal the reason is most often the terminal type: the second line names it.
        const std::string reason = mousedrv::MissingReason();
        if (!reason.empty()) machine::WriteMessage(reason);
        // Named only where it would help: the terminal could show the screen.
        if (mousedrv::ScreenMissingReason().empty()) machine::WriteMessage(KeyboardHint);
    }
    speaker::Sound(200);
    speaker::Delay(1000);
    speaker::NoSound();
    throw MouseMissing{};
}

}  // namespace mouse
