// The program's screen: mode, title and status lines, clearing, saving and restoring, the
// framed box; and the start-up mouse check.
#include "ui/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "league/league_data.h"
#include "matches/calendar.h"
#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/mouse_driver.h"
#include "platform/video.h"
#include "support/program.h"
#include "support/video_memory.h"
#include "ui/mouse.h"

namespace {

using testsupport::CellByte;
using testsupport::Cells;
using testsupport::FillVideoMemory;

// The league and the date are global state that the title and status lines are drawn from, so both
// are fixed here: the start year 1995 gives "1995-96" in the title.
class Screen : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        video::ResetForTests();
        league::Current() = league::League{};
        league::Current().params.leagueName = "Premier";
        league::Current().params.seasonStartYear = 1995;
        sysclock::SetTodayForTests(sysclock::Today{1995, 10, 7, 6});
    }
    // Takes the fixed date away again, so that it doesn't carry over into other tests.
    void TearDown() override { sysclock::SetTodayForTests(std::nullopt); }
};

// Every cell of the rectangle holds a blank in `attribute`.
bool Blank(int left, int top, int right, int bottom, std::uint8_t attribute) {
    // Both corners are included, so equal corners test a single cell. Character and attribute must
    // both match, so a leftover letter fails even if its colour is right.
    for (int row = top; row <= bottom; ++row)
        for (int c = left; c <= right; ++c)
            if (video::CharAt(c, row) != ' ' || video::AttributeAt(c, row) != attribute)
                return false;
    return true;
}

bool SameAttribute(int row, int from, int to, std::uint8_t attribute) {
    for (int c = from; c <= to; ++c)
        if (video::AttributeAt(c, row) != attribute) return false;
    return true;
}

// Title and status text end in column 79 and leave column 80 blank. For the title that means 24
// characters from column 80 - 24 = 56.
TEST_F(Screen, ResetDrawsTitleAndStatusLinesAndLeavesTheStandardState) {
    screen::ResetScreen();
    const std::string title = "Premier, Season 1995-96.";  // 24 characters
    EXPECT_EQ(Cells(1, 56, 79), title);
    EXPECT_TRUE(Blank(1, 1, 55, 1, 0x77));        // cleared before the colour turned black
    EXPECT_TRUE(SameAttribute(1, 56, 79, 0x70));  // black on light grey
    EXPECT_TRUE(Blank(80, 1, 80, 1, 0x77));

    const std::string product = " P i t c h k e e p e r";
    EXPECT_EQ(Cells(50, 1, 22), product);
    EXPECT_TRUE(SameAttribute(50, 1, 22, 0x78));  // dark grey on light grey
    const std::string today = calendar::TodayText();
    // An empty date would put `from` at 80, and the colour check on columns 80 to 79 would pass
    // without looking at a cell.
    ASSERT_FALSE(today.empty());
    // The date's length is not fixed here; a text of 20 characters, for example, would run from
    // column 60 to 79.
    const int from = 80 - static_cast<int>(today.size());
    EXPECT_EQ(Cells(50, from, 79), today);
    EXPECT_TRUE(SameAttribute(50, from, 79, 0x74));  // red on light grey
    EXPECT_TRUE(Blank(23, 50, from - 1, 50, 0x78));
    EXPECT_TRUE(Blank(80, 50, 80, 50, 0x78));

    EXPECT_TRUE(Blank(1, 2, 80, 49, 0x17));
    EXPECT_EQ(video::WindMin(), 0x0000);
    // The high byte is the row and the low byte the column, both counted from 0: 0x30 is 48 for
    // row 49, and 0x4F is 79 for column 80.
    EXPECT_EQ(video::WindMax(), 0x304F);  // (1, 1)-(80, 49)
    EXPECT_EQ(video::TextAttr(), 0x17);   // light grey on blue
}

