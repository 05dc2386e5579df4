// Points deductions: the list, the entry box and its keys, the points given back and taken
// again, and the one sort on the way out.
#include "league/deductions_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "league/standings.h"
#include "league/team_texts.h"
#include "platform/headless.h"
#include "platform/video.h"
#include "shell/startup.h"
#include "support/league_builder.h"
#include "support/program.h"
#include "support/temp_dir.h"
#include "ui/mouse.h"
#include "ui/screen.h"

using namespace testsupport;
using namespace std::string_literals;

namespace {

// Four teams; team 2 leads on points. Team k's chooser item is on row 12 + k.
class Deductions : public ::testing::Test {
  protected:
    void SetUp() override {
        FreshProcess();
        mouse::MousePresent();
        mouse::SetMouseRows(50);
        BuildLeague(4);
        SetRecord(1, 3, 1, 0, 8, 2);
        SetRecord(2, 4, 0, 0, 9, 1);
        SetRecord(3, 0, 2, 2, 3, 7);
        SetRecord(4, 0, 1, 3, 1, 11);
        standings::SortTable();
        screen::ResetScreen();
    }
    static void ChooseTeam(int team) { headless::QueueClick(30, 12 + team); }
    static void Alter() { headless::QueueClick(45, 12); }
    static void Return() { headless::QueueClick(45, 30); }
    static void RunScreenUntilScriptEnds() {
        EXPECT_THROW(deductions::DeductionsScreen(), headless::ScriptExhausted);
    }
};

struct KeyCase {
    const char* label;
    int before;  // team 2's deduction beforehand
    std::string keys;
    int after;
};

TEST_F(Deductions, TheBoxTakesOneDigitAndEnterOrTwoDigitsAndGivesTheOldDeductionBack) {
    const KeyCase cases[] = {
        {"0 clears a deduction of 3", 3, "0\r", 0},
        {"5 becomes 2", 5, "2\r", 2},
        {"1 and Enter", 0, "1\r", 1},
        {"1 and 2 end the entry without Enter", 0, "12", 12},
        {"a leading 0", 0, "07", 7},
        {"letters and Backspace before the first digit", 0, "ax\0104\r", 4},
        {"letters and Backspace before the second", 0, "4q\0102", 42},
        {"Escape at once keeps the deduction", 3, "\033", 3},
        {"Escape after the first digit keeps it too", 5, "4\033", 5},
        {"a zero byte and its scan code are one key", 0, "\00073\r"s, 3},
        {"a cursor key after the first digit", 0, "3\0005\r"s, 3},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.label);
        SetRecord(2, 4, 0, 0, 9, 1, c.before);
        const league::TeamRecord other = league::Team(3);
        ChooseTeam(2);
        headless::QueueKeys(c.keys);
        deductions::ChangeDeduction();
        EXPECT_EQ(league::Team(2).pointsDeducted, c.after);
        EXPECT_EQ(league::Team(2).points, 12 - c.after);
        EXPECT_EQ(league::Team(3), other);
        EXPECT_EQ(headless::PendingEvents(), 0);
    }
}

TEST_F(Deductions, KeysTypedBeforeTheBoxOpensAreThrownAway) {
    headless::QueueKeys("12\0D"s);  // typed while the chooser waited for the mouse
    ChooseTeam(2);
    headless::QueueKeys("3\r");
    deductions::ChangeDeduction();
    EXPECT_EQ(league::Team(2).pointsDeducted, 3);
    EXPECT_EQ(league::Team(2).points, 9);
}

TEST_F(Deductions, ACancelledChooserChangesNothingAndOpensNoBox) {
    const league::League before = league::Current();
    Alter();
    headless::QueueClick(27, 10);  // the chooser's close mark
    headless::QueueKeys("5\r");    // no box takes these
    RunScreenUntilScriptEnds();
    for (int t = 1; t <= 4; ++t) EXPECT_EQ(league::Team(t), TeamIn(before.teams, t));
    EXPECT_NE(video::CharAt(36, 28), 0xDC);
}

