// Video memory on the terminal through ncursesw: the colour pairs, each cell in its colours
// and code-page glyph, only the cells that changed, the cursor, and the message shown while
// the terminal is too small. Also the other output: the bell and lines on the normal screen.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cell_style.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/terminal_shared.h"
#include "platform/video.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

namespace console {

using namespace terminal;

namespace {

using cellstyle::Palette;

constexpr std::string_view BellCharacter = "\a";  // BEL

struct Display {
    Palette palette = Palette::Mono;
    int pairOffset = 0;     // colour pair of DOS attribute 0
    bool canBlink = false;  // the terminal has a blink attribute
    bool tooSmall = false;
    bool redrawAll = true;
    video::Memory shown{};  // what the terminal shows, valid unless redrawAll
    video::RoleMap shownRoles{};
    int cursorState = -1;  // curs_set value last sent; -1 before the first
};

Display& State() {
    static Display d;
    return d;
}

void SetUpColours(Display& d) {
    d.canBlink = !Capability("blink").empty();
    const bool colours = has_colors() && start_color() == OK;
    d.palette = cellstyle::PaletteFor(colours, colours ? COLORS : 0, colours ? COLOR_PAIRS : 0);
    d.pairOffset = cellstyle::PairOffset(d.palette, COLOR_PAIRS);
    if (d.palette == Palette::Mono) return;
    // Pair 0 is the terminal's default colours and cannot be set. Leaving it so lets curses
    // clear the screen with one sequence; our pairs start at 1 when the terminal has room.
    if (d.pairOffset == 1) {
        use_default_colors();
    } else {
        const short black = cellstyle::TerminalColour(d.palette, 0);
        assume_default_colors(black, black);  // pair 0 must be black on black
    }
    for (int bg = 0; bg < 8; ++bg) {
        for (int fg = 0; fg < cellstyle::Foregrounds(d.palette); ++fg) {
            const short pair = cellstyle::PairNumber(d.palette, d.pairOffset, fg, bg);
            if (pair != 0) {
                init_pair(pair, cellstyle::TerminalColour(d.palette, fg),
                          cellstyle::TerminalColour(d.palette, bg));
            }
        }
    }
}

void DrawCell(const Display& d, int row, int column, std::uint8_t ch, std::uint8_t attribute,
              video::Role role) {
    const cellstyle::Style style =
        cellstyle::StyleOf(attribute, d.palette, d.pairOffset, d.canBlink, role);
    attr_t attrs = A_NORMAL;
    if (style.bold) attrs |= A_BOLD;
    if (style.reverse) attrs |= A_REVERSE;
    if (style.blink) attrs |= A_BLINK;
    if (style.underline) attrs |= A_UNDERLINE;
    const std::array<wchar_t, 2> text = {static_cast<wchar_t>(cp437::ToUnicode(ch)), L'\0'};
    cchar_t cell{};
    setcchar(&cell, text.data(), attrs, style.pair, nullptr);
    // The bottom-right cell of a terminal exactly 80 x 50 reports ERR but is drawn.
    mvwadd_wch(stdscr, row, column, &cell);
}

void ShowSizeMessage() {
    const int haveRows = getmaxy(stdscr);
    const int haveColumns = getmaxx(stdscr);
    const std::string needed = "Pitchkeeper needs a terminal of " + std::to_string(NeededColumns) +
                               " columns by " + std::to_string(NeededRows) + " rows.";
    const std::string now = "This one has " + std::to_string(haveColumns) + " columns by " +
                            std::to_string(haveRows) + " rows.";
    const std::string_view lines3[] = {needed, now, "Please make it larger."};
    wattrset(stdscr, A_NORMAL);
    werase(stdscr);
    int row = 0;
    for (std::string_view line : lines3) {
        // Broken into pieces as wide as the terminal, so a very narrow one still shows it all.
        while (!line.empty() && row < haveRows) {
            const auto piece =
                std::min<std::size_t>(line.size(), static_cast<std::size_t>(haveColumns));
            mvwaddnstr(stdscr, row++, 0, line.data(), static_cast<int>(piece));
            line.remove_prefix(piece);
        }
    }
    wrefresh(stdscr);
}

// Sends the cells that differ from what the terminal shows, then the cursor. When nothing
// changed (a mouse motion over a waiting screen) curses is not called at all.
void Draw(Display& d) {
    bool changed = d.redrawAll;
    if (d.redrawAll) {
        wattrset(stdscr, A_NORMAL);
        werase(stdscr);  // the columns and rows beyond 80 x 50 stay blank
        clearok(curscr, TRUE);
    }
    const video::Memory& memory = video::Screen();
    // Roles change the look only without colours.
    const bool roles = d.palette == Palette::Mono;
    const video::RoleMap& role = video::Roles();
    for (int row = 0; row < NeededRows; ++row) {
        for (int column = 0; column < NeededColumns; ++column) {
            const auto i = static_cast<std::size_t>((row * NeededColumns + column) * 2);
            const video::Role r = roles ? role[i / 2] : video::Role::None;
            if (!d.redrawAll && memory[i] == d.shown[i] && memory[i + 1] == d.shown[i + 1] &&
                r == d.shownRoles[i / 2]) {
                continue;
            }
            DrawCell(d, row, column, memory[i], memory[i + 1], r);
            d.shownRoles[i / 2] = r;
            changed = true;
        }
    }
    d.shown = memory;
    d.redrawAll = false;
    const int cursor = video::CursorVisible() ? 1 : 0;
    if (cursor != d.cursorState) {
        curs_set(cursor);
        d.cursorState = cursor;
    }
    if (cursor != 0) {
        const int row = std::clamp(video::CursorRow(), 1, NeededRows) - 1;
        const int column = std::clamp(video::CursorColumn(), 1, NeededColumns) - 1;
        changed = changed || row != getcury(stdscr) || column != getcurx(stdscr);
        wmove(stdscr, row, column);
    }
    if (changed) wrefresh(stdscr);
}

}  // namespace

void terminal::SetUpDisplay() {
    Display& d = State();
    SetUpColours(d);
    curs_set(0);
    d.cursorState = 0;
    d.tooSmall = false;
    d.redrawAll = true;
}

void terminal::PresentNow() {
    Display& d = State();
    if (!Entered()) return;
    const bool small = getmaxy(stdscr) < NeededRows || getmaxx(stdscr) < NeededColumns;
    if (small) {
        if (!d.tooSmall || d.redrawAll) {
            curs_set(0);
            d.cursorState = 0;
            ShowSizeMessage();
        }
        d.tooSmall = true;
        d.redrawAll = false;
        return;
    }
    if (d.tooSmall) {
        d.tooSmall = false;
        d.redrawAll = true;
        clearok(curscr, TRUE);
    }
    Draw(d);
}

void terminal::PresentAll() {
    State().redrawAll = true;
    State().cursorState = -1;  // after a stop the shell may have shown it
    PresentNow();
}

bool terminal::TooSmall() {
    return State().tooSmall;
}

bool Colourless() {
    return State().palette == Palette::Mono;
}

void Present() {
    PresentNow();
}

// Rung only on a terminal: in a pipe or a file the byte would trail the messages written
// there. With the output redirected, a terminal on the error output still rings.
void Bell() {
    PresentNow();
    for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        if (::isatty(fd) != 0) {
            WriteAll(fd, BellCharacter);
            return;
        }
    }
}

void WriteLine(std::string_view text) {
    std::string line;
    for (char c : text) line += cp437::ToUtf8(static_cast<std::uint8_t>(c));
    line += Entered() ? "\r\n" : "\n";
    WriteAll(STDOUT_FILENO, line);
}

}  // namespace console
