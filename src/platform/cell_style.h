// How a cell of video memory looks on a terminal: the colour pair and the attributes that
// show a DOS text attribute (background x 16 + text colour, + 128 for blinking text) in
// the colours the terminal has. Pure: the console back end sets up the pairs and draws.
#pragma once

#include <cstdint>

#include "platform/video.h"

namespace cellstyle {

enum class Palette {
    Mono,     // no colours: bold for bright text, reverse for light backgrounds, underline
              // for green ones
    Eight,    // eight colours: bright text shown bold
    Sixteen,  // the terminal's own sixteen
    Full256,  // the fixed xterm entries nearest the CGA colours
};

// The palette for a terminal with `colours` colours and `pairs` colour pairs.
Palette PaletteFor(bool hasColours, int colours, int pairs);

// Text colours the pairs are made for: 16, 8 for Eight, 0 for Mono.
int Foregrounds(Palette palette);

// The first pair used: 1 when the terminal has a pair to spare, so pair 0 keeps the
// terminal's default colours; otherwise 0, which must then be black on black.
int PairOffset(Palette palette, int pairs);

// The terminal's colour number for DOS colour `dos` (0..15; Eight uses the low three bits).
short TerminalColour(Palette palette, int dos);

// The pair made for text colour `fg` (0..Foregrounds-1) on background `bg` (0..7).
short PairNumber(Palette palette, int pairOffset, int fg, int bg);

struct Style {
    short pair = 0;  // 0 in Mono: the terminal's own colours
    bool bold = false;
    bool reverse = false;
    bool blink = false;
    bool underline = false;  // Mono only: a green background (buttons, a menu's highlight)
    friend bool operator==(const Style&, const Style&) = default;
};

// The look of a cell with `attribute`. Bit 7 is blinking text, never part of the background;
// on a terminal that cannot blink the text shows steady. Mono alone looks at the cell's role:
// every button reversed alike, whatever its colours; the focused one bold and not reversed;
// a key letter and a striped row underlined.
Style StyleOf(std::uint8_t attribute, Palette palette, int pairOffset, bool canBlink,
              video::Role role = video::Role::None);

}  // namespace cellstyle
