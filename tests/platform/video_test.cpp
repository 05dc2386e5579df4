// Video memory and the text window facility, and the rest of the headless machine the screens
// run on: the scripted console, the mouse driver, the keyboard and the speaker.
#include "platform/video.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/speaker.h"
#include "support/program.h"

namespace {

using testsupport::Cells;

// The window, cursor, attribute and script sit behind free functions, not in the fixture, so
// without these two resets a test would start with what the one before it left.
class Video : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        video::ResetForTests();
    }
};

// Columns from..to of a screen row as text.
void Fill(int left, int top, int right, int bottom, char c) {
    // Both ends are inclusive, so columns 11 to 20 take 20 - 11 + 1 = 10 characters. The numbers
    // are screen positions even while a smaller window is set, as in the clearing test.
    for (int row = top; row <= bottom; ++row)
        video::PutText(left, row, std::string(static_cast<std::size_t>(right - left + 1), c));
}

TEST_F(Video, MemoryIsEightThousandBytesOfCharacterThenAttribute) {
    EXPECT_EQ(video::Screen().size(), 8000u);
    video::TextColor(14);
    video::TextBackground(1);
    video::GotoXY(3, 2);
    video::WriteChar('Q');
    // Rows and columns count from 1 and a cell takes two bytes, 80 cells to a row. Column 3 of row
    // 2 gives (80 + 2) * 2 = 164: the character lies at 164 and its attribute at 165.
    const std::size_t at = ((2 - 1) * 80 + (3 - 1)) * 2;
    EXPECT_EQ(video::Screen()[at], 'Q');
    EXPECT_EQ(video::Screen()[at + 1], 0x1E);
    EXPECT_EQ(video::CharAt(3, 2), 'Q');
    EXPECT_EQ(video::AttributeAt(3, 2), 0x1E);
}

TEST_F(Video, WindowsOffTheScreenOrInsideOutAreIgnored) {
    struct Case {
        int left, top, right, bottom;
        bool accepted;
    };
    // Corners are inclusive, so (10,5)-(10,5) is a window of one cell. Four of the refused cases
    // overstep one screen edge by one, two have left and right or top and bottom swapped, and the
    // last starts at negative positions.
    const Case cases[] = {
        {1, 1, 80, 50, true},  {10, 5, 10, 5, true},  {0, 1, 80, 50, false},
        {1, 0, 80, 50, false}, {1, 1, 81, 50, false}, {1, 1, 80, 51, false},
        {11, 5, 10, 6, false}, {10, 6, 11, 5, false}, {-3, -3, 4, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + "," + std::to_string(c.top) + " - " +
                     std::to_string(c.right) + "," + std::to_string(c.bottom));
        video::ResetForTests();
        // This window and cursor differ from the reset state, so a refused call that fell back to
        // the full screen or moved the cursor to a corner would be noticed. Position (3,4) in it
        // is (22,23) on the screen.
        video::Window(20, 20, 40, 30);
        video::GotoXY(3, 4);
        video::Window(c.left, c.top, c.right, c.bottom);
        if (c.accepted) {
            // A corner is packed with the row in the high byte and the column in the low byte,
            // both counted from 0: (80,50) becomes (49 << 8) | 79 = 0x314F.
            EXPECT_EQ(video::WindMin(), ((c.top - 1) << 8) | (c.left - 1));
            EXPECT_EQ(video::WindMax(), ((c.bottom - 1) << 8) | (c.right - 1));
            EXPECT_EQ(video::CursorColumn(), c.left);
            EXPECT_EQ(video::CursorRow(), c.top);
        } else {
            EXPECT_EQ(video::WindMin(), (19 << 8) | 19);
            EXPECT_EQ(video::WindMax(), (29 << 8) | 39);
            EXPECT_EQ(video::CursorColumn(), 22);
            EXPECT_EQ(video::CursorRow(), 23);
        }
    }
}