// The standard window ends at row 49, so wrapping, scrolling and clearing inside it must all leave
// row 50 alone.
TEST_F(Screen, NothingInTheStandardWindowReachesTheStatusLine) {
    screen::ResetScreen();
    const video::Memory before = video::Screen();
    // Starting on the window's last row makes the long output scroll from the beginning.
    video::GotoXY(1, 49);
    for (int i = 0; i < 60; ++i) video::Write(std::string(80, 'x'));  // wraps and scrolls
    screen::SkipLines(10);
    video::ClrScr();
    for (int c = 1; c <= 80; ++c) {
        EXPECT_EQ(video::CharAt(c, 50), before[CellByte(c, 50)]);
        EXPECT_EQ(video::AttributeAt(c, 50), before[CellByte(c, 50) + 1]);
    }
}

// The window and colour are deliberately not the standard ones, so a redraw that set the standard
// state instead of restoring the caller's would fail.
TEST_F(Screen, TitleAndStatusRedrawKeepsTheTextState) {
    video::Window(10, 10, 30, 20);
    video::SetTextAttr(0x4E);
    video::GotoXY(3, 3);
    const screen::TextState before = screen::SaveTextState();
    screen::DrawTitleAndStatus();
    const screen::TextState after = screen::SaveTextState();
    EXPECT_EQ(after.attribute, before.attribute);
    EXPECT_EQ(after.windowTopLeft, before.windowTopLeft);
    EXPECT_EQ(after.windowBottomRight, before.windowBottomRight);
    EXPECT_EQ(Cells(1, 56, 79), "Premier, Season 1995-96.");
}

// Four zeros stand for the work area, rows 2 to 49, whatever the window is. Filling it with '#'
// first makes any row that was missed visible.
TEST_F(Screen, ClearAreaZeroBlanksTheWorkAreaOnly) {
    screen::ResetScreen();
    for (int row = 2; row <= 49; ++row) video::PutText(1, row, std::string(80, '#'));
    const std::string title = Cells(1, 1, 80), status = Cells(50, 1, 80);
    const screen::TextState before = screen::SaveTextState();
    screen::ClearArea(0, 0, 0, 0);
    EXPECT_TRUE(Blank(1, 2, 80, 49, 0x17));
    EXPECT_EQ(Cells(1, 1, 80), title);
    EXPECT_EQ(Cells(50, 1, 80), status);
    EXPECT_EQ(screen::SaveTextState().windowBottomRight, before.windowBottomRight);
    EXPECT_EQ(screen::SaveTextState().windowTopLeft, before.windowTopLeft);
    // These positions are counted from the screen's corner, not the window's. Restoring the window
    // corners does not move the cursor.
    EXPECT_EQ(video::CursorColumn(), 1);  // at the top-left of what was cleared
    EXPECT_EQ(video::CursorRow(), 2);
}

TEST_F(Screen, ClearAreaBlanksARectangleInTheCurrentAttribute) {
    for (int row = 1; row <= 50; ++row) video::PutText(1, row, std::string(80, '#'));
    // The '#' cells were written in another colour, so finding 0x2F proves that the clearing used
    // the attribute current at the call.
    video::SetTextAttr(0x2F);
    screen::ClearArea(5, 6, 7, 8);
    EXPECT_TRUE(Blank(5, 6, 7, 8, 0x2F));
    EXPECT_EQ(Cells(5, 4, 8), "#####");
    EXPECT_EQ(Cells(6, 4, 8), "#   #");
    EXPECT_EQ(Cells(9, 4, 8), "#####");
    EXPECT_EQ(video::WindMax(), 0x314F);  // the window is put back
}

