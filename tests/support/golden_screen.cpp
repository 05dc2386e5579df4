/*
 * Stores text screens as readable UTF-8 pages and compares a live screen with its stored page.
 * Check finds the file by name and, in update mode, writes what Render makes of the memory.
 * Otherwise Parse turns the page back into character and attribute bytes, and Differences reports
 * the cells that changed. Render and Parse must agree on the layout: character rows, then
 * attribute rows, then the legend that gives each letter its attribute. Failures come back as
 * text, and an empty string means success.
 */
#include "support/golden_screen.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "platform/cp437.h"

namespace golden {

namespace {

// The attributes the screens use, most common first: each has the same letter in every
// golden, so a diff shows only the cells whose attribute changed.
constexpr std::array<std::uint8_t, 31> Preferred = {
    0x77, 0x70, 0x17, 0x4F, 0x07, 0x20, 0x30, 0x74, 0x78, 0x40, 0x60, 0x0F, 0x47, 0x38, 0x34, 0x3F,
    0x37, 0x8D, 0x8F, 0x0A, 0x0C, 0x75, 0xB4, 0xFA, 0x57, 0x67, 0x02, 0x1E, 0x9F, 0x9D, 0x12};

// One letter for each of the 256 attributes: the preferred ones first, then the rest by
// value. ASCII letters, digits and signs (no blank, no bar), then accented Latin, Greek and
// Cyrillic letters, each one code point wide.
const std::array<char32_t, 256>& LetterOf() {
    // Built once, on the first call. The alphabet holds 93 ASCII signs, 62 accented Latin, 49
    // Greek and 64 Cyrillic letters, 268 in all. It must not fall below 256, because the filling
    // loops below take letters without checking for the end.
    static const std::array<char32_t, 256> table = [] {
        std::vector<char32_t> alphabet;
        for (char32_t c = U'A'; c <= U'Z'; ++c) alphabet.push_back(c);
        for (char32_t c = U'a'; c <= U'z'; ++c) alphabet.push_back(c);
        for (char32_t c = U'0'; c <= U'9'; ++c) alphabet.push_back(c);
        for (char32_t c : std::u32string_view(U"!\"#$%&'()*+,-./:;<=>?@[\\]^_`{}~"))
            alphabet.push_back(c);
        // 0xD7 and 0xF7 are the multiplication and division signs, which sit among the accented
        // letters.
        for (char32_t c = 0xC0; c <= 0xFF; ++c)
            if (c != 0xD7 && c != 0xF7) alphabet.push_back(c);
        // 0x3A2 is an unassigned code point, and 0x3AA to 0x3B0 are accented letters between the
        // plain capitals and the plain small letters.
        for (char32_t c = 0x391; c <= 0x3C9; ++c)
            if (c != 0x3A2 && (c <= 0x3A9 || c >= 0x3B1)) alphabet.push_back(c);
        for (char32_t c = 0x410; c <= 0x44F; ++c) alphabet.push_back(c);
        std::array<char32_t, 256> letters{};
        std::array<bool, 256> given{};
        std::size_t next = 0;
        // 0x77 gets A, 0x70 gets B, and the last of the 31, 0x12, gets e. The rest go on from
        // there: 0x00 gets f, 0x01 gets g, and 0x02 is passed over because it already has a.
        // Changing the order of Preferred changes the letters in newly rendered pages, but old
        // pages still parse through their own legend.
        for (std::uint8_t a : Preferred) {
            letters[a] = alphabet[next++];
            given[a] = true;
        }
        for (int a = 0; a < 256; ++a)
            if (!given[static_cast<std::size_t>(a)])
                letters[static_cast<std::size_t>(a)] = alphabet[next++];
        return letters;
    }();
    return table;
}

// Covers code points up to 0xFFFF, in one to three bytes; LetterOf stays below 0x450. For example,
// 0xC0 becomes 0xC3 0x80: the top bits give 3, the low six give 0.
std::string Utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

constexpr std::array<const char*, 16> ColourNames = {
    "black",     "blue",          "green",     "cyan",       "red",         "magenta",
    "brown",     "light grey",    "dark grey", "light blue", "light green", "light cyan",
    "light red", "light magenta", "yellow",    "white"};

// Columns and rows count from 1, and each cell takes two bytes, character then attribute. With 80
// columns, column 1 of row 2 is at byte 160. There is no range check, so callers must keep within
// the screen.
std::size_t CellIndex(int column, int row) {
    return static_cast<std::size_t>(((row - 1) * video::Columns + (column - 1)) * 2);
}

std::uint8_t CharOf(const video::Memory& m, int column, int row) {
    return m[CellIndex(column, row)];
}
std::uint8_t AttrOf(const video::Memory& m, int column, int row) {
    return m[CellIndex(column, row) + 1];
}

// RowCells expects exactly two digits, so row 7 must be written as 07.
std::string RowNumber(int row) {
    char text[4];
    std::snprintf(text, sizeof text, "%02d", row);
    return text;
}

std::string Hex(std::uint8_t value) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

std::string Glyphs(const video::Memory& m, int row) {
    std::string s;
    for (int c = 1; c <= video::Columns; ++c) s += cp437::ToUtf8(CharOf(m, c, row));
    return s;
}

// The attributes in the order they first appear, reading the screen row by row: the order
// of the legend.
std::vector<std::uint8_t> AttributesInOrder(const video::Memory& m) {
    std::vector<std::uint8_t> order;
    // Indexed by attribute value, so each attribute enters the list once however many cells use
    // it.
    std::array<bool, 256> seen{};
    for (int r = 1; r <= video::Rows; ++r) {
        for (int c = 1; c <= video::Columns; ++c) {
            const std::uint8_t a = AttrOf(m, c, r);
            if (!seen[a]) order.push_back(a);
            seen[a] = true;
        }
    }
    return order;
}

// One UTF-8 sequence from `text` at `pos`, advancing it; U+FFFD for a broken one.
char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
    // Reads the lead byte unchecked, so pos must be inside the text on entry.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    // The lead byte's high bits tell how many bytes follow: 0xC3 shifted right by 5 is 6, so one
    // more is read.
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : 3;
    char32_t cp = extra == 0   ? lead
                  : extra == 1 ? (lead & 0x1F)
                  : extra == 2 ? (lead & 0x0F)
                               : (lead & 0x07);
    ++pos;
    for (; extra > 0; --extra, ++pos) {
        // A broken sequence leaves pos on the byte that did not fit, and the next call starts
        // there. Since the lead byte is already passed, each call moves on by at least one and the
        // callers' loops end.
        if (pos >= text.size() || (byte(pos) & 0xC0) != 0x80) return U'\uFFFD';
        cp = (cp << 6) | (byte(pos) & 0x3F);
    }
    return cp;
}

// A row line "NN|...80 cells...|": the cells between the bars, or nothing.
bool RowCells(std::string_view line, int& row, std::string_view& cells) {
    // Four bytes is the shortest form, "NN||", so the opening and closing bars are two different
    // bytes. Bars between them are not examined, because a cell may itself show one. On false, row
    // and cells are left as they were.
    if (line.size() < 4 || line[2] != '|' || line.back() != '|') return false;
    if (line[0] < '0' || line[0] > '9' || line[1] < '0' || line[1] > '9') return false;
    row = (line[0] - '0') * 10 + (line[1] - '0');
    cells = line.substr(3, line.size() - 4);
    return true;
}

std::string Quote(const video::Memory& m, int row, int from, int to) {
    std::string s = "\"";
    for (int c = from; c <= to; ++c) s += cp437::ToUtf8(CharOf(m, c, row));
    return s + "\"";
}

// Characters are compared by the code point they show, not by byte, so two bytes that map to the
// same one are no difference.
bool SameCell(const video::Memory& a, const video::Memory& b, int column, int row) {
    return cp437::ToUnicode(CharOf(a, column, row)) == cp437::ToUnicode(CharOf(b, column, row)) &&
           AttrOf(a, column, row) == AttrOf(b, column, row);
}

void DescribeRow(const video::Memory& expected, const video::Memory& actual, int row,
                 std::ostringstream& out) {
    out << "row " << row << " differs:\n  expected |" << Glyphs(expected, row) << "|\n  actual   |"
        << Glyphs(actual, row) << "|\n";
    int c = 1;
    while (c <= video::Columns) {
        if (SameCell(expected, actual, c, row)) {
            ++c;
            continue;
        }
        // A run of differing cells that share both attributes.
        const std::uint8_t ea = AttrOf(expected, c, row), aa = AttrOf(actual, c, row);
        // The run stops at an equal cell, at a change of either attribute or at the last column.
        // If columns 5 to 7 differ but 7 has another colour, the report has 5-6 and then 7-7.
        int end = c;
        while (end < video::Columns && !SameCell(expected, actual, end + 1, row) &&
               AttrOf(expected, end + 1, row) == ea && AttrOf(actual, end + 1, row) == aa)
            ++end;
        out << "  columns " << c << "-" << end << ": expected " << Quote(expected, row, c, end)
            << " in " << DescribeAttribute(ea) << ", actual " << Quote(actual, row, c, end)
            << " in " << DescribeAttribute(aa) << "\n";
        c = end + 1;
    }
}

}  // namespace

