// The yardstick for Pitchkeeper's start-up time, idle CPU and memory: the least an ncursesw
// program does to show a screen like Pitchkeeper's first one. It paints all 80 x 50 cells
// in colour (blue work area, grey title and status lines, a red double-framed box on cyan
// with its texts and a green "Continue" button), then waits for a key and ends.
#include <curses.h>

#include <clocale>
#include <cwchar>
#include <string>

namespace {

constexpr int Columns = 80;
constexpr int Rows = 50;

// Colour pairs, one per colour combination the screen uses.
enum Pair : short { Work = 1, Bar, Date, Box, Name, Version, Button };

short Colour(short ansi, bool bright) {
    return static_cast<short>(bright && COLORS >= 16 ? ansi + 8 : ansi);
}

void SetUpPairs() {
    start_color();
    init_pair(Work, COLOR_WHITE, COLOR_BLUE);
    init_pair(Bar, COLOR_BLACK, COLOR_WHITE);
    init_pair(Date, COLOR_RED, COLOR_WHITE);
    init_pair(Box, COLOR_RED, COLOR_CYAN);
    init_pair(Name, Colour(COLOR_WHITE, true), COLOR_CYAN);
    init_pair(Version, Colour(COLOR_BLACK, true), COLOR_CYAN);
    init_pair(Button, COLOR_BLACK, COLOR_GREEN);
}

// Writes text from (row, column), 0-based, in a colour pair; wide characters for the frame.
void Put(int row, int column, const std::wstring& text, short pair) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t glyph[2] = {text[i], L'\0'};
        cchar_t cell{};
        setcchar(&cell, glyph, A_NORMAL, pair, nullptr);
        mvadd_wch(row, column + static_cast<int>(i), &cell);
    }
}

void Fill(int top, int left, int bottom, int right, short pair) {
    const std::wstring blanks(static_cast<std::size_t>(right - left + 1), L' ');
    for (int row = top; row <= bottom; ++row) Put(row, left, blanks, pair);
}

void DrawScreen() {
    Fill(0, 0, Rows - 1, Columns - 1, Work);
    Fill(0, 0, 0, Columns - 1, Bar);
    const std::wstring title = L"Wessex Premier League, Season 2026-27.";
    Put(0, Columns - 1 - static_cast<int>(title.size()), title, Bar);
    Fill(Rows - 1, 0, Rows - 1, Columns - 1, Bar);
    Put(Rows - 1, 0, L" P i t c h k e e p e r", Date);
    const std::wstring today = L"Saturday 19th December 2026";
    Put(Rows - 1, Columns - 1 - static_cast<int>(today.size()), today, Date);

    // The box: columns 15..67 and rows 13..37 (1-based), frame inside a blank margin.
    constexpr int Top = 12, Left = 14, Inner = 49, Height = 25;
    Fill(Top, Left, Top + Height - 1, Left + Inner + 3, Box);
    Put(Top, Left + 1, L"╔" + std::wstring(Inner, L'═') + L"╗", Box);
    for (int row = Top + 1; row < Top + Height - 1; ++row) {
        Put(row, Left + 1, L"║", Box);
        Put(row, Left + Inner + 2, L"║", Box);
    }
    Put(Top + Height - 1, Left + 1, L"╚" + std::wstring(Inner, L'═') + L"╝", Box);
    Put(Top + 1, Left + 2 + 19, L"Pitchkeeper", Name);
    Put(Top + 2, Left + 2 + 13, L"Version 1.2 (July 1995)", Version);
    Put(Top + 9, Left + 2, L"Please send us your comments and questions.", Box);
    Fill(31, 35, 33, 44, Button);
    Put(32, 35, L" Continue ", Button);
}

}  // namespace

int main() {
    std::setlocale(LC_ALL, "");
    initscr();
    raw();
    noecho();
    curs_set(0);
    SetUpPairs();
    DrawScreen();
    refresh();
    getch();
    endwin();
    return 0;
}