TEST_F(Video, GotoOutsideTheWindowIsIgnored) {
    video::Window(11, 6, 20, 10);  // 10 columns, 5 rows
    struct Case {
        int column, row;
        bool moves;
    };
    const Case cases[] = {{1, 1, true},   {10, 5, true}, {0, 1, false},  {1, 0, false},
                          {11, 1, false}, {1, 6, false}, {-1, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row));
        // A known start for each case, so that a refused move shows as staying at (4,2), wherever
        // the case before left the cursor.
        video::GotoXY(4, 2);
        video::GotoXY(c.column, c.row);
        EXPECT_EQ(video::WhereX(), c.moves ? c.column : 4);
        EXPECT_EQ(video::WhereY(), c.moves ? c.row : 2);
        EXPECT_EQ(video::CursorColumn(), 10 + video::WhereX());
        EXPECT_EQ(video::CursorRow(), 5 + video::WhereY());
    }
}

TEST_F(Video, WritingWrapsAfterTheWindowsLastColumnAndTheCursorFollows) {
    video::Window(11, 6, 15, 10);
    // Two columns are left in the five-column row: a and b fill screen columns 14 and 15, c goes
    // to column 11 of row 7, and the cursor ends beside it at 12.
    video::GotoXY(4, 1);
    video::Write("abc");
    EXPECT_EQ(Cells(6, 11, 15), "   ab");
    EXPECT_EQ(Cells(7, 11, 15), "c    ");
    EXPECT_EQ(video::CharAt(16, 6), ' ');  // nothing beyond the window
    EXPECT_EQ(video::CursorColumn(), 12);
    EXPECT_EQ(video::CursorRow(), 7);
    // A row written to its end moves the cursor to column 1 of the next row at once, so a
    // line break after it leaves a row empty.
    video::GotoXY(1, 2);
    video::Write("12345");
    EXPECT_EQ(video::WhereX(), 1);
    EXPECT_EQ(video::WhereY(), 3);
    video::Write("6");
    EXPECT_EQ(Cells(8, 11, 12), "6 ");
    // Writing row 4 to its end already puts the cursor on row 5, the window's last, so the line
    // break scrolls and the row number stays 5. From row 3 the same two calls go to row 4 and then
    // to row 5.
    video::GotoXY(1, 4);
    video::Write("abcde");
    video::WriteLn();
    EXPECT_EQ(video::WhereX(), 1);
    EXPECT_EQ(video::WhereY(), 5);
    video::GotoXY(1, 3);
    video::Write("abcde");
    video::WriteLn();
    EXPECT_EQ(video::WhereY(), 5);
}

TEST_F(Video, MovingBelowTheWindowScrollsOnlyTheWindow) {
    Fill(1, 1, 80, 50, '#');
    video::Window(11, 6, 15, 8);
    video::TextBackground(2);
    video::ClrScr();
    video::Write("aaaaabbbbbcccc");  // one cell short of the window's end: no scroll yet
    EXPECT_EQ(Cells(6, 11, 15), "aaaaa");
    EXPECT_EQ(Cells(8, 11, 15), "cccc ");
    video::Write("c");  // the window's last cell: the cursor moves below, which scrolls
    EXPECT_EQ(Cells(6, 11, 15), "bbbbb");
    EXPECT_EQ(Cells(7, 11, 15), "ccccc");
    EXPECT_EQ(Cells(8, 11, 15), "     ");
    EXPECT_EQ(video::AttributeAt(14, 8), 0x27);
    // The step below the window became a scroll, so the cursor is back on the last row, 3, and not
    // on a row 4.
    EXPECT_EQ(video::WhereX(), 1);
    EXPECT_EQ(video::WhereY(), 3);
    video::Write("dd");
    EXPECT_EQ(Cells(8, 11, 15), "dd   ");
    video::WriteLn();  // a line break on the last row scrolls too
    EXPECT_EQ(Cells(6, 11, 15), "ccccc");
    EXPECT_EQ(Cells(7, 11, 15), "dd   ");
    EXPECT_EQ(Cells(8, 11, 15), "     ");
    // Around the window nothing moved.
    EXPECT_EQ(Cells(5, 10, 16), "#######");
    EXPECT_EQ(Cells(9, 10, 16), "#######");
    EXPECT_EQ(Cells(6, 10, 10), "#");
    EXPECT_EQ(Cells(6, 16, 16), "#");
}