std::string GoldenPath(std::string_view name) {
    return std::string(PK_SOURCE_DIR "/tests/golden/") + std::string(name) + ".txt";
}

namespace {

// Exactly "1" turns updating on; unset, empty or other values leave Check comparing.
bool UpdateMode() {
    const char* v = std::getenv("PK_UPDATE_GOLDENS");
    return v != nullptr && std::string_view(v) == "1";
}

}  // namespace

// Low four bits are the text colour, the next three the background, the top bit blinking. 0x17 is
// light grey on blue; 0x8D is light magenta on black, blinking.
std::string DescribeAttribute(std::uint8_t attribute) {
    std::string s = ColourNames[attribute & 0x0F];
    s += " on ";
    s += ColourNames[(attribute >> 4) & 0x07];
    if (attribute & 0x80) s += ", blinking";
    return s;
}

// The text in what lands ahead of the rows, so none of its lines may begin with "Legend" or look
// like a row line, or Parse would take it for one.
std::string Render(const video::Memory& memory, std::string_view name, std::string_view what) {
    const std::vector<std::uint8_t> order = AttributesInOrder(memory);
    const std::array<char32_t, 256>& letter = LetterOf();
    std::string s = "Pitchkeeper golden screen: " + std::string(name) + "\n" + std::string(what) +
                    "\n\nCharacters (code page 437 shown as UTF-8), rows 1 to 50:\n";
    for (int r = 1; r <= video::Rows; ++r) s += RowNumber(r) + "|" + Glyphs(memory, r) + "|\n";
    s += "\nAttributes, one letter a cell:\n";
    for (int r = 1; r <= video::Rows; ++r) {
        s += RowNumber(r) + "|";
        for (int c = 1; c <= video::Columns; ++c) s += Utf8(letter[AttrOf(memory, c, r)]);
        s += "|\n";
    }
    s += "\nLegend (letter, attribute in hex, text colour on background):\n";
    for (std::uint8_t a : order)
        s += Utf8(letter[a]) + " " + Hex(a) + " " + DescribeAttribute(a) + "\n";
    return s;
}