TEST_F(Deductions, TheBoxShowsTheTeamAndTheBlinkingMarkOnRow28) {
    league::Team(2).name.Assign("Hull");
    const video::Memory screenBefore = video::Screen();
    ChooseTeam(2);
    EXPECT_THROW(deductions::ChangeDeduction(), headless::ScriptExhausted);
    EXPECT_EQ(RowText(20).substr(24, 26), std::string(26, ' '));
    EXPECT_EQ(RowText(21).substr(24, 26), "  Hull" + std::string(20, ' '));
    EXPECT_EQ(RowText(22).substr(24, 26), "  " + std::string(4, '\xC4') + std::string(20, ' '));
    EXPECT_EQ(RowText(24).substr(24, 26), " Deduct how many points?  ");
    EXPECT_EQ(RowText(25).substr(24, 26), " (Type 0 for no deduction)");
    EXPECT_EQ(RowText(26).substr(24, 26), std::string(26, ' '));
    EXPECT_EQ(video::AttributeAt(25, 21), 0x74);  // red on light grey
    EXPECT_EQ(video::AttributeAt(26, 24), 0x78);  // dark grey
    EXPECT_EQ(video::CharAt(36, 28), 0xDC);
    EXPECT_EQ(video::AttributeAt(36, 28), 0xFA);    // blinking light green
    EXPECT_EQ(video::AttributeAt(50, 30) >> 4, 7);  // the box's last cell
    EXPECT_EQ(video::AttributeAt(51, 30), screenBefore[(29 * 80 + 50) * 2 + 1]);

    // The first digit goes over the mark and the mark moves on; the box then vanishes.
    SetUp();
    ChooseTeam(2);
    headless::QueueKeys("6");
    EXPECT_THROW(deductions::ChangeDeduction(), headless::ScriptExhausted);
    EXPECT_EQ(video::CharAt(36, 28), '6');
    EXPECT_EQ(video::AttributeAt(36, 28), 0x78);
    EXPECT_EQ(video::CharAt(37, 28), 0xDC);
    EXPECT_EQ(video::AttributeAt(37, 28), 0xFA);
}

TEST_F(Deductions, TheBoxVanishesLeavingTheScreenAndTextStateAsTheyWere) {
    const video::Memory before = video::Screen();
    const screen::TextState state = screen::SaveTextState();
    ChooseTeam(1);
    headless::QueueKeys("9\r");
    deductions::ChangeDeduction();
    EXPECT_EQ(video::Screen(), before);
    const screen::TextState after = screen::SaveTextState();
    EXPECT_EQ(after.attribute, state.attribute);
    EXPECT_EQ(after.windowTopLeft, state.windowTopLeft);
    EXPECT_EQ(after.windowBottomRight, state.windowBottomRight);
}

TEST_F(Deductions, TheListShowsEveryTeamInTeamNumberOrderWithDeductionsInWhite) {
    SetRecord(3, 0, 2, 2, 3, 7, 2);
    ASSERT_NE(league::TeamAt(1), 1);  // the standings differ from the team numbers
    RunScreenUntilScriptEnds();
    const std::string rule15(15, '\xC4');
    EXPECT_EQ(RowText(8).substr(14, 22), " \xDA" + std::string(18, '\xC4') + "\xBF ");
    EXPECT_EQ(RowText(9).substr(14, 22), " \xB3 Points Deducted  \xB3 ");
    EXPECT_EQ(RowText(10).substr(14, 22), " \xC3" + rule15 + "\xC2\xC4\xC4\xB4 ");
    for (int t = 1; t <= 4; ++t) {
        SCOPED_TRACE(t);
        const std::string points = t == 3 ? " 2" : " 0";
        EXPECT_EQ(RowText(10 + t).substr(14, 22),
                  " \xB3Team " + std::to_string(t) + "         \xB3" + points + "\xB3 ");
        const std::uint8_t expected = t == 3 ? 0x0F : 0x07;
        EXPECT_EQ(video::AttributeAt(17, 10 + t), expected);  // the name
        EXPECT_EQ(video::AttributeAt(34, 10 + t), expected);  // the deduction
        EXPECT_EQ(video::AttributeAt(32, 10 + t), 0x07);      // the frame
    }
    EXPECT_EQ(RowText(15).substr(14, 22), " \xC0" + rule15 + "\xC1\xC4\xC4\xD9 ");
    EXPECT_EQ(video::AttributeAt(15, 16), 0x17);  // nothing below the box
    // The two buttons, the return one on cyan.
    EXPECT_EQ(RowText(11).substr(39, 15), " Change Number ");
    EXPECT_EQ(RowText(13).substr(39, 15), "   Deducted    ");
    EXPECT_EQ(video::AttributeAt(40, 10), 0x20);
    EXPECT_EQ(RowText(30).substr(41, 11), " Return to ");
    EXPECT_EQ(RowText(31).substr(41, 11), " Main Menu ");
    EXPECT_EQ(video::AttributeAt(42, 29), 0x30);
    EXPECT_EQ(RowText(4).substr(73, 6), " HELP ");
}

