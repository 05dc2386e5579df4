#include "platform/cell_style.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>

using cellstyle::Palette;

namespace {

// The pair count goes with the palette: it is the input to PairOffset and also the limit that the
// pair numbers must stay below.
struct Terminal {
    const char* what;
    Palette palette;
    int pairs;
};

// Terminals as curses finds them: 256 and 16 colours with room for a spare pair, 8 colours
// with exactly the 64 pairs needed, and none.
constexpr Terminal Terminals[] = {
    {"256 colours", Palette::Full256, 32767},
    {"16 colours", Palette::Sixteen, 256},
    {"8 colours", Palette::Eight, 64},
    {"mono", Palette::Mono, 0},
};

TEST(CellStyle, PalettesFollowTheColoursAndPairsATerminalHas) {
    EXPECT_EQ(cellstyle::PaletteFor(true, 256, 32767), Palette::Full256);
    // Sixteen foregrounds on eight backgrounds need 128 pairs, so 256 colours with only 64 pairs
    // fall back to the eight-colour palette. One pair fewer than 64 leaves no colour at all, as
    // the 63 below shows.
    EXPECT_EQ(cellstyle::PaletteFor(true, 256, 64), Palette::Eight);
    EXPECT_EQ(cellstyle::PaletteFor(true, 16, 256), Palette::Sixteen);
    EXPECT_EQ(cellstyle::PaletteFor(true, 8, 64), Palette::Eight);
    EXPECT_EQ(cellstyle::PaletteFor(true, 8, 63), Palette::Mono);
    EXPECT_EQ(cellstyle::PaletteFor(false, 256, 32767), Palette::Mono);
}

TEST(CellStyle, EveryAttributeHasItsOwnPairAndBlinkNeverReachesTheBackground) {
    for (const Terminal& t : Terminals) {
        SCOPED_TRACE(t.what);
        const int offset = cellstyle::PairOffset(t.palette, t.pairs);
        const int foregrounds = cellstyle::Foregrounds(t.palette);
        std::set<short> pairs;
        for (int bg = 0; bg < 8; ++bg) {
            for (int fg = 0; fg < foregrounds; ++fg) {
                const short pair = cellstyle::PairNumber(t.palette, offset, fg, bg);
                // The set refuses a number it already holds, so two colour combinations sharing a
                // pair show up here. The mono terminal has 0 pairs, so not even pair 0 would pass
                // the limit below.
                EXPECT_TRUE(pairs.insert(pair).second) << "pair " << pair << " made twice";
                EXPECT_LT(pair, t.pairs);
            }
        }
        for (int a = 0; a < 256; ++a) {
            SCOPED_TRACE(a);
            const auto attribute = static_cast<std::uint8_t>(a);
            // The low four bits are the foreground, the next three the background and the top bit
            // is blinking. 0x8D splits into foreground 13, background 0, blinking.
            const int fg = a & 15, bg = (a >> 4) & 7;
            const bool blinks = (a & 128) != 0;
            for (const bool canBlink : {true, false}) {
                const cellstyle::Style style =
                    cellstyle::StyleOf(attribute, t.palette, offset, canBlink);
                EXPECT_EQ(style.blink, blinks && canBlink);
                // Apart from blinking, a blinking cell looks exactly as its steady colour.
                cellstyle::Style steady = cellstyle::StyleOf(static_cast<std::uint8_t>(a & 127),
                                                             t.palette, offset, canBlink);
                // The blink flag is copied over so that the comparison below covers only the other
                // fields.
                steady.blink = style.blink;
                EXPECT_EQ(style, steady);
                if (t.palette == Palette::Full256 || t.palette == Palette::Sixteen) {
                    EXPECT_EQ(style.pair, cellstyle::PairNumber(t.palette, offset, fg, bg));
                    EXPECT_FALSE(style.bold || style.reverse);
                } else if (t.palette == Palette::Eight) {
                    // Eight colours have no bright foregrounds: colour 13 uses the pair of colour
                    // 5, and bold stands for the lost bright bit.
                    EXPECT_EQ(style.pair, cellstyle::PairNumber(t.palette, offset, fg & 7, bg));
                    EXPECT_EQ(style.bold, fg >= 8);
                } else {
                    EXPECT_EQ(style.pair, 0);
                }
            }
        }
    }
}

TEST(CellStyle, BackgroundsAreTheEightDarkColours) {
    // ANSI numbers: DOS 1 blue is ANSI 4, DOS 6 brown is ANSI 3; 256 colours use the fixed
    // xterm entries nearest the CGA colours.
    for (const Palette p : {Palette::Sixteen, Palette::Eight}) {
        for (int bg = 0; bg < 8; ++bg) EXPECT_LT(cellstyle::TerminalColour(p, bg), 8);
    }
    // DOS and ANSI swap the red and blue bits. 1 becomes 4, while 13 has both bits set and stays
    // 13; with eight colours it loses the bright bit and becomes 5.
    EXPECT_EQ(cellstyle::TerminalColour(Palette::Sixteen, 1), 4);
    EXPECT_EQ(cellstyle::TerminalColour(Palette::Sixteen, 13), 13);  // light magenta
    EXPECT_EQ(cellstyle::TerminalColour(Palette::Eight, 13), 5);
    // Black is entry 16, the first of the fixed colour cube, and not entry 0, since users can
    // redefine the first sixteen. 207 lies in the cube too, and 248 is on the grey ramp.
    EXPECT_EQ(cellstyle::TerminalColour(Palette::Full256, 0), 16);
    EXPECT_EQ(cellstyle::TerminalColour(Palette::Full256, 13), 207);
    EXPECT_EQ(cellstyle::TerminalColour(Palette::Full256, 7), 248);
}

TEST(CellStyle, BlinkingLightMagentaOnBlack) {
    struct Case {
        Palette palette;
        int pairs;
        bool canBlink;
        cellstyle::Style expected;
    };
    // The fields are pair, bold, reverse, blink and underline, the last left out here and so
    // false. Foreground 13 on black is pair 14 where a spare pair shifts the numbers by one, and
    // pair 5 where all 64 pairs are in use and nothing is shifted.
    const Case cases[] = {
        {Palette::Full256, 32767, true, {14, false, false, true}},
        {Palette::Sixteen, 256, true, {14, false, false, true}},
        {Palette::Eight, 64, true, {5, true, false, true}},
        {Palette::Mono, 0, true, {0, true, false, true}},
        {Palette::Sixteen, 256, false, {14, false, false, false}},
        {Palette::Mono, 0, false, {0, true, false, false}},
    };
    for (const Case& c : cases) {
        const int offset = cellstyle::PairOffset(c.palette, c.pairs);
        EXPECT_EQ(cellstyle::StyleOf(0x8D, c.palette, offset, c.canBlink), c.expected);
    }
}

TEST(CellStyle, WithoutColoursAMenusHighlightStandsApartFromItsItems) {
    // 0x70 is black on grey and 0x20 black on green. Without colours both turn into reverse video,
    // so the underline is the only thing that marks the highlight.
    const cellstyle::Style item = cellstyle::StyleOf(0x70, Palette::Mono, 0, true);
    const cellstyle::Style highlight = cellstyle::StyleOf(0x20, Palette::Mono, 0, true);
    EXPECT_EQ(item, (cellstyle::Style{0, false, true, false, false}));
    EXPECT_EQ(highlight, (cellstyle::Style{0, false, true, false, true}));
    // With colours the background tells them apart: no underline.
    EXPECT_FALSE(cellstyle::StyleOf(0x20, Palette::Eight, 0, true).underline);
}

}  // namespace