Parsed Parse(std::string_view text) {
    Parsed p;
    std::vector<std::string_view> lines;
    // A closing newline adds no empty line. Carriage returns are kept, and RowCells refuses a line
    // that ends in one, so goldens need plain newline endings.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::map<char32_t, int> attributeOf;  // the legend: letter to attribute
    std::vector<std::string_view> charRows, attrRows;
    bool inLegend = false;
    for (std::string_view line : lines) {
        int row = 0;
        std::string_view cells;
        if (line.starts_with("Legend")) inLegend = true;
        if (!inLegend && RowCells(line, row, cells)) {
            // Both blocks look alike, so position decides: the first full screen of rows is
            // characters, later ones are attributes. If row 3 is missing, row 4 arrives where 3 is
            // due and is reported as out of order.
            auto& block = charRows.size() < video::Rows ? charRows : attrRows;
            if (row != static_cast<int>(block.size()) + 1) {
                p.error = "row " + std::to_string(row) + " out of order";
                return p;
            }
            block.push_back(cells);
        } else if (inLegend && !line.starts_with("Legend") && !line.empty()) {
            std::size_t pos = 0;
            const char32_t letter = NextCodePoint(line, pos);
            // An entry needs a blank and two hex digits after its letter; shorter lines are
            // skipped. The colour names behind the digits are for readers and are not parsed.
            if (pos + 3 > line.size() || line[pos] != ' ') continue;
            attributeOf[letter] = static_cast<int>(
                std::strtol(std::string(line.substr(pos + 1, 2)).c_str(), nullptr, 16));
        }
    }
    if (charRows.size() != video::Rows || attrRows.size() != video::Rows) {
        p.error = "a golden needs 50 rows of characters and 50 rows of attributes";
        return p;
    }
    for (int r = 1; r <= video::Rows; ++r) {
        std::string_view chars = charRows[static_cast<std::size_t>(r - 1)];
        std::string_view attrs = attrRows[static_cast<std::size_t>(r - 1)];
        // Two positions are needed because a character and its attribute letter may take different
        // numbers of bytes.
        std::size_t pos = 0, apos = 0;
        for (int c = 1; c <= video::Columns; ++c) {
            if (pos >= chars.size() || apos >= attrs.size()) {
                p.error = "row " + std::to_string(r) + " is shorter than 80 cells";
                return p;
            }
            const auto byte = cp437::FromUnicode(NextCodePoint(chars, pos));
            const auto found = attributeOf.find(NextCodePoint(attrs, apos));
            // Attribute 0 is valid, so -1 stands for a letter that the legend lacks.
            const int attr = found == attributeOf.end() ? -1 : found->second;
            if (!byte || attr < 0) {
                p.error = "row " + std::to_string(r) + ", column " + std::to_string(c) +
                          ": no such character or attribute letter";
                return p;
            }
            p.memory[CellIndex(c, r)] = *byte;
            p.memory[CellIndex(c, r) + 1] = static_cast<std::uint8_t>(attr);
        }
        // Bytes left over after the last column mean the row has too many cells.
        if (pos != chars.size() || apos != attrs.size()) {
            p.error = "row " + std::to_string(r) + " is longer than 80 cells";
            return p;
        }
    }
    return p;
}

