// Video memory on the terminal, written with terminfo's capabilities (no curses screen):
// each cell in its colours and code-page glyph, only the cells that differ from what the
// terminal shows, with the cheapest cursor moves and only the attribute changes a cell needs,
// runs of one blank erased and runs of one character repeated where the terminal can; then
// the cursor. Also the message shown while the terminal is too small, and the other
// output: the bell and lines on the normal screen. A frame goes out in one write(2), the
// first one together with the set-up the session queued.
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

// clang-format off
#include <term.h>  // last: it defines macros such as `lines` and `columns`
// clang-format on
#undef columns
#undef lines

namespace console {

using namespace terminal;

namespace {

using cellstyle::Palette;

constexpr std::string_view BellCharacter = "\a";  // BEL
// Used when terminfo has no entry of its own (every terminal with cup has these in practice).
constexpr std::string_view AllAttributesOffFallback = "\x1b[m";
constexpr std::string_view ClearFallback = "\x1b[H\x1b[2J";

constexpr short DefaultColour = -1;  // the terminal's own colour (pair 0 of a palette)

// The look of a cell on the terminal.
struct Pen {
    short fg = DefaultColour;
    short bg = DefaultColour;
    bool bold = false;
    bool reverse = false;
    bool blink = false;
    bool underline = false;
    friend bool operator==(const Pen&, const Pen&) = default;
};

struct Cell {
    std::uint8_t glyph = ' ';
    Pen pen;
    friend bool operator==(const Cell&, const Cell&) = default;
};

struct Display {
    Palette palette = Palette::Mono;
    int pairOffset = 0;                                   // colour pair of DOS attribute 0
    bool canBlink = false;                                // the terminal has a blink attribute
    std::array<std::array<short, 2>, 256> pairColours{};  // pair -> text, background
    bool tooSmall = false;
    bool redrawAll = true;
    int rows = NeededRows;  // the terminal's size
    int columns = NeededColumns;
    video::Memory shown{};  // the video memory last drawn, valid unless redrawAll
    video::RoleMap shownRoles{};
    std::array<Cell, NeededColumns * NeededRows> screen{};  // what the terminal shows
    int cursorState = -1;  // civis (0) or cnorm (1) last sent; -1 before the first
    // What the terminal's pen and cursor are now; unknown after anything else wrote.
    bool penKnown = false;
    Pen pen;
    int row = -1;  // -1: unknown
    int column = -1;
    bool lastCellSafe = true;  // writing the bottom-right cell does not scroll
    bool backColourErase = false;
    std::string eraseLine;      // el, or empty
    std::string eraseChars;     // ech's form, or empty when the terminal has none
    bool canRepeat = false;     // rep repeats the character just written (its form "c\E[Nb")
    bool newlineMapped = true;  // the output's newline mapping sends a line feed as CR LF
    std::string queued;         // the session's set-up, sent with the next frame
    std::string out;
};

Display& State() {
    static Display d;
    return d;
}

// The capabilities a frame is made of, looked up once for the terminal set up: terminfo's
// lookups by name and tparm's filling in cost more than the rest of a frame's work, and a
// move weighs up to eight ways of getting there. The filled-in forms are kept in a small
// table, each in the slot its capability and arguments give, a newer one replacing an older.
enum Parametrised : std::uint8_t { Cup, Hpa, Vpa, Cuf, Cub, Cud, Cuu, Ech, Rep, Setaf, Setab };
constexpr std::array<const char*, 11> ParametrisedNames = {
    "cup", "hpa", "vpa", "cuf", "cub", "cud", "cuu", "ech", "rep", "setaf", "setab"};

struct Filled {
    std::uint32_t key = 0;  // 0: empty (a key has its capability's number, from 1, on top)
    std::string bytes;
};

constexpr int FilledBits = 10;

struct Capabilities {
    std::array<std::string, ParametrisedNames.size()> forms;  // as terminfo has them
    std::array<Filled, std::size_t{1} << FilledBits> filled;
    // The one-step moves and the pens, padded as sent.
    std::string cr, cud1, cuf1, cub1, cuu1;
    std::string sgr0, bold, rev, blink, smul, clear, cnorm, civis;
};

Capabilities& Caps() {
    static Capabilities c;
    return c;
}

void LoadCapabilities() {
    Capabilities& c = Caps();
    for (std::size_t i = 0; i < ParametrisedNames.size(); ++i)
        c.forms[i] = std::string(Capability(ParametrisedNames[i]));
    c.filled.fill(Filled{});
    const auto padded = [](const char* name) { return PaddedCapability(name, ""); };
    c.cr = padded("cr");
    c.cud1 = padded("cud1");
    c.cuf1 = padded("cuf1");
    c.cub1 = padded("cub1");
    c.cuu1 = padded("cuu1");
    c.bold = padded("bold");
    c.rev = padded("rev");
    c.blink = padded("blink");
    c.smul = padded("smul");
    c.cnorm = padded("cnorm");
    c.civis = padded("civis");
    c.sgr0 = PaddedCapability("sgr0", AllAttributesOffFallback);
    c.clear = PaddedCapability("clear", ClearFallback);
}

std::string Parm(Parametrised name, int a, int b = 0) {
    Capabilities& c = Caps();
    const std::string& form = c.forms[name];
    if (form.empty()) return {};
    // Arguments of 0 to 1023 are kept (every row, column, count and colour of a frame).
    const bool kept = a >= 0 && a < 1024 && b >= 0 && b < 1024;
    const auto key = static_cast<std::uint32_t>(name + 1) << 20 |
                     static_cast<std::uint32_t>(a) << 10 | static_cast<std::uint32_t>(b);
    Filled& slot = c.filled[key * 2654435761U >> (32 - FilledBits)];
    if (kept && slot.key == key) return slot.bytes;
    std::string out;
    AppendPadded(out, tparm(form.c_str(), a, b, 0, 0, 0, 0, 0, 0, 0));
    if (kept) slot = Filled{key, out};
    return out;
}

int Number(const char* name) {
    const int n = tigetnum(name);
    return n < 0 ? 0 : n;
}

void SetUpColours(Display& d) {
    d.canBlink = !Capability("blink").empty();
    const bool setColours = !Capability("setaf").empty() && !Capability("setab").empty();
    const int colours = setColours ? Number("colors") : 0;
    const int pairs = setColours ? std::min(Number("pairs"), 32767) : 0;
    const bool hasColours = colours > 0 && pairs > 0;
    d.palette = cellstyle::PaletteFor(hasColours, colours, pairs);
    d.pairOffset = cellstyle::PairOffset(d.palette, pairs);
    for (auto& p : d.pairColours) p = {DefaultColour, DefaultColour};
    if (d.palette == Palette::Mono) return;
    // Pair 0 stays the terminal's default colours when the pairs start at 1; otherwise it is
    // black on black, as DOS attribute 0 is.
    if (d.pairOffset == 0) {
        const short black = cellstyle::TerminalColour(d.palette, 0);
        d.pairColours[0] = {black, black};
    }
    for (int bg = 0; bg < 8; ++bg) {
        for (int fg = 0; fg < cellstyle::Foregrounds(d.palette); ++fg) {
            const short pair = cellstyle::PairNumber(d.palette, d.pairOffset, fg, bg);
            if (pair > 0 && pair < static_cast<short>(d.pairColours.size())) {
                d.pairColours[static_cast<std::size_t>(pair)] = {
                    cellstyle::TerminalColour(d.palette, fg),
                    cellstyle::TerminalColour(d.palette, bg)};
            }
        }
    }
}

Cell CellOf(const Display& d, std::uint8_t ch, std::uint8_t attribute, video::Role role) {
    const cellstyle::Style style =
        cellstyle::StyleOf(attribute, d.palette, d.pairOffset, d.canBlink, role);
    Cell c;
    c.glyph = ch;
    const auto& colours = d.pairColours[static_cast<std::size_t>(style.pair) & 0xFF];
    c.pen = {colours[0], colours[1], style.bold, style.reverse, style.blink, style.underline};
    return c;
}

// --- Output --------------------------------------------------------------------------------

void SetPen(Display& d, const Pen& want) {
    std::string& out = d.out;
    if (d.penKnown && d.pen == want) return;
    Pen now = d.pen;
    const bool offNeeded = !d.penKnown || (now.bold && !want.bold) ||
                           (now.reverse && !want.reverse) || (now.blink && !want.blink) ||
                           (now.underline && !want.underline) ||
                           (want.fg == DefaultColour && now.fg != DefaultColour) ||
                           (want.bg == DefaultColour && now.bg != DefaultColour);
    if (offNeeded) {
        out += Caps().sgr0;
        now = Pen{};
    }
    const Capabilities& c = Caps();
    if (want.bold && !now.bold) out += c.bold;
    if (want.reverse && !now.reverse) out += c.rev;
    if (want.blink && !now.blink) out += c.blink;
    if (want.underline && !now.underline) out += c.smul;
    if (want.fg != now.fg) out += Parm(Setaf, want.fg);
    if (want.bg != now.bg) out += Parm(Setab, want.bg);
    d.pen = want;
    d.penKnown = true;
}

// A move of `count` steps by the one-step capability `one` or the counted one `many`, the
// shorter; empty when the terminal has neither.
std::string Steps(const std::string& step, Parametrised many, int count) {
    std::string counted = Parm(many, count);
    if (step.empty() ||
        (!counted.empty() && counted.size() <= step.size() * static_cast<std::size_t>(count)))
        return counted;
    std::string repeated;
    for (int i = 0; i < count; ++i) repeated += step;
    return repeated;
}

// The cheapest move along the row from column `from` to `to`: none, a column address, a
// carriage return, steps right or left (the carriage return and steps right for a column
// near the start); empty when none fits.
std::string Along(int from, int to) {
    if (from == to) return {};
    std::string best = Parm(Hpa, to);
    const auto consider = [&best](std::string way) {
        if (!way.empty() && (best.empty() || way.size() < best.size())) best = std::move(way);
    };
    const Capabilities& c = Caps();
    const std::string& cr = c.cr;
    if (to == 0) consider(cr);
    if (to > from) consider(Steps(c.cuf1, Cuf, to - from));
    if (to < from) consider(Steps(c.cub1, Cub, from - to));
    if (to > 0 && to < from && !cr.empty()) {
        const std::string right = Steps(c.cuf1, Cuf, to);
        if (!right.empty()) consider(cr + right);
    }
    return best;
}

// The cheapest way there of those the terminal has: the cells between sent again (when in
// the same pen), a move along the row, one up or down the column (a row address or steps,
// then along the row), line feeds to a row's start, or the full address. Where the output
// maps a newline to CR LF, a line feed goes to the row's start by itself (and costs two
// bytes on the way); elsewhere a carriage return goes first.
void MoveTo(Display& d, int row, int column) {
    if (d.row == row && d.column == column) return;
    std::string best = Parm(Cup, row, column);
    const auto consider = [&best](std::string way) {
        if (!way.empty() && way.size() < best.size()) best = std::move(way);
    };
    if (d.row >= 0 && d.column >= 0 && d.row != row) {
        const std::string along = Along(d.column, column);
        if (d.column == column || !along.empty()) {
            const int dy = row - d.row;
            std::string upDown = dy > 0 ? Parm(Cud, dy) : Steps(Caps().cuu1, Cuu, -dy);
            const std::string address = Parm(Vpa, row);
            if (upDown.empty() || (!address.empty() && address.size() < upDown.size()))
                upDown = address;
            if (!upDown.empty()) consider(upDown + along);
        }
        const std::string& cr = Caps().cr;
        const std::string& lf = Caps().cud1;
        if (row > d.row && !cr.empty() && lf == "\n") {
            // Counted as they go to the terminal, the mapping's CRs with them.
            const std::string right = column == 0 ? std::string() : Steps(Caps().cuf1, Cuf, column);
            const std::size_t feeds = static_cast<std::size_t>(row - d.row);
            const std::size_t cost =
                (d.newlineMapped ? 2 * feeds : cr.size() + feeds) + right.size();
            if ((column == 0 || !right.empty()) && cost < best.size()) {
                best = (d.newlineMapped ? std::string() : cr) + std::string(feeds, '\n') + right;
            }
        }
    }
    if (d.row == row && d.column >= 0) {
        consider(Along(d.column, column));
        if (column > d.column) {
            std::string again;
            for (int c = d.column; c < column && again.size() < best.size(); ++c) {
                const Cell& cell = d.screen[static_cast<std::size_t>(row * NeededColumns + c)];
                if (!d.penKnown || cell.pen != d.pen) {
                    again.clear();
                    break;
                }
                again += cp437::ToUtf8(cell.glyph);
            }
            if (!again.empty() && again.size() < best.size()) best = std::move(again);
        }
    }
    d.out += best;
    d.row = row;
    d.column = column;
}

void PutCell(Display& d, int row, int column, const Cell& cell) {
    // The bottom-right cell of a terminal exactly 80 x 50 would scroll one without the
    // eat-newline glitch: it is left alone there.
    if (row == d.rows - 1 && column == d.columns - 1 && !d.lastCellSafe) return;
    MoveTo(d, row, column);
    SetPen(d, cell.pen);
    d.out += cp437::ToUtf8(cell.glyph);
    d.screen[static_cast<std::size_t>(row * NeededColumns + column)] = cell;
    // At the right edge the cursor waits to wrap: where it is, is not to be relied on.
    d.column = column + 1 < d.columns ? column + 1 : -1;
    if (d.column < 0) d.row = -1;
}

// The whole terminal cleared in the pen of `blank` (the default pen unless the terminal
// erases in the background colour set); the model then holds such blanks.
void ClearAll(Display& d, Cell blank = Cell{}) {
    if (blank.glyph != ' ' || blank.pen.reverse || blank.pen.underline ||
        (blank.pen.bg != DefaultColour && !d.backColourErase)) {
        blank = Cell{};
    }
    SetPen(d, blank.pen);
    d.out += Caps().clear;
    d.screen.fill(blank);
    d.row = 0;
    d.column = 0;
}

void SetCursor(Display& d, int state) {
    if (state == d.cursorState) return;
    d.out += state != 0 ? Caps().cnorm : Caps().civis;
    d.cursorState = state;
}

void Send(Display& d) {
    if (d.out.empty() && d.queued.empty()) return;
    WriteAll(STDOUT_FILENO, d.queued + d.out);
    d.queued.clear();
    d.out.clear();
}

void ShowSizeMessage(Display& d) {
    const std::string needed = "Pitchkeeper needs a terminal of " + std::to_string(NeededColumns) +
                               " columns by " + std::to_string(NeededRows) + " rows.";
    const std::string now = "This one has " + std::to_string(d.columns) + " columns by " +
                            std::to_string(d.rows) + " rows.";
    const std::string_view lines3[] = {needed, now, "Please make it larger."};
    SetCursor(d, 0);
    ClearAll(d);
    int row = 0;
    for (std::string_view line : lines3) {
        // Broken into pieces as wide as the terminal, so a very narrow one still shows it all.
        while (!line.empty() && row < d.rows) {
            const auto piece =
                std::min<std::size_t>(line.size(), static_cast<std::size_t>(d.columns));
            d.out += Parm(Cup, row++, 0);
            d.out.append(line.data(), piece);
            line.remove_prefix(piece);
        }
    }
    d.row = -1;
    d.column = -1;
    Send(d);
}

// The cells of the present frame that differ from the terminal, and how they should look.
std::array<bool, NeededColumns * NeededRows> needed{};
std::array<Cell, NeededColumns * NeededRows> want{};

// How many cells from (row, column) on are to become the same blank, when erasing them in one
// go (erase characters, or to the end of the line) is shorter than writing them; else 0.
// Erasing fills with the background set, and only terminals with back-colour erase keep a
// background other than the default.
int BlankRun(const Display& d, int row, int column) {
    const auto first = static_cast<std::size_t>(row * NeededColumns + column);
    const Cell& blank = want[first];
    // The text colour, boldness and blinking of a blank are not seen.
    if (blank.glyph != ' ' || blank.pen.reverse || blank.pen.underline) return 0;
    if (blank.pen.bg != DefaultColour && !d.backColourErase) return 0;
    int run = 1;
    while (column + run < NeededColumns) {
        const std::size_t at = first + static_cast<std::size_t>(run);
        if (!needed[at] || want[at] != blank) break;
        ++run;
    }
    const bool toEnd = column + run == NeededColumns && d.columns == NeededColumns;
    const std::string& erase = toEnd ? d.eraseLine : d.eraseChars;
    if (erase.empty()) return 0;  // the terminal cannot
    const std::size_t cost = erase.size() + (toEnd ? 0 : 2);
    if (static_cast<std::size_t>(run) <= cost + 2) return 0;
    return run;
}

// The repeat of the character just written, for `count` copies in all: what follows the
// character in rep's form.
std::string RepeatTail(int count) {
    const std::string whole = Parm(Rep, 'A', count);
    return whole.empty() ? whole : whole.substr(1);
}

// How many cells from (row, column) on show one character in one pen (the cells that change
// and those already showing it alike), when writing it once and repeating it is shorter than
// writing them all; else 0. Box lines are runs of a three-byte character.
int RepeatRun(const Display& d, int row, int column) {
    if (!d.canRepeat) return 0;
    const auto first = static_cast<std::size_t>(row * NeededColumns + column);
    const Cell& cell = want[first];
    // The bottom-right cell is left alone where writing it would scroll.
    const int end = row == d.rows - 1 && !d.lastCellSafe ? NeededColumns - 1 : NeededColumns;
    int run = 1;
    while (column + run < end) {
        const std::size_t at = first + static_cast<std::size_t>(run);
        if ((needed[at] ? want[at] : d.screen[at]) != cell) break;
        ++run;
    }
    const std::size_t glyph = cp437::ToUtf8(cell.glyph).size();
    if (run < 2 || glyph + RepeatTail(run).size() >= glyph * static_cast<std::size_t>(run))
        return 0;
    return run;
}

void RepeatCell(Display& d, int row, int column, int run) {
    const auto first = static_cast<std::size_t>(row * NeededColumns + column);
    const Cell cell = want[first];
    MoveTo(d, row, column);
    SetPen(d, cell.pen);
    d.out += cp437::ToUtf8(cell.glyph);
    d.out += RepeatTail(run);
    for (int c = 0; c < run; ++c) {
        d.screen[first + static_cast<std::size_t>(c)] = cell;
        needed[first + static_cast<std::size_t>(c)] = false;
    }
    d.column = column + run < d.columns ? column + run : -1;
    if (d.column < 0) d.row = -1;
}

void EraseRun(Display& d, int row, int column, int run) {
    MoveTo(d, row, column);
    SetPen(d, want[static_cast<std::size_t>(row * NeededColumns + column)].pen);
    const bool toEnd = column + run == NeededColumns && d.columns == NeededColumns;
    d.out += toEnd ? d.eraseLine : Parm(Ech, run);
    for (int c = column; c < column + run; ++c) {
        const auto at = static_cast<std::size_t>(row * NeededColumns + c);
        d.screen[at] = want[at];
        needed[at] = false;
    }
}

// The blank most of the screen shows, to clear it with: then only the other cells are sent.
Cell CommonestBlank(const Display& d, const video::Memory& memory, bool roles,
                    const video::RoleMap& role) {
    std::array<int, 256> count{};
    for (std::size_t at = 0; at < role.size(); ++at) {
        if (memory[at * 2] == ' ') ++count[memory[at * 2 + 1]];
    }
    const auto most = std::max_element(count.begin(), count.end());
    if (*most == 0) return Cell{};
    // The attribute's look where no role changes it; a cell of another role only costs
    // its own bytes then.
    std::size_t at = 0;
    const auto attribute = static_cast<std::uint8_t>(most - count.begin());
    while (at < role.size() && (memory[at * 2] != ' ' || memory[at * 2 + 1] != attribute ||
                                (roles && role[at] != video::Role::None))) {
        ++at;
    }
    if (at == role.size()) return Cell{};
    return CellOf(d, ' ', attribute, video::Role::None);
}

// Roles change the look only without colours.
bool RolesShown(const Display& d) {
    return d.palette == Palette::Mono;
}

// Nothing changed since the last frame (a mouse motion over a waiting screen): two
// comparisons of the whole memory, where SendChanges would look at each cell.
bool Unchanged(const Display& d) {
    return !d.redrawAll && video::Screen() == d.shown &&
           (!RolesShown(d) || video::Roles() == d.shownRoles);
}

// The cells that differ from what the terminal shows.
void SendChanges(Display& d) {
    const video::Memory& memory = video::Screen();
    const bool roles = RolesShown(d);
    const video::RoleMap& role = video::Roles();
    for (int row = 0; row < NeededRows; ++row) {
        for (int column = 0; column < NeededColumns; ++column) {
            const auto at = static_cast<std::size_t>(row * NeededColumns + column);
            const std::size_t i = at * 2;
            const video::Role r = roles ? role[at] : video::Role::None;
            if (!d.redrawAll && memory[i] == d.shown[i] && memory[i + 1] == d.shown[i + 1] &&
                r == d.shownRoles[at]) {
                continue;
            }
            d.shownRoles[at] = r;
            const Cell cell = CellOf(d, memory[i], memory[i + 1], r);
            if (cell != d.screen[at]) want[at] = cell, needed[at] = true;
        }
    }
    for (int row = 0; row < NeededRows; ++row) {
        for (int column = 0; column < NeededColumns; ++column) {
            const auto at = static_cast<std::size_t>(row * NeededColumns + column);
            if (!needed[at]) continue;
            needed[at] = false;
            if (const int run = BlankRun(d, row, column); run > 0) {
                EraseRun(d, row, column, run);
                column += run - 1;
            } else if (const int same = RepeatRun(d, row, column); same > 0) {
                RepeatCell(d, row, column, same);
                column += same - 1;
            } else {
                PutCell(d, row, column, want[at]);
            }
        }
    }
    d.shown = memory;
}

// Sends the cells that differ from what the terminal shows, then the cursor. When nothing
// changed (a mouse motion over a waiting screen) nothing is written.
void Draw(Display& d) {
    if (d.redrawAll) ClearAll(d, CommonestBlank(d, video::Screen(), RolesShown(d), video::Roles()));
    if (!Unchanged(d)) SendChanges(d);
    d.redrawAll = false;
    const int cursor = video::CursorVisible() ? 1 : 0;
    if (cursor != 0) {
        MoveTo(d, std::clamp(video::CursorRow(), 1, NeededRows) - 1,
               std::clamp(video::CursorColumn(), 1, NeededColumns) - 1);
    }
    SetCursor(d, cursor);
    Send(d);
}

}  // namespace

void terminal::SetUpDisplay(int rows, int columns) {
    Display& d = State();
    LoadCapabilities();
    SetUpColours(d);
    d.rows = rows;
    d.columns = columns;
    // Terminals that wrap at once (am without xenl) scroll when the last cell is written.
    d.lastCellSafe = tigetflag("am") <= 0 || tigetflag("xenl") > 0;
    d.backColourErase = tigetflag("bce") > 0;
    d.eraseLine = PaddedCapability("el", "");
    d.eraseChars = Parm(Ech, 10);
    termios modes{};
    d.newlineMapped = ::tcgetattr(STDOUT_FILENO, &modes) != 0 ||
                      ((modes.c_oflag & OPOST) != 0 && (modes.c_oflag & ONLCR) != 0);
    // Only a rep that writes the character and then repeats it can repeat one of several
    // bytes (a line-drawing character in UTF-8): the character is written first, as itself.
    const std::string repeat = Parm(Rep, 'A', 3);
    d.canRepeat = repeat.size() > 1 && repeat[0] == 'A' && repeat.find('A', 1) == std::string::npos;
    d.cursorState = -1;
    d.penKnown = false;
    d.row = -1;
    d.column = -1;
    d.queued.clear();
    d.out.clear();
    SetCursor(d, 0);
    d.queued = std::move(d.out);
    d.out.clear();
    d.tooSmall = false;
    d.redrawAll = true;
}

void terminal::SetTerminalSize(int rows, int columns) {
    Display& d = State();
    d.rows = rows;
    d.columns = columns;
    d.lastCellSafe = tigetflag("am") <= 0 || tigetflag("xenl") > 0;
}

void terminal::QueueOutput(std::string_view bytes) {
    State().queued += bytes;
}

void terminal::DropQueuedOutput() {
    State().queued.clear();
}

void terminal::ForgetTerminalState() {
    Display& d = State();
    d.penKnown = false;
    d.row = -1;
    d.column = -1;
    d.cursorState = -1;
}

void terminal::PresentNow() {
    Display& d = State();
    if (!Entered()) return;
    const bool small = d.rows < NeededRows || d.columns < NeededColumns;
    if (small) {
        if (!d.tooSmall || d.redrawAll) ShowSizeMessage(d);
        d.tooSmall = true;
        d.redrawAll = false;
        return;
    }
    if (d.tooSmall) {
        d.tooSmall = false;
        d.redrawAll = true;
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
    Display& d = State();
    std::string line = Entered() ? d.queued : std::string();
    if (Entered()) d.queued.clear();
    for (char c : text) line += cp437::ToUtf8(static_cast<std::uint8_t>(c));
    line += Entered() ? "\r\n" : "\n";
    WriteAll(STDOUT_FILENO, line);
    if (Entered()) {
        d.row = -1;  // the line moved the cursor
        d.column = -1;
    }
}

}  // namespace console
