// The season reset: the dialog and its buttons, and what "Yes" clears and keeps.
#include "league/season_reset.h"

#include <gtest/gtest.h>

#include <string>

#include "league/standings.h"
#include "platform/headless.h"
#include "platform/video.h"
#include "shell/startup.h"
#include "support/league_builder.h"
#include "support/program.h"
#include "support/temp_dir.h"
#include "ui/mouse.h"
#include "ui/screen.h"

using namespace testsupport;

namespace {

// A league part way through its season: results, a deduction and a table out of team order.
class SeasonReset : public ::testing::Test {
  protected:
    // The order counts: the records must be in place before SortTable can arrange them, and
    // FreshProcess comes ahead of everything that sets up state.
    void SetUp() override {
        FreshProcess();
        mouse::MousePresent();
        // The tests click as far down as row 38, in the help viewer, so the mouse needs more than
        // 25 rows.
        mouse::SetMouseRows(50);
        BuildLeague(4);
        SetRecord(1, 0, 1, 1, 2, 4);
        // Only this team is given the extra last argument, the points deduction that a reset must
        // also clear.
        SetRecord(2, 2, 0, 0, 5, 1, 3);
        SetRecord(3, 1, 1, 0, 3, 2);
        SetRecord(4, 0, 0, 2, 1, 4);
        // Each cell is the date followed by home and away goals.
        league::Cell(2, 1) = {12, 8, 3, 1};
        league::Cell(3, 4) = {12, 9, 2, 0};
        league::Cell(1, 3) = {4, 10, league::Postponed, league::Postponed};
        standings::SortTable();
        screen::ResetScreen();
    }
};

// The dialog at column 22, row 15: buttons on rows 26 to 28.
void Yes() {
    // Clicks are queued by column and row before the dialog opens and are consumed once it runs.
    // The Yes label starts 3 columns into the dialog, covering columns 25 to 29, so column 26 hits
    // it; row 27 is the middle of the button.
    headless::QueueClick(26, 27);
}
void No() {
    headless::QueueClick(35, 27);
}
// HELP, then the help viewer's exit button.
void Help() {
    headless::QueueClick(48, 27);
    // Closing the viewer returns to the dialog, which still wants an answer, so a Yes or No has to
    // be queued after this.
    headless::QueueClick(60, 38);
}

TEST_F(SeasonReset, TheDialogWrapsItsTextBetweenWordsAndOffersYesNoAndHelp) {
    // With no clicks queued the dialog draws itself, asks for input and is ended by the exception,
    // which leaves it on the screen for the checks below.
    EXPECT_THROW(seasonreset::ConfirmSeasonReset(22, 15), headless::ScriptExhausted);
    // Column 22 is index 21 of the row's text, and the dialog is 34 columns wide, reaching column
    // 55.
    const auto Dialog = [](int row) { return RowText(row).substr(21, 34); };
    const auto Blanks = [](std::size_t n) { return std::string(n, ' '); };
    EXPECT_EQ(Dialog(15), Blanks(34));
    EXPECT_EQ(Dialog(16), "   Are you sure?" + Blanks(18));
    // The underline is as long as the title, 13 characters, and 3 + 13 + 18 fills the width of 34.
    EXPECT_EQ(Dialog(17), "   " + std::string(13, '\xC4') + Blanks(18));
    EXPECT_EQ(Dialog(18), Blanks(34));
    EXPECT_EQ(Dialog(19), " Do you really want to reset the  ");
    EXPECT_EQ(Dialog(20), " league table and all the scores  ");
    EXPECT_EQ(Dialog(21), " you have entered this season?    ");
    EXPECT_EQ(Dialog(22), Blanks(34));
    EXPECT_EQ(Dialog(23), " (All points deductions will also ");
    EXPECT_EQ(Dialog(24), " be reset)" + Blanks(24));
    EXPECT_EQ(video::AttributeAt(23, 16), 0x34);    // red on cyan
    EXPECT_EQ(video::AttributeAt(23, 19), 0x38);    // dark grey on cyan
    EXPECT_EQ(video::AttributeAt(55, 30) >> 4, 3);  // the dialog's last cell, on cyan
    // This cell and the next lie just right of the dialog and just below it. They keep the
    // screen's own attribute, so nothing is painted outside columns 22 to 55 and rows 15 to 30.
    EXPECT_EQ(video::AttributeAt(56, 30), 0x17);
    EXPECT_EQ(video::AttributeAt(22, 31), 0x17);
    EXPECT_EQ(Dialog(27).substr(3, 5), " Yes ");
    EXPECT_EQ(Dialog(27).substr(12, 4), " No ");
    EXPECT_EQ(Dialog(27).substr(24, 6), " HELP ");
    EXPECT_EQ(video::AttributeAt(25, 26), 0x20);  // black on green
    EXPECT_EQ(video::AttributeAt(46, 28), 0x4F);  // white on red
    EXPECT_EQ(Dialog(26).substr(0, 3), Blanks(3));
}

TEST_F(SeasonReset, TheAnswerIsYesOrNoWithHelpInBetweenAndTheScreenComesBack) {
    struct Case {
        const char* label;
        void (*clicks)();
        bool answer;
    };
    // The miss at column 40, row 20 falls on the dialog's text, where there is no button, and must
    // neither answer nor close it.
    const Case cases[] = {
        {"No", [] { No(); }, false},
        {"Yes", [] { Yes(); }, true},
        {"HELP, then Yes", [] { Help(), Yes(); }, true},
        {"a miss, HELP, then No", [] { headless::QueueClick(40, 20), Help(), No(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const video::Memory before = video::Screen();
        const screen::TextState state = screen::SaveTextState();
        c.clicks();
        EXPECT_EQ(seasonreset::ConfirmSeasonReset(22, 15), c.answer);
        // Every queued click must have been used, or a leftover would answer the next case's
        // dialog.
        EXPECT_EQ(headless::PendingEvents(), 0);
        EXPECT_EQ(video::Screen(), before);
        EXPECT_EQ(screen::SaveTextState().attribute, state.attribute);
        EXPECT_EQ(screen::SaveTextState().windowBottomRight, state.windowBottomRight);
    }
}

TEST_F(SeasonReset, NoLeavesEveryRecordDeductionAndScore) {
    // A copy taken before the reset, whereas now below refers to the live league.
    const league::League before = league::Current();
    No();
    seasonreset::ResetSeason();
    const league::League& now = league::Current();
    EXPECT_EQ(now.teams, before.teams);
    EXPECT_EQ(now.tableOrder, before.tableOrder);
    EXPECT_EQ(league::Cell(2, 1).homeGoals, 3);
    EXPECT_EQ(league::Cell(1, 3).homeGoals, league::Postponed);
}

TEST_F(SeasonReset, YesClearsRecordsOrderAndScoresKeepingNamesAndDates) {
    const league::League before = league::Current();
    // If the table were already in team order, the check that the reset restores that order would
    // prove nothing.
    ASSERT_NE(before.tableOrder[1], 1);
    Help();
    Yes();
    seasonreset::ResetSeason();
    for (int t = 1; t <= 4; ++t) {
        SCOPED_TRACE(t);
        // A default record with just the name put back is the whole expectation, so one comparison
        // covers results, goals and deduction together.
        league::TeamRecord cleared;
        cleared.name = TeamIn(before.teams, t).name;
        EXPECT_EQ(league::Team(t), cleared);
        EXPECT_EQ(league::TeamAt(t), t);
    }
    // The diagonal is included, so the cells where a team would meet itself are also expected to
    // be unplayed.
    for (int i = 1; i <= 4; ++i) {
        for (int j = 1; j <= 4; ++j) {
            const league::FixtureCell& c = league::Cell(i, j);
            EXPECT_EQ(c.homeGoals, league::NotPlayed);
            EXPECT_EQ(c.awayGoals, league::NotPlayed);
            EXPECT_EQ(c.Date(), CellIn(before, i, j).Date());
        }
    }
}

// From the League menu of the program itself: nothing reaches the disk until the program
// ends, and then the cleared season does.
TEST(SeasonResetInTheProgram, TheClearedSeasonIsWrittenOnlyWhenTheLeagueIsPutAway) {
    // All three runs below share this directory, so each starts from what the previous one left on
    // disk.
    TempDir dir;
    FreshProcess();
    CopySample();
    const auto table = ReadBytes("LeagTabl.PRM");
    const auto scores = ReadBytes("Scores.PRM");
    const auto openReset = [] {
        headless::QueueClick(40, 33);  // the About box's Continue
        headless::QueueClick(15, 1);   // League
        headless::QueueClick(10, 7);   // Reset league & scores
    };
    openReset();
    Yes();
    // The clicks run out after Yes, so the exception cuts the program off before its normal end.
    // The league in memory is already cleared while both files still hold their old bytes.
    EXPECT_THROW(shell::Run(), headless::ScriptExhausted);
    EXPECT_EQ(league::Team(1).points, 0);
    EXPECT_EQ(ReadBytes("LeagTabl.PRM"), table);
    EXPECT_EQ(ReadBytes("Scores.PRM"), scores);

    FreshProcess();
    // Events are taken in order, so this answer has to be queued ahead of the click on the About
    // box.
    headless::QueueClick(40, 24);  // the run before ended unsaved: its reset is put back
    openReset();
    Yes();
    headless::QueueClick(70, 12);  // Exit
    EXPECT_EQ(shell::Run(), 0);
    EXPECT_NE(ReadBytes("LeagTabl.PRM"), table);

    FreshProcess();  // the next run finds an empty season
    // No click to put a reset back is needed here, because the second run ended through Exit.
    headless::QueueClick(40, 33);
    EXPECT_THROW(shell::Run(), headless::ScriptExhausted);
    const int teams = league::Current().params.teamCount;
    // Without this, a league that failed to load would let the loops below pass with nothing
    // checked.
    ASSERT_GT(teams, 1);
    for (int t = 1; t <= teams; ++t) {
        EXPECT_EQ(league::Team(t).played, 0);
        EXPECT_EQ(league::Team(t).pointsDeducted, 0);
        for (int j = 1; j <= teams; ++j) EXPECT_EQ(league::Cell(t, j).homeGoals, -1);
    }
}

}  // namespace
