#include "ui/screen.h"

#include <new>

#include "league/league_data.h"
#include "matches/calendar.h"
#include "platform/runtime_error.h"
#include "ui/colours.h"
#include "ui/mouse.h"
#include "ui/text.h"

namespace screen {

namespace {

constexpr int ProgramMode = 259;  // 80 columns (mode 3) with the 8x8 font: 50 rows
using colour::Black;
using colour::Blue;
using colour::DarkGrey;
using colour::LightGrey;
using colour::Red;

// Starts at 3, so RestoreScreenMode without an earlier SetUpScreen still sets a valid mode.
int& RememberedMode() {
    static int mode = 3;
    return mode;
}

}  // namespace

void SetUpScreen() {
    // Read before the mode changes; afterwards it would give the program's own mode.
    RememberedMode() = video::TextMode();
    video::SetTextMode(ProgramMode);
    SetCursorVisible(false);
    mouse::SetMouseRows(video::Rows);
    ResetScreen();
    // From here on the pointer is shown only while a button bar or a menu waits.
    mouse::EnableMouse();
    mouse::HideMouse();
}

void RestoreScreenMode() {
    SetCursorVisible(true);
    video::SetTextMode(RememberedMode());
    mouse::SetMouseRows(25);
}

void ResetScreen() {
    video::Window(1, 1, video::Columns, video::Rows);
    video::TextBackground(Blue);
    video::ClrScr();
    DrawTitleAndStatus();
    // The standard text state: the status line lies outside this window.
    video::Window(1, 1, video::Columns, video::Rows - 1);
    video::TextBackground(Blue);
    video::TextColor(LightGrey);
}

void DrawTitleAndStatus() {
    const TextState saved = SaveTextState();
    video::Window(1, 1, video::Columns, video::Rows);
    video::GotoXY(1, 1);
    video::TextBackground(LightGrey);
    video::ClrEol();
    video::TextColor(Black);
    WriteRightAligned(league::Current().params.leagueName + ", Season " + text::SeasonText() + ".");
    video::GotoXY(1, video::Rows);
    video::TextColor(DarkGrey);
    video::Write(" P i t c h k e e p e r");
    video::ClrEol();
    video::TextColor(Red);
    WriteRightAligned(calendar::TodayText());
    RestoreTextState(saved);
}

void SetCursorVisible(bool visible) {
    video::SetCursorVisible(visible);
}

SavedScreen SaveScreen() {
    SavedScreen saved;
    try {
        saved.cells = std::make_unique<video::Memory>(video::Screen());
        saved.roles = std::make_unique<video::RoleMap>(video::Roles());
    } catch (const std::bad_alloc&) {
        rt::Fail(rt::HeapOverflow, {"SaveScreen"});
    }
    return saved;
}

void RestoreScreen(SavedScreen& saved) {
    // Restored exactly once: a screen already given back has nothing left to copy.
    if (!saved.cells) return;
    video::Screen() = *saved.cells;
    video::Roles() = *saved.roles;
    saved.cells.reset();
    saved.roles.reset();
}

TextState SaveTextState() {
    return TextState{video::TextAttr(), video::WindMin(), video::WindMax()};
}

void RestoreTextState(const TextState& state) {
    video::SetTextAttr(state.attribute);
    video::SetWindowCorners(state.windowTopLeft, state.windowBottomRight);
}

void ClearArea(int left, int top, int right, int bottom) {
    const TextState saved = SaveTextState();
    // With left 0 the other three arguments are ignored, and the title and status rows stay
    // untouched.
    if (left == 0) {
        video::Window(1, 2, video::Columns, video::Rows - 1);  // the work area
    } else {
        video::Window(left, top, right, bottom);
    }
    video::ClrScr();
    RestoreTextState(saved);
}

// `height` includes both border rows, while `innerWidth` leaves the borders out. With (10, 5, 20,
// 6) the box clears columns 10 to 33 and rows 5 to 10, and the window left active is its inside,
// columns 12 to 31 and rows 6 to 9.
void DrawFramedBox(int column, int row, int innerWidth, int height) {
    const int x = column, y = row, w = innerWidth, h = height;
    video::Window(x, y, x + w + 3, y + h - 1);
    video::ClrScr();
    const std::string rule = text::RepeatChar('\xCD', w);  // double horizontal line
    video::Write(" \xC9" + rule + "\xBB");
    video::WriteLn();
    const std::string inside = " \xBA" + text::RepeatChar(' ', w) + "\xBA";
    for (int i = 0; i < h - 2; ++i) {
        video::Write(inside);
        video::WriteLn();
    }
    // No WriteLn follows: on the window's last row it would scroll the top border away.
    video::Write(" \xC8" + rule + "\xBC");
    video::Window(x + 2, y + 1, x + w + 1, y + h - 2);
}

void SkipLines(int n) {
    for (int i = 0; i < n; ++i) video::WriteLn();
}

void WriteRightAligned(const std::string& text) {
    const int width = (video::WindMax() & 0xFF) - (video::WindMin() & 0xFF) + 1;
    // The text stops one column short of the edge: 10 characters in an 80-column window fill
    // columns 70 to 79. The spare cell keeps a write on the bottom row from wrapping and scrolling
    // the window.
    video::GotoXY(width - static_cast<int>(text.size()), video::WhereY());
    video::Write(text);
}

}  // namespace screen
