// Button bars: captioned rectangles that a screen waits on for a click.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/key_bar.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace buttons {

struct Button {
    std::string identifier;  // upper-cased, at most 10 characters
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    std::unique_ptr<Button> next;
};

// A key that presses a button of the bar (or gives an answer of the screen's own, such as a
// wheel notch). A typed letter matches in either case, and Alt with it too.
struct KeyBinding {
    keys::Key key;
    std::string identifier;  // upper-cased, as a click returns it
    bool altOnly = false;    // only Alt with the letter (or Escape, then the letter)
};

struct ButtonBar {
    std::unique_ptr<Button> firstButton;
    int defaultBackground = 2;
    int defaultTextColour = 0;
    screen::SavedScreen savedScreen;
    // The keyboard's way in. The focus (a button's number in the list, 0 for none) is shown
    // only once a key has moved it, in the focus look (bar_keys.h); the key letters and the
    // key bar only while the keyboard is in use. The cells they change are kept to put back.
    std::vector<KeyBinding> keys;
    std::string escapeIdentifier;  // what Escape presses; empty: see EscapeTarget
    std::string startFocus;        // the button the keys start on; empty: none
    int focus = 0;
    std::vector<std::uint8_t> unfocusedCells;  // character, attribute, role of each cell
    std::vector<keybar::Entry> keyBar;         // the screen's own keys, for the key bar
    bool lettersShown = false;
    std::vector<std::size_t> letterCells;  // the marked cells and their attributes
    std::vector<std::uint8_t> letterAttributes;
    keybar::Shown keyBarShown;
};

void InitButtonBar(ButtonBar& bar);
void AddButton(const std::string& identifier, int x, int y, int width, int height,
               const std::string& caption, int textColour, int background, ButtonBar& bar);
void AddHelpButton(ButtonBar& bar);
// Input made before the buttons were drawn was aimed at something else: a wait drops it as
// it begins, unless the screen already has (SkipEarlierInput, just after its change showed).
enum class EarlierInput { Skip, AlreadySkipped };
void SkipEarlierInput();
std::string WaitForClick(ButtonBar& bar, EarlierInput earlier = EarlierInput::Skip);
void FreeButtonBar(ButtonBar& bar);

// Keys of the screen: `key` presses the button `identifier` (AddAltKey: only with Alt, or
// Escape and then the letter); SetEscapeButton names what Escape presses.
void AddKey(keys::Key key, const std::string& identifier, ButtonBar& bar);
void AddAltKey(std::uint8_t letter, const std::string& identifier, ButtonBar& bar);
void SetEscapeButton(const std::string& identifier, ButtonBar& bar);
// The keys of a screen that steps through dates, pages or teams: Page Up and V press
// `previous`, Page Down and N `next` (a VT100 has no Page Up or Page Down). Returns their
// key bar entry, "PgUp/PgDn V/N" and `word`.
keybar::Entry AddSteppingKeys(const std::string& previous, const std::string& next,
                              const std::string& word, ButtonBar& bar);
// The button the focus starts on once the keyboard is in use (else the first key's move).
void SetStartFocus(const std::string& identifier, ButtonBar& bar);
// The screen's keys as the key bar names them; F1, Escape and Tab are added as the bar has
// them.
void SetKeyBar(std::vector<keybar::Entry> entries, ButtonBar& bar);
// The key bar's entries for the bar: its own, then F1, Escape and Tab.
std::vector<keybar::Entry> KeyBarEntries(const ButtonBar& bar);

// The button whose rectangle holds (column, row), the one added last winning; "" for none.
std::string HitTest(const ButtonBar& bar, int column, int row);

}  // namespace buttons