TEST_F(Video, LineBreakGoesToColumnOneOfTheNextRow) {
    video::Window(11, 6, 20, 10);
    video::GotoXY(5, 2);
    video::WriteLn();
    EXPECT_EQ(video::WhereX(), 1);
    EXPECT_EQ(video::WhereY(), 3);
}

TEST_F(Video, ClearingFillsWithBlanksInTheCurrentAttribute) {
    Fill(1, 1, 80, 50, '#');
    video::Window(11, 6, 20, 8);
    video::TextColor(14);
    video::TextBackground(4);
    video::GotoXY(3, 2);
    video::ClrScr();
    EXPECT_EQ(Cells(6, 10, 21), "#          #");
    EXPECT_EQ(Cells(8, 11, 20), "          ");
    EXPECT_EQ(Cells(9, 11, 20), "##########");
    EXPECT_EQ(video::AttributeAt(20, 8), 0x4E);
    EXPECT_EQ(video::WhereX(), 1);
    EXPECT_EQ(video::WhereY(), 1);

    Fill(11, 6, 20, 8, '#');
    video::GotoXY(7, 2);
    // Clears up to the window's right edge, not the screen's: window column 7 is screen column 17,
    // so 17 to 20 turn blank while 10 to 16 and 21 keep their #.
    video::ClrEol();
    EXPECT_EQ(Cells(7, 10, 21), "#######    #");
    EXPECT_EQ(Cells(6, 11, 20), "##########");
    EXPECT_EQ(video::WhereX(), 7);  // the cursor stays
    EXPECT_EQ(video::WhereY(), 2);

    // Straight after a row was written to its end the cursor stands on the next row, which
    // is the row cleared; the row just written keeps every character.
    Fill(11, 6, 20, 8, '#');
    video::GotoXY(1, 2);
    video::Write("ABCDEFGHIJ");
    video::ClrEol();
    EXPECT_EQ(Cells(7, 11, 20), "ABCDEFGHIJ");
    EXPECT_EQ(Cells(8, 11, 20), "          ");
}

TEST_F(Video, EveryByteIsAGlyph) {
    // The length is given because the text holds a zero byte, at which a conversion from the bare
    // literal would stop. Nine bytes must fill nine cells; a line feed acting as a control, for
    // one, would have changed the row.
    video::Write(std::string("\r\n\a\b\t\x1b\x7f\0\xff", 9));
    const std::string expected("\r\n\a\b\t\x1b\x7f\0\xff", 9);
    EXPECT_EQ(Cells(1, 1, 9), expected);
    EXPECT_EQ(video::CursorColumn(), 10);
    EXPECT_EQ(video::CursorRow(), 1);
}

TEST_F(Video, ColoursMakeTheAttribute) {
    struct Case {
        std::uint8_t before;
        bool isText;  // TextColor, else TextBackground
        int colour;
        std::uint8_t after;
    };
    // Bits 0-3 hold the text colour, bits 4-6 the background and bit 7 the blinking. A text colour
    // above 15 turns blinking on and gives its low four bits: 138 is 0x8A, so 0x17 becomes 0x9A,
    // and 16 becomes a blinking 0 in 0x90. A background gives its low three bits: 9 counts as 1,
    // which leaves 0x17 as it was.
    const Case cases[] = {
        {0x17, true, 0, 0x10},   {0x17, true, 15, 0x1F},  {0x17, true, 138, 0x9A},
        {0x17, true, 141, 0x9D}, {0x17, true, 143, 0x9F}, {0x17, true, 16, 0x90},
        {0x9A, true, 4, 0x14},  // a plain colour ends the blinking
        {0x17, false, 4, 0x47},  {0x17, false, 9, 0x17},  {0x17, false, 15, 0x77},
        {0x9A, false, 2, 0xAA},  // the background keeps the blinking
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + (c.isText ? " text " : " background ") +
                     std::to_string(c.colour));
        video::SetTextAttr(c.before);
        if (c.isText) {
            video::TextColor(c.colour);
        } else {
            video::TextBackground(c.colour);
        }
        EXPECT_EQ(video::TextAttr(), c.after);
    }
}

