/*
 * Turns a DOS text attribute into the pair number and flags a terminal cell is drawn with.
 * PaletteFor picks the colour mode once, PairOffset then decides whether pair 0 is left alone, and
 * both results are passed to the other functions. The pairs are made by looping over PairNumber
 * and TerminalColour, and StyleOf later finds them through the same PairNumber, so both sides must
 * use the same palette and offset. Nothing here changes at run time: the colour tables are
 * compile-time constants.
 */
#include "platform/cell_style.h"

#include <array>
#include <cstddef>

namespace cellstyle {
namespace {

// DOS colour numbers (1 blue, 4 red) to ANSI ones (1 red, 4 blue), for the low three bits.
constexpr std::array<short, 8> DosToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

// The CGA colours as red, green, blue.
constexpr std::array<std::uint32_t, 16> CgaRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Entry i of the xterm 256-colour palette for i >= 16: a 6x6x6 cube, then 24 greys. These
// entries are fixed, unlike 0..15, which colour themes change.
constexpr std::uint32_t XtermRgb(int i) {
    if (i >= 232) {
        const auto g = static_cast<std::uint32_t>(8 + 10 * (i - 232));
        return g << 16 | g << 8 | g;
    }
    constexpr std::array<std::uint32_t, 6> level = {0, 95, 135, 175, 215, 255};
    // Red, green and blue are the base-6 digits of c. For i = 130, c = 114 gives digits 3, 1, 0,
    // so 175, 95, 0.
    const int c = i - 16;
    return level[static_cast<std::size_t>(c / 36)] << 16 |
           level[static_cast<std::size_t>(c / 6 % 6)] << 8 | level[static_cast<std::size_t>(c % 6)];
}

constexpr int Distance(std::uint32_t a, std::uint32_t b) {
    int sum = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        // Cast before subtracting, so a darker channel gives a negative difference instead of
        // wrapping round.
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        sum += d * d;
    }
    return sum;
}

constexpr short NearestXterm(std::uint32_t rgb) {
    int best = 16;
    for (int i = 17; i < 256; ++i) {
        // Strictly less, so the lowest index wins a tie.
        if (Distance(XtermRgb(i), rgb) < Distance(XtermRgb(best), rgb)) best = i;
    }
    return static_cast<short>(best);
}

constexpr std::array<short, 16> CgaTo256 = [] {
    std::array<short, 16> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = NearestXterm(CgaRgb[i]);
    return out;
}();
// These stop the build if a change to the tables or the distance moves a colour. Brown (170, 85,
// 0) must land on 130 (175, 95, 0), at distance 25 + 100 = 125.
static_assert(CgaTo256[0] == 16 && CgaTo256[1] == 19 && CgaTo256[4] == 124);
static_assert(CgaTo256[6] == 130 && CgaTo256[7] == 248 && CgaTo256[8] == 240);
static_assert(CgaTo256[9] == 63 && CgaTo256[14] == 227 && CgaTo256[15] == 231);

// Perceived brightness of a DOS colour's low three bits, for terminals without colour.
int Brightness(int dos) {
    constexpr std::array<int, 8> order = {0, 1, 4, 3, 2, 5, 6, 7};
    return order[static_cast<std::size_t>(dos & 7)];
}

}  // namespace

Palette PaletteFor(bool hasColours, int colours, int pairs) {
    if (!hasColours) return Palette::Mono;
    // The pair limits are 8 backgrounds times the text colours: 128 for 16, 64 for 8. With 256
    // colours but only 64 pairs the result is Eight.
    if (colours >= 256 && pairs >= 128) return Palette::Full256;
    if (colours >= 16 && pairs >= 128) return Palette::Sixteen;
    if (colours >= 8 && pairs >= 64) return Palette::Eight;
    return Palette::Mono;
}

int Foregrounds(Palette palette) {
    switch (palette) {
        case Palette::Mono:
            return 0;
        case Palette::Eight:
            return 8;
        case Palette::Sixteen:
        case Palette::Full256:
            break;
    }
    return 16;
}

int PairOffset(Palette palette, int pairs) {
    // Strictly more, since the shift needs one extra pair: Sixteen with exactly 128 pairs gives 0,
    // with 256 gives 1.
    return palette != Palette::Mono && pairs > 8 * Foregrounds(palette) ? 1 : 0;
}

short TerminalColour(Palette palette, int dos) {
    if (palette == Palette::Full256) return CgaTo256[static_cast<std::size_t>(dos & 15)];
    const short ansi = DosToAnsi[static_cast<std::size_t>(dos & 7)];
    // DOS 12 becomes 1 + 8 = 9 in Sixteen; in Eight it is 1, the same as DOS 4, and StyleOf adds
    // bold to tell them apart.
    return palette == Palette::Sixteen && dos >= 8 ? static_cast<short>(ansi + 8) : ansi;
}

short PairNumber(Palette palette, int pairOffset, int fg, int bg) {
    // Text colour 14 on background 1 with offset 1 is 16 + 14 + 1 = 31 in Sixteen.
    return static_cast<short>(bg * Foregrounds(palette) + fg + pairOffset);
}

Style StyleOf(std::uint8_t attribute, Palette palette, int pairOffset, bool canBlink,
              video::Role role) {
    const int fg = attribute & 15;
    const int bg = (attribute >> 4) & 7;
    Style style;
    style.blink = (attribute & 128) != 0 && canBlink;
    switch (palette) {
        case Palette::Full256:
        case Palette::Sixteen:
            style.pair = PairNumber(palette, pairOffset, fg, bg);
            break;
        case Palette::Eight:
            style.pair = PairNumber(palette, pairOffset, fg & 7, bg);
            style.bold = fg >= 8;
            break;
        case Palette::Mono:
            style.bold = fg >= 8;
            // The bright bit plays no part, and equal brightness is not reversed.
            style.reverse = Brightness(bg) > Brightness(fg);
            // Green and light grey both show reversed: without the underline a menu's
            // highlighted item (green) would look like the others (light grey).
            style.underline = (bg & 7) == 2;
            switch (role) {
                case video::Role::None:
                    break;
                case video::Role::Button:
                case video::Role::Letter:
                    // Replaces what the attribute gave, keeping only blink; the values follow the
                    // field order of Style.
                    style = Style{0, false, true, style.blink, role == video::Role::Letter};
                    break;
                case video::Role::Focus:
                case video::Role::FocusLetter:
                    style = Style{0, true, false, style.blink, role == video::Role::FocusLetter};
                    break;
                case video::Role::Stripe:
                    style.underline = true;
                    break;
            }
            break;
    }
    return style;
}

}  // namespace cellstyle
