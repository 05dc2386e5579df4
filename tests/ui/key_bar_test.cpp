// The key bar: its layout on row 50, the entries a bar adds, and its drawing only over the
// status line.
#include "ui/key_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/video.h"
#include "support/program.h"
#include "ui/button_bar.h"
#include "ui/keys.h"

using namespace testsupport;

namespace {

using keybar::Entry;
using keybar::Piece;

TEST(KeyBar, LaysOutWholeEntriesBesideTheNote) {
    const std::vector<Entry> three = {{"PgUp/PgDn", "date"}, {"E", "enter"}, {"F1", "help"}};
    struct Case {
        const char* label;
        std::vector<Entry> entries;
        std::string note;
        // Each piece has its starting column, its text, and whether it is the key itself, which is
        // drawn in another colour than its meaning.
        std::vector<Piece> expected;
    };
    // At 70 letters the word fits only just: after "E" it covers columns 4..73.
    const std::string longWord(70, 'x');
    // A key and its meaning are one column apart and entries two: "PgUp/PgDn" covers 2..10, "date"
    // 12..15, and the next key starts at 18. The 16 letters of the note start at 79 - 16 + 1 = 64.
    // After the long word F1 would fit at 76, but "help" would run from 79 to 82, so the entry is
    // dropped whole. A note alone has columns 2..79, 78 letters.
    const Case cases[] = {
        {"entries two columns apart from column 2",
         three,
         "",
         {{2, "PgUp/PgDn", true},
          {12, "date", false},
          {18, "E", true},
          {20, "enter", false},
          {27, "F1", true},
          {30, "help", false}}},
        {"the note ends at column 79",
         {{"E", "enter"}},
         "Printed to LPT1.",
         {{2, "E", true}, {4, "enter", false}, {64, "Printed to LPT1.", false}}},
        {"an entry that would reach the note is left out",
         {{"E", "enter"}, {"X", longWord}},
         "Printed to LPT1.",
         {{2, "E", true}, {4, "enter", false}, {64, "Printed to LPT1.", false}}},
        {"an entry past column 79 is left out",
         {{"E", longWord}, {"F1", "help"}},
         "",
         {{2, "E", true}, {4, longWord, false}}},
        {"a note too long for the line is cut",
         {},
         std::string(90, 'n'),
         {{2, std::string(78, 'n'), false}}},
        {"nothing at all", {}, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(keybar::Layout(c.entries, c.note), c.expected);
    }
}

// ResetScreen draws the status line on row 50. The key bar is shown only over that line, so it has
// to be there before a test calls Show.
class KeyBarOnScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        FreshProcess();
        screen::ResetScreen();
    }
};

TEST_F(KeyBarOnScreen, ShowsOverTheStatusLineAndPutsItBack) {
    const video::Memory before = video::Screen();
    keybar::Shown shown;
    // The note is not an argument of Show; it is set beforehand and appears at the right of the
    // same line.
    keys::SetNote("Printed to LPT1.");
    keybar::Show({{"E", "enter"}}, shown);
    EXPECT_EQ(RowText(50).substr(0, 9), " E enter ");
    // substr counts from 0 and columns from 1, so index 63 is column 64, where the note starts.
    // The blank at the end is column 80.
    EXPECT_EQ(RowText(50).substr(63, 17), "Printed to LPT1. ");
    EXPECT_EQ(video::AttributeAt(2, 50), 0x74);  // the key in red on light grey
    EXPECT_EQ(video::AttributeAt(4, 50), 0x70);
    keybar::Hide(shown);
    EXPECT_EQ(video::Screen(), before);
}

TEST_F(KeyBarOnScreen, LeavesARow50ThatAScreenUses) {
    video::PutText(1, 50, "a table's last row");
    const video::Memory before = video::Screen();
    keybar::Shown shown;
    keybar::Show({{"E", "enter"}}, shown);
    // Show reports through `on` that it drew nothing, as row 50 no longer holds the status line.
    EXPECT_FALSE(shown.on);
    EXPECT_EQ(video::Screen(), before);
}

TEST_F(KeyBarOnScreen, WhatAScreenDrawsOverTheKeyBarStaysAndTheRestIsPutBack) {
    const video::Memory before = video::Screen();
    const std::string row = "a table's last row, drawn since";
    for (const bool showAgain : {true, false}) {
        SCOPED_TRACE(showAgain ? "shown again" : "hidden");
        // The second pass needs the status line back, since the first leaves the table's text on
        // row 50.
        video::Screen() = before;
        keybar::Shown shown;
        keybar::Show({{"E", "enter"}}, shown);
        video::PutText(1, 50, row);
        if (showAgain) keybar::Show({{"E", "enter"}}, shown);  // not over the screen's row
        keybar::Hide(shown);
        const video::Memory after = video::Screen();
        video::Screen() = before;
        // The text is 31 letters long, so columns 1..31 must stay as the screen drew them, and
        // from column 32 on the status line must be back.
        video::PutText(1, 50, row);  // the status line with the screen's text over it
        EXPECT_EQ(after, video::Screen());
    }
}

TEST_F(KeyBarOnScreen, ABarAddsF1EscapeAndTabAsItHasThem) {
    buttons::ButtonBar bar;
    buttons::InitButtonBar(bar);
    buttons::AddButton("continue", 36, 32, -1, 3, "Continue", -1, -1, bar);
    // A single button takes Enter without a focus, so that is the one key named.
    EXPECT_EQ(buttons::KeyBarEntries(bar), (std::vector<Entry>{{"Enter", "continue"}}));
    buttons::AddButton("mainmenu", 60, 40, -1, 6, "Return to~Main Menu", -1, 3, bar);
    buttons::AddHelpButton(bar);
    // The screen's own entries come first and the bar's follow. With three buttons Enter is no
    // longer named and Tab is; F1 appears with the HELP button, and Esc as "back" with MAINMENU.
    buttons::SetKeyBar({{"E", "enter"}}, bar);
    EXPECT_EQ(
        buttons::KeyBarEntries(bar),
        (std::vector<Entry>{{"E", "enter"}, {"F1", "help"}, {"Esc", "back"}, {"Tab", "move"}}));
    buttons::FreeButtonBar(bar);
}

}  // namespace