TEST_F(Deductions, TheTableIsSortedOnceOnTheWayOutAndTheWorkAreaCleared) {
    // 13 points off the leader drops it to the bottom, but only once the screen is left.
    headless::QueueClick(75, 4);   // HELP comes back to the screen
    headless::QueueClick(60, 38);  // through the help viewer's exit button
    Alter();
    ChooseTeam(2);
    headless::QueueKeys("13");
    RunScreenUntilScriptEnds();
    EXPECT_EQ(RowText(12).substr(16, 18), "Team 2         \26313");
    EXPECT_EQ(video::AttributeAt(17, 12), 0x0F);
    EXPECT_EQ(league::TeamAt(1), 2);  // not yet sorted
    EXPECT_EQ(league::Team(2).points, -1);

    Return();
    deductions::DeductionsScreen();
    EXPECT_EQ(league::TeamAt(1), 1);
    EXPECT_EQ(league::TeamAt(4), 2);
    for (int row = 2; row <= 49; ++row) EXPECT_EQ(RowText(row), std::string(80, ' ')) << row;
    EXPECT_EQ(video::AttributeAt(40, 30), 0x17);
}

// From the League menu of the program itself; the new deduction reaches the disk with the
// league table when the program ends.
TEST(DeductionsInTheProgram, AChangedDeductionIsKeptByTheNextRun) {
    TempDir dir;
    FreshProcess();
    CopySample();
    const auto Continue = [] { headless::QueueClick(40, 33); };
    Continue();
    EXPECT_THROW(shell::Run(), headless::ScriptExhausted);
    const league::TeamRecord before = league::Team(1);

    FreshProcess();
    Continue();
    headless::QueueClick(15, 1);  // League
    headless::QueueClick(10, 6);  // Deduct league points
    headless::QueueClick(45, 12);
    headless::QueueClick(30, 13);  // team 1
    headless::QueueKeys("5\r");
    EXPECT_THROW(shell::Run(), headless::ScriptExhausted);
    EXPECT_EQ(RowText(11).substr(16, 15), teamtext::PaddedTeamName(1));
    EXPECT_EQ(RowText(11).substr(32, 2), " 5");

    FreshProcess();
    headless::QueueClick(40, 24);  // the run before ended unsaved: its change is put back
    Continue();
    headless::QueueClick(15, 1);
    headless::QueueClick(10, 6);
    headless::QueueClick(45, 12);
    headless::QueueClick(30, 13);
    headless::QueueKeys("5\r");
    headless::QueueClick(45, 30);  // Return to Main Menu
    headless::QueueClick(70, 12);  // Exit
    EXPECT_EQ(shell::Run(), 0);

    FreshProcess();
    Continue();
    EXPECT_THROW(shell::Run(), headless::ScriptExhausted);
    EXPECT_EQ(league::Team(1).pointsDeducted, 5);
    EXPECT_EQ(league::Team(1).points, before.points + before.pointsDeducted - 5);
}

}  // namespace
