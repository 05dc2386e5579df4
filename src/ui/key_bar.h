// The key bar: the status line as a keyboard user sees it, naming the keys of the screen or
// menu in view ("PgUp/PgDn date  E enter  F1 help"), with a note such as "Printed to LPT1." at
// its right end. Layout is pure; Show and Hide draw row 50.
#pragma once

#include <string>
#include <vector>

#include "ui/screen.h"

namespace keybar {

struct Entry {
    std::string keys;  // "PgUp/PgDn", "E"
    std::string word;  // what they do: "date", "enter"
    friend bool operator==(const Entry&, const Entry&) = default;
};

// A run of text on the key bar, from `column` (1-based); `key` for the keys, shown in their
// own colour.
struct Piece {
    int column = 1;
    std::string text;
    bool key = false;
    friend bool operator==(const Piece&, const Piece&) = default;
};

inline constexpr int Width = 80;

// The entries from column 2, two columns apart, as many whole ones as fit before the note;
// the note ends one column short of the right edge. A note too long for the line is cut.
std::vector<Piece> Layout(const std::vector<Entry>& entries, const std::string& note);

// The key bar shown on row 50, its cells as they were kept in `under` to put back. Shown
// only over the status line: a screen that uses row 50 itself keeps it.
struct Shown {
    bool on = false;
    std::vector<std::uint8_t> under;  // row 50's characters and attributes
    std::vector<video::Role> underRoles;
    std::vector<std::uint8_t> drawn;  // the key bar as drawn, to tell whether it still stands
};
void Show(const std::vector<Entry>& entries, Shown& shown);
void Hide(Shown& shown);

// The menus' keys.
std::vector<Entry> MenuEntries(bool sideKeys);

}  // namespace keybar
