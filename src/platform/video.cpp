#include "platform/video.h"

#include <algorithm>

#include "platform/console.h"

// The text window facility over video memory. The rules the drawing code relies on:
// - a window is accepted only when it lies on the screen with left <= right and top <= bottom;
//   an accepted window moves the cursor to its top-left cell, a refused one changes nothing;
// - positions given to GotoXY are relative to the window and ignored outside it;
// - writing puts each byte at the cursor as a glyph and advances; writing after the window's
//   last column continues at column 1 of the next row, and moving below the last row scrolls
//   only the window up one row, the new row blank in the current attribute. The move to the
//   next row happens at once: a row written to its end leaves the cursor at column 1 of the
//   row below (so a line break after it advances a second row), and filling a window's last
//   cell scrolls it;
// - clearing fills with blanks in the current attribute.
namespace video {

namespace {

constexpr std::uint8_t Blank = ' ';
constexpr std::uint8_t LightGreyOnBlack = 0x07;
constexpr int ProgramMode = 259;  // mode 3 with the 8x8 font: 80 x 50

struct State {
    Memory cells{};
    RoleMap roles{};
    int mode = 3;
    std::uint8_t attribute = LightGreyOnBlack;
    // Window corners as screen cells, 1-based. SetWindowCorners stores them unchecked, so
    // every access to memory below is guarded against cells off the screen.
    int left = 1;
    int top = 1;
    int right = Columns;
    int bottom = Rows;
    int cursorColumn = 1;  // screen cell, 1-based
    int cursorRow = 1;
    bool cursorVisible = true;
};

State& S() {
    static State state = [] {
        State s;
        for (std::size_t i = 0; i < s.cells.size(); i += 2) {
            s.cells[i] = Blank;
            s.cells[i + 1] = LightGreyOnBlack;
        }
        return s;
    }();
    return state;
}

bool OnScreen(int column, int row) {
    return column >= 1 && column <= Columns && row >= 1 && row <= Rows;
}

std::size_t Offset(int column, int row) {
    return static_cast<std::size_t>(((row - 1) * Columns + (column - 1)) * 2);
}

void SetCell(int column, int row, std::uint8_t c, std::uint8_t attribute) {
    if (!OnScreen(column, row)) return;
    const std::size_t at = Offset(column, row);
    S().cells[at] = c;
    S().cells[at + 1] = attribute;
    S().roles[at / 2] = Role::None;
}

void FillRow(int row, int from, int to, std::uint8_t attribute) {
    for (int c = from; c <= to; ++c) SetCell(c, row, Blank, attribute);
}

void BlankScreen() {
    for (int row = 1; row <= Rows; ++row) FillRow(row, 1, Columns, LightGreyOnBlack);
}

// A restored text state may leave the cursor outside its window. Output then starts from the
// nearest cell inside the window, so nothing drawn in a window ever lands outside it (the
// status line below the standard window relies on that).
void KeepCursorInWindow() {
    State& s = S();
    s.cursorColumn = std::clamp(s.cursorColumn, s.left, std::max(s.left, s.right));
    s.cursorRow = std::clamp(s.cursorRow, s.top, std::max(s.top, s.bottom));
}

void ScrollWindowUp() {
    State& s = S();
    const int from = std::max(s.left, 1);
    const int to = std::min(s.right, Columns);
    for (int row = s.top; row < s.bottom; ++row) {
        if (!OnScreen(from, row) || !OnScreen(from, row + 1) || from > to) continue;
        const auto src = S().cells.begin() + static_cast<std::ptrdiff_t>(Offset(from, row + 1));
        const auto dst = S().cells.begin() + static_cast<std::ptrdiff_t>(Offset(from, row));
        std::copy(src, src + (to - from + 1) * 2, dst);
        const auto roles = S().roles.begin();
        const auto rsrc = roles + static_cast<std::ptrdiff_t>(Offset(from, row + 1) / 2);
        std::copy(rsrc, rsrc + (to - from + 1),
                  roles + static_cast<std::ptrdiff_t>(Offset(from, row) / 2));
    }
    FillRow(s.bottom, from, to, s.attribute);
}

void NextRow() {
    State& s = S();
    if (s.cursorRow >= s.bottom) {
        ScrollWindowUp();
        s.cursorRow = s.bottom;
    } else {
        ++s.cursorRow;
    }
}

int WindowWidth() {
    return S().right - S().left + 1;
}
int WindowHeight() {
    return S().bottom - S().top + 1;
}

}  // namespace

Memory& Screen() {
    return S().cells;
}

RoleMap& Roles() {
    return S().roles;
}

Role RoleAt(int column, int row) {
    return OnScreen(column, row) ? S().roles[Offset(column, row) / 2] : Role::None;
}

void SetRole(int column, int row, Role role) {
    if (OnScreen(column, row)) S().roles[Offset(column, row) / 2] = role;
}

bool Colourless() {
    return console::Colourless();
}

std::uint8_t CharAt(int column, int row) {
    return OnScreen(column, row) ? S().cells[Offset(column, row)] : 0;
}

std::uint8_t AttributeAt(int column, int row) {
    return OnScreen(column, row) ? S().cells[Offset(column, row) + 1] : 0;
}

void SetTextMode(int mode) {
    // Setting a mode clears the screen and gives the full window, the plain attribute and
    // the mode's own (visible) cursor, as the video BIOS does.
    State& s = S();
    BlankScreen();
    s.mode = mode;
    s.attribute = LightGreyOnBlack;
    s.left = 1;
    s.top = 1;
    s.right = Columns;
    s.bottom = Rows;
    s.cursorColumn = 1;
    s.cursorRow = 1;
    s.cursorVisible = true;
    if (mode == ProgramMode) {
        console::Enter();
    } else {
        console::Leave();
    }
}

int TextMode() {
    return S().mode;
}

void Window(int left, int top, int right, int bottom) {
    if (left < 1 || left > right || right > Columns) return;
    if (top < 1 || top > bottom || bottom > Rows) return;
    State& s = S();
    s.left = left;
    s.top = top;
    s.right = right;
    s.bottom = bottom;
    s.cursorColumn = left;
    s.cursorRow = top;
}

void GotoXY(int column, int row) {
    if (column < 1 || column > WindowWidth() || row < 1 || row > WindowHeight()) return;
    S().cursorColumn = S().left + column - 1;
    S().cursorRow = S().top + row - 1;
}

int WhereX() {
    return S().cursorColumn - S().left + 1;
}
int WhereY() {
    return S().cursorRow - S().top + 1;
}

void ClrScr() {
    State& s = S();
    for (int row = s.top; row <= s.bottom; ++row) FillRow(row, s.left, s.right, s.attribute);
    s.cursorColumn = s.left;
    s.cursorRow = s.top;
}

void ClrEol() {
    KeepCursorInWindow();
    FillRow(S().cursorRow, S().cursorColumn, S().right, S().attribute);
}

void WriteChar(std::uint8_t c) {
    KeepCursorInWindow();
    State& s = S();
    SetCell(s.cursorColumn, s.cursorRow, c, s.attribute);
    if (s.cursorColumn >= s.right) {
        s.cursorColumn = s.left;
        NextRow();
    } else {
        ++s.cursorColumn;
    }
}

void Write(std::string_view text) {
    for (char c : text) WriteChar(static_cast<std::uint8_t>(c));
}

void WriteLn() {
    KeepCursorInWindow();
    S().cursorColumn = S().left;
    NextRow();
}

void TextColor(int colour) {
    auto c = static_cast<std::uint8_t>(colour & 0xFF);
    if (c > 15) c = static_cast<std::uint8_t>((c & 0x0F) | 0x80);  // blinking
    S().attribute = static_cast<std::uint8_t>((S().attribute & 0x70) | c);
}

void TextBackground(int colour) {
    S().attribute = static_cast<std::uint8_t>((S().attribute & 0x8F) | ((colour & 0x07) << 4));
}

std::uint8_t TextAttr() {
    return S().attribute;
}
void SetTextAttr(std::uint8_t attribute) {
    S().attribute = attribute;
}

std::uint16_t WindMin() {
    return static_cast<std::uint16_t>(((S().top - 1) << 8) | ((S().left - 1) & 0xFF));
}

std::uint16_t WindMax() {
    return static_cast<std::uint16_t>(((S().bottom - 1) << 8) | ((S().right - 1) & 0xFF));
}

void SetWindowCorners(std::uint16_t windMin, std::uint16_t windMax) {
    State& s = S();
    s.left = (windMin & 0xFF) + 1;
    s.top = (windMin >> 8) + 1;
    s.right = (windMax & 0xFF) + 1;
    s.bottom = (windMax >> 8) + 1;
}

void PutText(int column, int row, std::string_view text) {
    for (char c : text) SetCell(column++, row, static_cast<std::uint8_t>(c), S().attribute);
}

int CursorColumn() {
    return S().cursorColumn;
}
int CursorRow() {
    return S().cursorRow;
}
void SetCursorVisible(bool visible) {
    S().cursorVisible = visible;
}
bool CursorVisible() {
    return S().cursorVisible;
}

void ResetForTests() {
    State& s = S();
    s = State{};
    BlankScreen();
}

}  // namespace video