namespace {

// Without colours a button's look comes from its role, not its colours: every unfocused
// button alike, the focus apart from all of them, a key letter and a stripe underlined.
TEST(CellStyle, WithoutColoursTheRolesGiveOneLookToEachKindOfCell) {
    using video::Role;
    const cellstyle::Style button{0, false, true, false, false};
    // Green, white on red (HELP), light grey on red (Show Key), red on light grey (Print),
    // cyan, brown.
    for (const std::uint8_t a :
         std::initializer_list<std::uint8_t>{0x20, 0x4F, 0x47, 0x74, 0x30, 0x60}) {
        SCOPED_TRACE(a);
        EXPECT_EQ(cellstyle::StyleOf(a, Palette::Mono, 0, false, Role::Button), button);
        EXPECT_EQ(cellstyle::StyleOf(a, Palette::Mono, 0, false, Role::Letter),
                  (cellstyle::Style{0, false, true, false, true}));
        EXPECT_EQ(cellstyle::StyleOf(0x0E, Palette::Mono, 0, false, Role::Focus),
                  (cellstyle::Style{0, true, false, false, false}));
        EXPECT_EQ(cellstyle::StyleOf(0x0F, Palette::Mono, 0, false, Role::FocusLetter),
                  (cellstyle::Style{0, true, false, false, true}));
    }
    // A stripe keeps its look and is underlined: light grey on red shows plain otherwise.
    EXPECT_EQ(cellstyle::StyleOf(0x47, Palette::Mono, 0, false, Role::Stripe),
              (cellstyle::Style{0, false, false, false, true}));
    // With colours the roles change nothing.
    for (const Role role : {Role::Button, Role::Focus, Role::Letter, Role::Stripe})
        EXPECT_EQ(cellstyle::StyleOf(0x4F, Palette::Sixteen, 1, false, role),
                  cellstyle::StyleOf(0x4F, Palette::Sixteen, 1, false));
}

}  // namespace
