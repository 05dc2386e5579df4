/*
 * Lays out key names and an optional note as coloured pieces, then paints them over the bottom
 * screen row and later takes them off again. The caller's Shown carries the state between calls:
 * the row as it was before, and the row as painted. Comparing the screen with the painted copy
 * tells which cells another drawer has since changed, so those are left alone.
 */
#include "ui/key_bar.h"

#include <algorithm>

#include "platform/video.h"
#include "ui/colours.h"
#include "ui/keys.h"

namespace keybar {
namespace {

constexpr int Row = video::Rows;
constexpr std::uint8_t WordAttribute = colour::LightGrey << 4 | colour::Black;
constexpr std::uint8_t KeyAttribute = colour::LightGrey << 4 | colour::Red;
constexpr std::uint8_t NoteAttribute = colour::LightGrey << 4 | colour::Blue;
constexpr const char* StatusStart = " P i t c h k e e p e r";

std::size_t Offset(int column) {
    return static_cast<std::size_t>(((Row - 1) * video::Columns + column - 1) * 2);
}

// Row 50 holds the status line, not a screen's own rows.
bool StatusLineShown() {
    // Only characters are compared, so a status line in other colours still counts.
    const std::string start = StatusStart;
    for (std::size_t i = 0; i < start.size(); ++i)
        if (video::CharAt(static_cast<int>(i) + 1, Row) != static_cast<std::uint8_t>(start[i]))
            return false;
    return true;
}

std::vector<std::uint8_t> Row50() {
    const video::Memory& m = video::Screen();
    return {m.begin() + static_cast<std::ptrdiff_t>(Offset(1)),
            m.begin() + static_cast<std::ptrdiff_t>(Offset(1)) + Width * 2};
}

void Put(int column, const std::string& text, std::uint8_t attribute) {
    // The current text attribute is put back, so drawing the bar doesn't change the colour a
    // screen is writing in.
    const std::uint8_t before = video::TextAttr();
    video::SetTextAttr(attribute);
    video::PutText(column, Row, text);
    video::SetTextAttr(before);
}

}  // namespace

std::vector<Piece> Layout(const std::vector<Entry>& entries, const std::string& note) {
    std::vector<Piece> pieces;
    const std::string shownNote = note.substr(0, Width - 2);
    const int noteColumn = Width - static_cast<int>(shownNote.size());  // ends at column 79
    // A 16-character note starts at column 64, so limit is 62 and entries may reach column 61,
    // leaving two blanks. Without a note they may reach column 79.
    const int limit = shownNote.empty() ? Width : noteColumn - 2;
    int column = 2;
    for (const Entry& e : entries) {
        const int length = static_cast<int>(e.keys.size() + 1 + e.word.size());
        // The first entry that doesn't fit ends the list, even if a later, shorter one would.
        if (column + length - 1 > limit - 1) break;
        pieces.push_back({column, e.keys, true});
        pieces.push_back({column + static_cast<int>(e.keys.size()) + 1, e.word, false});
        // "Tab" and "move" take 8 columns, 2 to 9, so the next entry starts at 12.
        column += length + 2;
    }
    if (!shownNote.empty()) pieces.push_back({noteColumn, shownNote, false});
    return pieces;
}

void Show(const std::vector<Entry>& entries, Shown& shown) {
    // A screen that has drawn over the key bar since (a table reaching row 50) keeps its row.
    if (shown.on && Row50() != shown.drawn) Hide(shown);
    if (!shown.on) {
        if (!StatusLineShown()) return;
        // Saved only while the bar is off; on a repaint this would save the bar itself as the row
        // to restore.
        shown.under = Row50();
        shown.underRoles.clear();
        for (int c = 1; c <= Width; ++c) shown.underRoles.push_back(video::RoleAt(c, Row));
        shown.on = true;
    }
    Put(1, std::string(Width, ' '), WordAttribute);
    const std::string& note = keys::Note();
    const std::vector<Piece> pieces = Layout(entries, note);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // Layout puts a note last, so with a note present the final piece is it.
        const bool isNote = !note.empty() && i + 1 == pieces.size();
        Put(pieces[i].column, pieces[i].text,
            isNote          ? NoteAttribute
            : pieces[i].key ? KeyAttribute
                            : WordAttribute);
    }
    shown.drawn = Row50();
}

void Hide(Shown& shown) {
    if (!shown.on) return;
    shown.on = false;
    // Cell by cell: what a screen has drawn over the key bar since (a table reaching row 50)
    // stays; the rest of the row is as it was before the key bar.
    video::Memory& m = video::Screen();
    for (int c = 1; c <= Width; ++c) {
        const std::size_t at = Offset(c);
        const std::size_t k = static_cast<std::size_t>(c - 1) * 2;
        // A cell counts as overdrawn if its character or its attribute differs.
        if (m[at] != shown.drawn[k] || m[at + 1] != shown.drawn[k + 1]) continue;
        m[at] = shown.under[k];
        m[at + 1] = shown.under[k + 1];
        video::SetRole(c, Row, shown.underRoles[static_cast<std::size_t>(c - 1)]);
    }
}

std::vector<Entry> MenuEntries(bool sideKeys) {
    std::vector<Entry> entries = {{"Up/Down", "move"}, {"Enter", "choose"}, {"A-Z", "item"}};
    if (sideKeys) entries.push_back({"Left/Right", "menus"});
    entries.push_back({"F1", "help"});
    entries.push_back({"Esc", "close"});
    return entries;
}

}  // namespace keybar