// The width argument counts the inside, but the height includes the frame. Width 49 gives 49 + 4 =
// 53 columns, 15 to 67, with a blank and a frame column on either side; height 25 gives rows 13 to
// 37, of which 23 are inside.
TEST_F(Screen, FramedBoxGeometry) {
    video::SetTextAttr(0x3F);
    for (int row = 1; row <= 50; ++row) video::PutText(1, row, std::string(80, '#'));
    screen::DrawFramedBox(15, 13, 49, 25);
    // The cleared area: columns 15 to 67, rows 13 to 37.
    EXPECT_EQ(Cells(12, 15, 67), std::string(53, '#'));
    EXPECT_EQ(Cells(38, 15, 67), std::string(53, '#'));
    EXPECT_EQ(video::CharAt(14, 20), '#');
    EXPECT_EQ(video::CharAt(68, 20), '#');
    for (int row = 13; row <= 37; ++row) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(Blank(15, row, 15, row, 0x3F));
        EXPECT_TRUE(Blank(67, row, 67, row, 0x3F));
        EXPECT_TRUE(SameAttribute(row, 15, 67, 0x3F));
    }
    // The frame: columns 16 to 66.
    EXPECT_EQ(Cells(13, 16, 66), "\xC9" + std::string(49, '\xCD') + "\xBB");
    EXPECT_EQ(Cells(37, 16, 66), "\xC8" + std::string(49, '\xCD') + "\xBC");
    for (int row = 14; row <= 36; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(video::CharAt(16, row), 0xBA);
        EXPECT_EQ(video::CharAt(66, row), 0xBA);
    }
    EXPECT_TRUE(Blank(17, 14, 65, 36, 0x3F));
    // The inside is the window, the cursor at its top-left.
    EXPECT_EQ(video::WindMin(), ((14 - 1) << 8) | (17 - 1));
    // Row 36 and column 65 become 35 and 64 when counted from 0, which gives 0x2340.
    EXPECT_EQ(video::WindMax(), ((36 - 1) << 8) | (65 - 1));
    EXPECT_EQ(video::CursorColumn(), 17);
    EXPECT_EQ(video::CursorRow(), 14);
}

// Saved screens nest, and are restored in the reverse order: the inner copy holds the box, the
// outer one the screen before it. Restoring also empties the caller's SavedScreen, so each copy
// serves for one restore.
TEST_F(Screen, RestoreBringsBackEveryByteAndReleasesTheCopy) {
    FillVideoMemory(7, 0);
    const video::Memory original = video::Screen();
    screen::SavedScreen outer = screen::SaveScreen();
    screen::DrawFramedBox(2, 2, 20, 10);
    const video::Memory withBox = video::Screen();
    screen::SavedScreen inner = screen::SaveScreen();
    screen::ClearArea(1, 1, 80, 50);
    screen::RestoreScreen(inner);
    EXPECT_TRUE(video::Screen() == withBox);
    EXPECT_EQ(inner.cells, nullptr);
    screen::RestoreScreen(outer);
    EXPECT_TRUE(video::Screen() == original);
    EXPECT_EQ(outer.cells, nullptr);
}

// The text state is the attribute and the two window corners. The cursor is not part of it and
// stays where it was last put, here even outside the restored window.
TEST_F(Screen, TextStateComesBackWithoutCheckOrCursorMove) {
    video::Window(10, 10, 30, 20);
    video::SetTextAttr(0x9E);
    const screen::TextState saved = screen::SaveTextState();
    EXPECT_EQ(saved.attribute, 0x9E);
    // Column 10 and row 10 are both stored as 9, the row in the high byte.
    EXPECT_EQ(saved.windowTopLeft, (9 << 8) | 9);
    EXPECT_EQ(saved.windowBottomRight, (19 << 8) | 29);
    video::Window(1, 1, 80, 50);
    video::GotoXY(50, 40);
    video::SetTextAttr(0x07);
    screen::RestoreTextState(saved);
    EXPECT_EQ(video::TextAttr(), 0x9E);
    EXPECT_EQ(video::WindMin(), saved.windowTopLeft);
    EXPECT_EQ(video::WindMax(), saved.windowBottomRight);
    EXPECT_EQ(video::CursorColumn(), 50);
    EXPECT_EQ(video::CursorRow(), 40);
    // Corners are set as given, even ones the window rules would refuse.
    screen::RestoreTextState(screen::TextState{0x17, 0x0505, 0x0202});
    // These corners are the wrong way round, top-left (6, 6) and bottom-right (3, 3), yet both are
    // stored unchanged.
    EXPECT_EQ(video::WindMin(), 0x0505);
    EXPECT_EQ(video::WindMax(), 0x0202);
}

// Zero and negative counts must not even return the cursor to column 1, which is why it starts at
// column 5.
TEST_F(Screen, SkipLinesBreaksNLinesAndNothingForNoneOrLess) {
    video::Window(1, 1, 80, 49);
    for (int n : {0, -3}) {
        video::GotoXY(5, 5);
        screen::SkipLines(n);
        EXPECT_EQ(video::WhereX(), 5);
        EXPECT_EQ(video::WhereY(), 5);
    }
    // The loop left the cursor at (5, 5), so three line breaks end at column 1 of row 5 + 3 = 8.
    screen::SkipLines(3);
    EXPECT_EQ(video::WhereX(), 1);
    EXPECT_EQ(video::WhereY(), 8);
}