std::string Differences(const video::Memory& expected, const video::Memory& actual) {
    std::ostringstream out;
    for (int r = 1; r <= video::Rows; ++r) {
        bool same = true;
        // Stops at the first differing cell; DescribeRow then goes through the whole row again.
        for (int c = 1; c <= video::Columns && same; ++c) same = SameCell(expected, actual, c, r);
        if (!same) DescribeRow(expected, actual, r, out);
    }
    return out.str();
}

std::string Check(const video::Memory& memory, std::string_view name, std::string_view what) {
    const std::string path = GoldenPath(name);
    std::ifstream in(path, std::ios::binary);
    std::stringstream stored;
    if (in) stored << in.rdbuf();
    // Comes before the test for a missing file, so that update mode can create a new golden. The
    // file is written only when its text would change, which includes the heading.
    if (UpdateMode()) {
        const std::string text = Render(memory, name, what);
        if (!in || stored.str() != text) {
            std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
            std::printf("golden written: %s\n", path.c_str());
        }
        return "";
    }
    if (!in) return "no golden " + path + "; write it with PK_UPDATE_GOLDENS=1, then review it";
    // The error must be looked at before the memory, which is only partly filled when a row fails.
    const Parsed golden = Parse(stored.str());
    if (!golden.error.empty()) return path + ": " + golden.error;
    // Compares decoded cells, not text, so a changed heading or other legend letters do not fail
    // the check.
    const std::string diff = Differences(golden.memory, memory);
    if (diff.empty()) return "";
    return "the screen differs from " + path + "\n" + diff +
           "If the change is intended, rewrite the golden with PK_UPDATE_GOLDENS=1, review it "
           "and name the change in the commit message.";
}

}  // namespace golden