TEST_F(Video, RestoredCornersAreTakenAsTheyAreAndTheCursorStays) {
    video::Window(5, 5, 30, 20);
    video::GotoXY(2, 2);
    // The corners come in the packed form that WindMin and WindMax return. The screen cursor stays
    // at 5 + 2 - 1 = 6 both ways, but the window now begins at column 1, so WhereX changes from 2
    // to 6.
    video::SetWindowCorners(0x0000, 0x3040);  // (1,1)-(65,49)
    EXPECT_EQ(video::CursorColumn(), 6);
    EXPECT_EQ(video::CursorRow(), 6);
    EXPECT_EQ(video::WhereX(), 6);
    EXPECT_EQ(video::WindMax(), 0x3040);
}

// Left to our choice: a cursor left outside a restored window is brought to the nearest cell
// of the window before anything is written, so a window's output never leaves it.
TEST_F(Video, OutputWithTheCursorOutsideTheWindowStaysInTheWindow) {
    video::GotoXY(70, 50);
    video::SetWindowCorners(0x0000, 0x304F);  // rows 1..49
    // The cursor at (70,50) is one row below the window. The nearest cell inside is (70,49), where
    // the x lands with the y beside it.
    video::Write("xy");
    EXPECT_EQ(Cells(50, 70, 71), "  ");
    EXPECT_EQ(Cells(49, 70, 71), "xy");
}

TEST_F(Video, TheProgramsModeEntersTheConsoleAndAnyOtherLeavesIt) {
    EXPECT_EQ(video::TextMode(), 3);
    video::Write("old");
    video::Window(5, 5, 10, 10);
    video::SetCursorVisible(false);
    video::SetTextMode(259);
    EXPECT_EQ(video::TextMode(), 259);
    EXPECT_TRUE(console::Entered());
    // A mode set clears the screen and gives the full window and a visible cursor.
    EXPECT_EQ(Cells(1, 1, 3), "   ");
    EXPECT_EQ(video::WindMax(), 0x314F);
    EXPECT_TRUE(video::CursorVisible());
    video::SetTextMode(3);
    EXPECT_EQ(video::TextMode(), 3);
    EXPECT_FALSE(console::Entered());
}

// The scripted console and the mouse driver over it.
class HeadlessMachine : public Video {};

TEST_F(HeadlessMachine, AScriptThatRunsOutEndsTheWaitInsteadOfHanging) {
    // Nothing is queued, so an untimed wait could never end. The printer tests use the same
    // exception to stop at a box still waiting for its click.
    EXPECT_THROW(keyboard::ReadKey(), headless::ScriptExhausted);
    EXPECT_THROW(mousedrv::Read(), headless::ScriptExhausted);
    EXPECT_FALSE(console::WaitForInput(100));  // a timed wait just times out
}

TEST_F(HeadlessMachine, AQueuedQuitEndsTheWaitItIsReachedIn) {
    headless::QueueClick(5, 5);
    headless::QueueQuit(15);
    // A click is a press and a release, two reports, so two reads use it up and the third reaches
    // the quit.
    mousedrv::Read();
    mousedrv::Read();
    try {
        mousedrv::Read();
        FAIL();
    } catch (const console::QuitRequest& quit) {
        EXPECT_EQ(quit.signal, 15);
    }
}

TEST_F(HeadlessMachine, EachReadAppliesOneReportAndKeysStayWaiting) {
    ASSERT_TRUE(mousedrv::Reset());
    headless::QueuePress(10, 20);
    headless::QueueKeys("7");
    headless::QueueRelease(11, 21);
    mousedrv::Status s = mousedrv::Read();
    EXPECT_EQ(s.column, 10);
    EXPECT_EQ(s.row, 20);
    EXPECT_TRUE(s.leftDown);
    s = mousedrv::Read();  // the key arrives: the pointer keeps its state
    EXPECT_EQ(s.column, 10);
    EXPECT_TRUE(s.leftDown);
    EXPECT_TRUE(keyboard::KeyPressed());
    s = mousedrv::Read();
    EXPECT_EQ(s.column, 11);
    EXPECT_FALSE(s.leftDown);
    EXPECT_EQ(keyboard::ReadKey(), '7');
    EXPECT_EQ(headless::PendingEvents(), 0);
}