TEST_F(Screen, RightAlignedTextEndsOneColumnBeforeTheWindowsEdge) {
    video::Window(21, 5, 40, 9);  // 20 columns
    video::GotoXY(3, 2);
    screen::WriteRightAligned("abcde");
    // Window row 2 is screen row 5 + 2 - 1 = 6. The text ends at screen column 39, one short of
    // the edge at 40, so its five letters start at 35. The old cursor column plays no part.
    EXPECT_EQ(Cells(6, 34, 40), " abcde ");
    EXPECT_EQ(video::WhereY(), 2);
}

// Set-up and restore have to mirror each other: text mode, console, cursor and mouse row limit all
// change on entry and are changed back on leaving.
TEST_F(Screen, SetUpEntersTheProgramsScreenAndRestoreLeavesIt) {
    ASSERT_TRUE(mouse::MousePresent());
    screen::SetUpScreen();
    EXPECT_EQ(video::TextMode(), 259);
    EXPECT_TRUE(console::Entered());
    EXPECT_FALSE(video::CursorVisible());
    EXPECT_EQ(mousedrv::RowLimit(), 50);
    EXPECT_TRUE(mousedrv::Enabled());
    EXPECT_EQ(mousedrv::ShowCount(), 0);  // shown by the enable, hidden at once
    // The title and the window show that set-up has also drawn the standard screen, with no
    // separate call to ResetScreen.
    EXPECT_EQ(Cells(1, 56, 79), "Premier, Season 1995-96.");
    EXPECT_EQ(video::WindMax(), 0x304F);

    screen::RestoreScreenMode();
    EXPECT_EQ(video::TextMode(), 3);
    EXPECT_FALSE(console::Entered());
    EXPECT_TRUE(video::CursorVisible());
    EXPECT_EQ(mousedrv::RowLimit(), 25);
}

// A missing driver is reported by an exception, so the message, the tone and the pause can be read
// back from the simulated platform afterwards.
TEST_F(Screen, WithoutAMouseDriverTheCheckEndsTheProgramWithAToneAndAMessage) {
    headless::SetMousePresent(false);
    EXPECT_THROW(mouse::CheckMouse(), mouse::MouseMissing);
    EXPECT_EQ(headless::NormalScreenText(),
              "Mouse driver not installed\n"
              "Start it as \"pitchkeeper --keyboard\" to use it with the keyboard alone.\n");
    EXPECT_EQ(headless::BellCount(), 1);
    EXPECT_EQ(headless::PausedMilliseconds(), 1000);
    EXPECT_EQ(video::TextMode(), 3);
}

TEST_F(Screen, WithAMouseDriverTheCheckPassesQuietly) {
    EXPECT_NO_THROW(mouse::CheckMouse());
    EXPECT_EQ(headless::NormalScreenText(), "");
    EXPECT_EQ(headless::BellCount(), 0);
    EXPECT_EQ(mousedrv::ShowCount(), 0);  // the reset leaves the pointer hidden
}

// ReadMouse takes the next report and stores it in the shared state that State returns, so callers
// read first and then look at the state.
TEST_F(Screen, ReadMouseFillsTheStateFromTheDriver) {
    mouse::MousePresent();
    mouse::SetMouseRows(50);
    headless::QueueMouse({80, 50, false, true});
    mouse::ReadMouse();
    EXPECT_EQ(mouse::State().column, 80);
    EXPECT_EQ(mouse::State().row, 50);
    EXPECT_FALSE(mouse::State().leftDown);
    EXPECT_TRUE(mouse::State().rightDown);
    // The row limit also bounds what is read: with 25 rows, a pointer reported at row 49 is held
    // at row 25.
    mouse::SetMouseRows(25);
    headless::QueueMove(10, 49);
    mouse::ReadMouse();
    EXPECT_EQ(mouse::State().row, 25);
}

}  // namespace
