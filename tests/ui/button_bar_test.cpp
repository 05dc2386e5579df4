// Button bars: sizing and drawing, the hit test, the wait for a click and the release.
#include "ui/button_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/video.h"
#include "support/program.h"
#include "support/video_memory.h"
#include "ui/bar_keys.h"
#include "ui/mouse.h"

namespace {

using testsupport::Cells;

// Each test starts on a cleared 50-row screen with an empty bar. Cells that no button has touched
// hold attribute 0x17, which the tests look for around the buttons.
class ButtonBar : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        video::ResetForTests();
        mouse::MousePresent();
        mouse::SetMouseRows(50);
        // Background 1 and text colour 7 make 0x17. They are set before ClrScr because clearing
        // fills the screen with the current attribute.
        video::TextBackground(1);
        video::TextColor(7);
        video::ClrScr();
        buttons::InitButtonBar(bar);
    }
    void TearDown() override {
        // Some tests free the bar themselves. Freeing leaves savedScreen.cells null, so this check
        // prevents a second release.
        if (bar.savedScreen.cells) buttons::FreeButtonBar(bar);
    }
    buttons::ButtonBar bar;
};

// Both corners belong to the rectangle, and columns and rows count from 1. It stops at the first
// cell that differs.
bool SameAttribute(int left, int top, int right, int bottom, std::uint8_t attribute) {
    for (int row = top; row <= bottom; ++row)
        for (int c = left; c <= right; ++c)
            if (video::AttributeAt(c, row) != attribute) return false;
    return true;
}

void AddExitButton(buttons::ButtonBar& bar) {
    buttons::AddButton("exitprog", 67, 10, -1, 6, "Exit~Pitchkeeper", -1, -1, bar);
}

TEST_F(ButtonBar, TheExitButtonIsSizedToItsCaptionAndCentresIt) {
    AddExitButton(bar);
    const buttons::Button& b = *bar.firstButton;
    EXPECT_EQ(b.identifier, "EXITPROG");
    EXPECT_EQ(b.left, 67);
    // "Pitchkeeper" has 11 letters and gets a blank on each side, which makes 13 columns: 67..79.
    // The height of 6 is given, so the rows are 10..15.
    EXPECT_EQ(b.right, 79);
    EXPECT_EQ(b.top, 10);
    EXPECT_EQ(b.bottom, 15);
    // "Exit" leaves 9 of the 13 columns over: 4 go to the left and 5 to the right. The two caption
    // lines leave 4 of the 6 rows over, 2 above and 2 below, which puts them on rows 12 and 13.
    EXPECT_EQ(Cells(12, 67, 79), "    Exit     ");
    EXPECT_EQ(Cells(13, 67, 79), " Pitchkeeper ");
    for (int row : {10, 11, 14, 15}) EXPECT_EQ(Cells(row, 67, 79), std::string(13, ' '));
    EXPECT_TRUE(SameAttribute(67, 10, 79, 15, 0x20));  // black on green
    EXPECT_TRUE(SameAttribute(66, 10, 66, 15, 0x17));  // nothing drawn beside it
    EXPECT_TRUE(SameAttribute(80, 10, 80, 15, 0x17));
    EXPECT_TRUE(SameAttribute(67, 9, 79, 9, 0x17));
    EXPECT_TRUE(SameAttribute(67, 16, 79, 16, 0x17));
}

TEST_F(ButtonBar, TheHelpButtonIsWhiteOnRedAtTheRight) {
    buttons::AddHelpButton(bar);
    EXPECT_EQ(bar.firstButton->identifier, "HELP");
    // The caller gives no place or size for this button: it takes columns 74..79 and rows 3..5,
    // with its caption on the middle row.
    EXPECT_EQ(Cells(3, 74, 79), "      ");
    EXPECT_EQ(Cells(4, 74, 79), " HELP ");
    EXPECT_EQ(Cells(5, 74, 79), "      ");
    EXPECT_TRUE(SameAttribute(74, 3, 79, 5, 0x4F));
}

