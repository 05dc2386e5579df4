// What a key does on a button bar: move the keyboard focus from button to button, or press a
// button. Pure: the bar's buttons and bindings in, an action out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/button_bar.h"
#include "ui/keys.h"

namespace buttons {

enum class Direction : std::uint8_t { Up, Down, Left, Right };

// The button Tab moves to from button `focus` (0: none yet), the buttons taken in reading
// order on the screen (by top row, then left column); backwards for Shift-Tab. Both wrap.
int NextInTabOrder(const ButtonBar& bar, int focus, bool backwards);
// The nearest button whose rectangle lies wholly on that side of button `focus`; `focus`
// itself when there is none. From no focus, the first button in reading order.
int Neighbour(const ButtonBar& bar, int focus, Direction direction);
// What Escape presses: the screen's choice, else its "Return to Main Menu" button, else the
// only button of a bar of one; empty when Escape presses nothing.
std::string EscapeTarget(const ButtonBar& bar);

struct KeyAction {
    enum class Kind : std::uint8_t {
        None,       // the key means nothing here
        Focus,      // move the focus to button `focus`
        Press,      // the answer `identifier`, as if that button were clicked
        AltPrefix,  // Escape with nothing to press: the next letter counts as Alt with it
    };
    Kind kind = Kind::None;
    int focus = 0;
    std::string identifier;
    friend bool operator==(const KeyAction&, const KeyAction&) = default;
};

// `focus` is the focused button's number (0: none); `altPrefix` is set when the key before
// was an Escape that pressed nothing.
KeyAction KeyOnBar(const ButtonBar& bar, int focus, keys::Key key, bool altPrefix);

// The letter a button's caption marks once the keyboard is in use: that of the bar's first
// key for the button that has a letter (Alt with it included); 0 for none.
std::uint8_t ButtonLetter(const ButtonBar& bar, const std::string& identifier);

// Where `letter` stands among a button's rows of text: the first cell where a word starts
// with it (either case), else the first cell holding it; row -1 when none does.
struct TextCell {
    int row = -1;
    int column = -1;
    friend bool operator==(const TextCell&, const TextCell&) = default;
};
TextCell LetterCell(const std::vector<std::string>& rows, std::uint8_t letter);

// A marked letter keeps its button's background in a text colour the caption does not have.
std::uint8_t MarkAttribute(std::uint8_t attribute);
// The focus, on every screen: yellow on black, a pair no button has, and brackets round the
// caption; its marked letter in white.
inline constexpr std::uint8_t FocusAttribute = 0x0E;
inline constexpr std::uint8_t FocusLetterAttribute = 0x0F;

}  // namespace buttons