TEST_F(HeadlessMachine, ReadKeyWaitsPastMouseReportsWhichStayQueued) {
    headless::QueueMove(4, 4);
    headless::QueueKeys("ab");
    // The move comes off the script first and is held back for the mouse while the wait goes on to
    // a key. The two characters arrive as separate events.
    EXPECT_EQ(keyboard::ReadKey(), 'a');
    EXPECT_FALSE(keyboard::KeyPressed());  // "b" has not been typed yet
    EXPECT_EQ(keyboard::ReadKey(), 'b');
    EXPECT_EQ(mousedrv::Read().column, 4);  // the move waited its turn
}

TEST_F(HeadlessMachine, FlushDiscardsOnlyTheKeysThatHaveArrived) {
    headless::QueueKeys("ab");
    headless::QueueMove(1, 1);
    headless::QueueKeys("c");
    // A wait lets one event arrive. After two of them a and b are waiting keys, while the move and
    // c are still in the script, out of the flush's reach.
    console::WaitForInput(-1);
    console::WaitForInput(-1);
    keyboard::FlushKeys();
    EXPECT_FALSE(keyboard::KeyPressed());
    EXPECT_EQ(keyboard::ReadKey(), 'c');
}

TEST_F(HeadlessMachine, PointerPositionsAreClampedToTheDriversRange) {
    mousedrv::Reset();
    struct Case {
        int rowLimit, column, row, expectedColumn, expectedRow;
    };
    // Columns run from 1 to 80 and rows from 1 to the case's limit. A position beyond is moved to
    // the edge, not dropped: (120,60) reads as (80,50), and row 30 under a limit of 25 as row 25.
    const Case cases[] = {
        {50, 1, 1, 1, 1},      {50, 80, 50, 80, 50}, {50, 0, 0, 1, 1},
        {50, 120, 60, 80, 50}, {25, 40, 30, 40, 25}, {25, 40, 25, 40, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row) + " limit " +
                     std::to_string(c.rowLimit));
        mousedrv::SetRowLimit(c.rowLimit);
        headless::QueueMove(c.column, c.row);
        const mousedrv::Status s = mousedrv::Read();
        EXPECT_EQ(s.column, c.expectedColumn);
        EXPECT_EQ(s.row, c.expectedRow);
    }
}

TEST_F(HeadlessMachine, BothButtonsAreReported) {
    headless::QueueMouse({3, 4, true, true});
    const mousedrv::Status s = mousedrv::Read();
    EXPECT_TRUE(s.leftDown);
    EXPECT_TRUE(s.rightDown);
}

TEST_F(HeadlessMachine, TheShowCountDecidesVisibilityAndAResetHides) {
    headless::SetMousePresent(false);
    EXPECT_FALSE(mousedrv::Reset());
    headless::SetMousePresent(true);
    EXPECT_TRUE(mousedrv::Reset());
    EXPECT_EQ(mousedrv::ShowCount(), 0);
    // Shows and hides are counted, not switched: 1 + 1 - 1 = 1.
    mousedrv::Show();
    mousedrv::Show();
    mousedrv::Hide();
    EXPECT_EQ(mousedrv::ShowCount(), 1);
    mousedrv::Reset();
    EXPECT_EQ(mousedrv::ShowCount(), 0);
}

TEST_F(HeadlessMachine, ATonesLengthIsKeptAsAPause) {
    speaker::Sound(200);
    speaker::Delay(1000);
    speaker::NoSound();
    EXPECT_EQ(headless::BellCount(), 1);
    EXPECT_EQ(headless::PausedMilliseconds(), 1000);
}

TEST_F(HeadlessMachine, TheNormalScreenCollectsLinesAndWaitsPresentTheScreen) {
    console::WriteLine("one");
    console::WriteLine("two");
    EXPECT_EQ(headless::NormalScreenText(), "one\ntwo\n");
    // The untimed wait needs an event to end it, or it would throw. One present is the least it
    // must do; more are allowed.
    headless::QueueKeys("x");
    console::WaitForInput(-1);
    EXPECT_GE(headless::PresentCount(), 1);
}

}  // namespace