TEST_F(ButtonBar, CaptionLinesAreCentredAsOneBlock) {
    struct Case {
        const char* caption;
        // -1 sizes the button to its caption: the longest line plus a blank on each side, and one
        // row for each line.
        int width, height;
        std::vector<std::string> rows;  // the button's cells, row by row from (10, 10)
    };
    // Rows are shared out before columns. "A~BB" in 5 rows has 3 to spare, 1 above and 2 below; in
    // its 4 columns "A" has 3 to spare, 1 to the left and 2 to the right. An empty line inside or
    // at the start of a caption keeps its row.
    const Case cases[] = {
        {"OK", -1, -1, {" OK "}},
        {"OK", -1, 3, {"    ", " OK ", "    "}},
        {"OK", 5, 1, {" OK  "}},  // an odd surplus goes to the right
        {"OK", 6, 1, {"  OK  "}},
        {"A~BB", -1, 5, {"    ", " A  ", " BB ", "    ", "    "}},  // the odd spare row below
        {"A~BB", -1, 4, {"    ", " A  ", " BB ", "    "}},
        {"Go~", -1, -1, {" Go "}},  // a closing "~" starts no line
        {"~Go", -1, -1, {"    ", " Go "}},
        {"a~~b", -1, -1, {" a ", "   ", " b "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        video::ClrScr();
        // A bar of its own for each case makes firstButton the button under test. It is set up
        // after ClrScr and freed at the end of the pass.
        buttons::ButtonBar local;
        buttons::InitButtonBar(local);
        buttons::AddButton("b", 10, 10, c.width, c.height, c.caption, 14, 5, local);
        const buttons::Button& b = *local.firstButton;
        // The expected size comes from the table itself, so the rows of one case must all have the
        // same length.
        const int width = static_cast<int>(c.rows.front().size());
        EXPECT_EQ(b.right, 10 + width - 1);
        EXPECT_EQ(b.bottom, 10 + static_cast<int>(c.rows.size()) - 1);
        for (std::size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(Cells(10 + static_cast<int>(i), 10, 10 + width - 1), c.rows[i]) << i;
        // Text colour 14 on background 5 gives 0x5E.
        EXPECT_TRUE(SameAttribute(10, 10, b.right, b.bottom, 0x5E));
        EXPECT_EQ(video::AttributeAt(b.right + 1, 10), 0x17);
        EXPECT_EQ(video::AttributeAt(10, b.bottom + 1), 0x17);
        buttons::FreeButtonBar(local);
    }
}

TEST_F(ButtonBar, AnEmptyCaptionMakesAButtonThatCannotBeHit) {
    const video::Memory before = video::Screen();
    // With no caption and both sizes automatic there is nothing to draw or hit. An empty caption
    // with a given width and height does make a button that can be hit, as the overlap tests below
    // use.
    buttons::AddButton("empty", 10, 10, -1, -1, "", -1, -1, bar);
    EXPECT_TRUE(video::Screen() == before);
    EXPECT_EQ(buttons::HitTest(bar, 10, 10), "");
}

TEST_F(ButtonBar, IdentifiersAreUpperCasedAndCutToTen) {
    // This identifier has 12 letters, so the last two are dropped. Code that compares an answer
    // must use the cut form, "TEAMFIXTUR".
    buttons::AddButton("teamfixtures", 1, 1, -1, -1, "x", -1, -1, bar);
    buttons::AddButton("MainMenu", 1, 3, -1, -1, "x", -1, -1, bar);
    EXPECT_EQ(bar.firstButton->identifier, "TEAMFIXTUR");
    // The list keeps the order in which the buttons were added.
    EXPECT_EQ(bar.firstButton->next->identifier, "MAINMENU");
}

TEST_F(ButtonBar, HitTestTakesTheLastButtonHoldingTheCell) {
    AddExitButton(bar);                                          // 67..79 x 10..15
    // The two buttons share columns 67..69 on rows 14..15. There the later one wins, so (69,15) is
    // OVER, while (70,15), one column on, is still EXITPROG.
    buttons::AddButton("over", 60, 14, 10, 4, "", -1, -1, bar);  // 60..69 x 14..17
    struct Case {
        int column, row;
        const char* expected;
    };
    const Case cases[] = {
        {67, 10, "EXITPROG"}, {79, 10, "EXITPROG"}, {79, 15, "EXITPROG"}, {70, 15, "EXITPROG"},
        {66, 10, ""},         {80, 12, ""},         {70, 9, ""},          {70, 16, ""},
        {67, 14, "OVER"},     {69, 15, "OVER"},     {60, 17, "OVER"},     {59, 17, ""},
        {0, 0, ""},           {81, 12, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row));
        EXPECT_EQ(buttons::HitTest(bar, c.column, c.row), c.expected);
    }
}

TEST_F(ButtonBar, AClickIsTestedWhereTheButtonIsReleased) {
    buttons::AddButton("left", 10, 10, 5, 3, "L", -1, -1, bar);
    buttons::AddButton("right", 20, 10, 5, 3, "R", -1, -1, bar);
    struct Case {
        const char* label;
        // Each report holds the column, the row, and whether the left and the right button are
        // down.
        std::vector<console::MouseReport> script;
        const char* expected;
    };
    // The place of the press doesn't matter, and reports with no press before them choose nothing.
    // The click ends only when both buttons are up: in the last case the left one is let go at
    // (11,11) while the right is still down, so the answer comes from (21,11). A release outside
    // every button lets the wait go on.
    const Case cases[] = {
        {"click", {{11, 11, true, false}, {11, 11, false, false}}, "LEFT"},
        {"right button", {{21, 11, false, true}, {21, 11, false, false}}, "RIGHT"},
        {"both buttons", {{21, 11, true, true}, {21, 11, false, false}}, "RIGHT"},
        {"press on one, release on the other",
         {{11, 11, true, false}, {21, 11, false, false}},
         "RIGHT"},
        {"dragged while held",
         {{11, 11, true, false}, {40, 40, true, false}, {22, 12, false, false}},
         "RIGHT"},
        {"press outside, release on a button",
         {{40, 40, true, false}, {11, 11, false, false}},
         "LEFT"},
        {"release outside, then a click",
         {{11, 11, true, false},
          {40, 40, false, false},
          {21, 11, true, false},
          {21, 11, false, false}},
         "RIGHT"},
        {"moves without a press",
         {{11, 11, false, false},
          {21, 11, false, false},
          {12, 12, true, false},
          {12, 12, false, false}},
         "LEFT"},
        {"release with the other button still down",
         {{11, 11, true, false},
          {11, 11, true, true},
          {11, 11, false, true},
          {21, 11, false, false}},
         "RIGHT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Every case gets an empty script and the mouse set up as in SetUp. The bar and its two
        // buttons are kept from case to case.
        headless::Reset();
        mouse::MousePresent();
        mouse::SetMouseRows(50);
        for (const console::MouseReport& r : c.script) headless::QueueMouse(r);
        EXPECT_EQ(buttons::WaitForClick(bar), c.expected);
        // The wait must hide the pointer again before it returns, and must have read the whole
        // script; a report left over would mean that it answered too early.
        EXPECT_EQ(mousedrv::ShowCount(), 0);
        EXPECT_EQ(headless::PendingEvents(), 0);
    }
}

TEST_F(ButtonBar, AClickMadeBeforeTheWaitIsNotReplayed) {
    // Reports that came while nobody read the mouse (the user clicked while the previous
    // screen was busy): a polled driver never saw them, so they choose nothing here.
    buttons::AddButton("left", 10, 10, 5, 3, "L", -1, -1, bar);
    buttons::AddButton("right", 20, 10, 5, 3, "R", -1, -1, bar);
    struct Case {
        const char* label;
        std::vector<console::MouseReport> arrived;
    };
    const Case cases[] = {
        {"a whole click", {{11, 11, true, false}, {11, 11, false, false}}},
        {"a press still held", {{11, 11, true, false}}},
        {"a right click and a move", {{11, 11, false, true}, {11, 11, false, false}, {5, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        headless::Reset();
        mouse::MousePresent();
        mouse::SetMouseRows(50);
        // ArriveMouse puts the reports there before the wait begins, while QueueMouse and
        // QueueClick below supply what happens during it.
        for (const console::MouseReport& r : c.arrived) headless::ArriveMouse(r);
        // This release is over LEFT. If the press that arrived earlier still counted, the answer
        // would be LEFT and not RIGHT.
        headless::QueueMouse({11, 11, false, false});  // a held press let go: no click
        headless::QueueClick(21, 11);
        EXPECT_EQ(buttons::WaitForClick(bar), "RIGHT");
        EXPECT_EQ(headless::PendingEvents(), 0);
    }
}

TEST_F(ButtonBar, OverlappingButtonsGiveTheOneAddedLater) {
    // Columns 10..19 and rows 10..14; the next button covers 15..24 and 12..16. So (16,13) lies in
    // both and (12,13) only in this one.
    buttons::AddButton("under", 10, 10, 10, 5, "", -1, -1, bar);
    buttons::AddButton("above", 15, 12, 10, 5, "", -1, -1, bar);
    headless::QueueClick(16, 13);
    EXPECT_EQ(buttons::WaitForClick(bar), "ABOVE");
    headless::QueueClick(12, 13);
    EXPECT_EQ(buttons::WaitForClick(bar), "UNDER");
}

TEST_F(ButtonBar, ThePointerIsShownExactlyWhileWaiting) {
    AddExitButton(bar);
    EXPECT_EQ(mousedrv::ShowCount(), 0);
    headless::QueueClick(40, 40);  // outside every button: the wait goes on
    // ScriptExhausted is thrown when the wait wants another event and none is queued. Here it
    // proves that the click outside did not end the wait.
    EXPECT_THROW(buttons::WaitForClick(bar), headless::ScriptExhausted);
    EXPECT_EQ(mousedrv::ShowCount(), 1);  // cut off while waiting
    // The exception left the pointer shown with a count of 1. Hiding it brings the count back to
    // 0, so that the next wait starts level and can end at 0.
    mouse::HideMouse();
    headless::QueueClick(70, 12);
    EXPECT_EQ(buttons::WaitForClick(bar), "EXITPROG");
    EXPECT_EQ(mousedrv::ShowCount(), 0);
}

TEST_F(ButtonBar, KeysThatMeanNothingAreReadAndTheClickStillCounts) {
    // The bar reads the keyboard while it waits; a key it has no use for is dropped, so it
    // cannot reach a box opened afterwards.
    AddExitButton(bar);
    buttons::AddHelpButton(bar);
    headless::QueueKeys("5");
    headless::QueueClick(70, 12);
    EXPECT_EQ(buttons::WaitForClick(bar), "EXITPROG");
    // The "5" must have been taken out of the keyboard queue and not merely passed over.
    EXPECT_FALSE(keyboard::KeyPressed());
}

TEST_F(ButtonBar, KeysTypedBeforeTheWaitAreNotActedOn) {
    buttons::AddButton("continue", 36, 32, -1, 3, "Continue", -1, -1, bar);
    // The key is there before the wait begins. On a bar of one button Enter would press CONTINUE
    // at once, so the exception below shows that it was dropped.
    headless::ArriveKeys("\r");
    headless::QueueClick(1, 1);  // outside: the wait goes on
    EXPECT_THROW(buttons::WaitForClick(bar), headless::ScriptExhausted);
}

TEST_F(ButtonBar, TheFocusShowsOnlyOnceAKeyMovesItAndEnterPressesIt) {
    const video::Memory before = video::Screen();
    AddExitButton(bar);
    buttons::AddHelpButton(bar);
    headless::QueueClick(1, 1);
    headless::QueueKeys("\t");  // first in reading order: HELP (row 3) before Exit (row 10)
    headless::QueueKeys("\t");
    EXPECT_THROW(buttons::WaitForClick(bar), headless::ScriptExhausted);
    // The first Tab went to HELP, button 2, and the second to Exit, button 1. The focus is kept in
    // the bar, so it outlives the interrupted wait and the Enter queued below presses Exit.
    EXPECT_EQ(bar.focus, 1);
    // Exit in the focus look: yellow on black, its caption in brackets; HELP back to white on
    // red.
    EXPECT_TRUE(SameAttribute(67, 10, 79, 15, buttons::FocusAttribute));
    EXPECT_TRUE(SameAttribute(74, 3, 79, 5, 0x4F));
    // The brackets take the blank columns at the two edges, 67 and 79, so the caption itself does
    // not move.
    EXPECT_EQ(Cells(12, 67, 79), "[   Exit    ]");
    EXPECT_EQ(Cells(13, 67, 79), "[Pitchkeeper]");
    EXPECT_EQ(video::RoleAt(67, 10), video::Role::Focus);
    EXPECT_EQ(video::RoleAt(74, 3), video::Role::Button);
    headless::QueueKeys("\r");
    EXPECT_EQ(buttons::WaitForClick(bar), "EXITPROG");
    // The key is sent as two bytes, a zero and then its scan code. The length is given because a
    // string built from the literal alone would end at the zero.
    headless::QueueKeysTogether(std::string("\0\x48", 2));  // Up: to HELP
    headless::QueueKeys(" ");
    EXPECT_EQ(buttons::WaitForClick(bar), "HELP");
    EXPECT_TRUE(SameAttribute(74, 3, 79, 5, buttons::FocusAttribute));
    EXPECT_EQ(Cells(4, 74, 79), "[HELP]");
    EXPECT_EQ(Cells(12, 67, 79), "    Exit     ");
    // `before` was taken ahead of the first button, so freeing must remove the buttons and the
    // focus look together. TearDown then finds the bar already freed.
    buttons::FreeButtonBar(bar);
    EXPECT_EQ(video::Screen(), before);
}

TEST_F(ButtonBar, AMouseUserSeesNoFocus) {
    AddExitButton(bar);
    buttons::AddHelpButton(bar);
    headless::QueueClick(75, 4);
    EXPECT_EQ(buttons::WaitForClick(bar), "HELP");
    // A press by mouse leaves the focus at 0, so both buttons keep their ordinary colours.
    EXPECT_EQ(bar.focus, 0);
    EXPECT_TRUE(SameAttribute(67, 10, 79, 15, 0x20));
    EXPECT_TRUE(SameAttribute(74, 3, 79, 5, 0x4F));
}

TEST_F(ButtonBar, FreeingTheBarPutsBackEveryByteAndKeepsTheTextState) {
    // The bar from SetUp holds a copy of the cleared screen. It is freed first so that the
    // InitButtonBar below saves the filled memory instead; a freed bar may be initialised again.
    buttons::FreeButtonBar(bar);
    // A screen full of varied bytes shows up a cell that is not put back, which a blank one could
    // hide.
    testsupport::FillVideoMemory(13, 1);
    const video::Memory before = video::Screen();
    // The window, colour and cursor are set to something unlike the defaults, so that drawing a
    // button which changed the window or colour and left it so would be noticed.
    video::Window(5, 5, 60, 40);
    video::SetTextAttr(0x1E);
    video::GotoXY(3, 3);
    const screen::TextState state = screen::SaveTextState();

    buttons::InitButtonBar(bar);
    AddExitButton(bar);
    buttons::AddHelpButton(bar);
    EXPECT_EQ(screen::SaveTextState().attribute, state.attribute);
    EXPECT_EQ(screen::SaveTextState().windowTopLeft, state.windowTopLeft);
    EXPECT_EQ(screen::SaveTextState().windowBottomRight, state.windowBottomRight);
    video::Write("content drawn by the screen");
    headless::QueueClick(75, 4);
    EXPECT_EQ(buttons::WaitForClick(bar), "HELP");

    // A dialog's bar over this one gives back the outer screen with its buttons.
    const video::Memory withButtons = video::Screen();
    // Bars nest: each puts back the screen as it was at its own InitButtonBar. The inner one must
    // therefore be freed first, or the outer screen would come back over the wrong contents.
    buttons::ButtonBar dialog;
    buttons::InitButtonBar(dialog);
    buttons::AddButton("continue", 30, 30, -1, -1, "Continue", -1, -1, dialog);
    buttons::FreeButtonBar(dialog);
    EXPECT_TRUE(video::Screen() == withButtons);

    buttons::FreeButtonBar(bar);
    EXPECT_TRUE(video::Screen() == before);
    EXPECT_EQ(bar.firstButton, nullptr);
    // TearDown relies on this null to know that the bar is already freed.
    EXPECT_EQ(bar.savedScreen.cells, nullptr);
    EXPECT_EQ(screen::SaveTextState().attribute, state.attribute);
    EXPECT_EQ(screen::SaveTextState().windowTopLeft, state.windowTopLeft);
    EXPECT_EQ(screen::SaveTextState().windowBottomRight, state.windowBottomRight);
}

// Left to our choice: a button that does not fit is clipped at the screen's edges.
TEST_F(ButtonBar, AButtonPastTheScreenEdgeIsClippedAndDrawsNothingElse) {
    // A button that fits serves as the model: 11 letters and 2 blanks from column 60 end at 72.
    // Its first 6 columns are what must show of the one at 75, where only columns 75..80 are on
    // the screen.
    buttons::AddButton("fits", 60, 20, -1, 3, "Overflowing", 15, 4, bar);  // 60..72
    const std::string fitting[] = {Cells(20, 60, 65), Cells(21, 60, 65), Cells(22, 60, 65)};
    // Wipes the model off the screen, but the bar still lists it, so the next button is
    // firstButton->next.
    video::ClrScr();
    const video::Memory before = video::Screen();
    buttons::AddButton("wide", 75, 20, -1, 3, "Overflowing", 15, 4, bar);  // 75..87
    // Only the drawing is clipped. The button keeps its full width, 75 + 13 - 1 = 87.
    EXPECT_EQ(bar.firstButton->next->right, 87);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Cells(20 + i, 75, 80), fitting[i]) << i;
    EXPECT_TRUE(SameAttribute(75, 20, 80, 22, 0x4F));
    // Nothing wrapped, scrolled or spilled around it.
    for (int row = 1; row <= 50; ++row) {
        for (int c = 1; c <= 80; ++c) {
            if (c >= 75 && row >= 20 && row <= 22) continue;
            // A cell takes two bytes, the character and then its attribute, so both are compared.
            const std::size_t at = testsupport::CellByte(c, row);
            ASSERT_EQ(video::Screen()[at], before[at]) << c << "," << row;
            ASSERT_EQ(video::Screen()[at + 1], before[at + 1]) << c << "," << row;
        }
    }
    EXPECT_EQ(buttons::HitTest(bar, 80, 21), "WIDE");

    // Row 51 is off the screen. The caption is still centred in all three rows, so it stands on
    // row 50, the middle one.
    buttons::AddButton("bottom", 5, 49, 6, 3, "Low", -1, -1, bar);  // rows 49..51
    EXPECT_EQ(Cells(49, 5, 10), "      ");
    EXPECT_EQ(Cells(50, 5, 10), " Low  ");
    EXPECT_TRUE(SameAttribute(5, 49, 10, 50, 0x20));
    EXPECT_EQ(buttons::HitTest(bar, 7, 50), "BOTTOM");
}

}  // namespace
