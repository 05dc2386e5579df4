// Rearranged matches: a new date within the season, the season's ends widened, a played
// match's result kept, a file of new dates refused whole when a line is bad.
#include "reschedule.h"

#include <gtest/gtest.h>

#include <string>

#include "civil_date.h"
#include "league/fixture_files.h"
#include "league/league_data.h"
#include "league/league_info.h"
#include "league/league_table_file.h"
#include "matches/calendar.h"
#include "matches/date_fixtures_screen.h"
#include "matches/posting.h"
#include "platform/dos_file.h"
#include "platform/headless.h"
#include "support/program.h"
#include "support/temp_dir.h"
#include "tools/tool_run.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "ui/text.h"

using namespace testsupport;

namespace {

// Tests moving matches at three depths: reschedule::Apply on the league in memory, ReadMoves on
// the text of a dates file, and the reschedule command followed by the program's own date screen.
// SetUp makes a four-team league and then loads it, so a test starts with TST in the global league
// state that posting, Apply and the screen share. The command works on the league's files instead,
// so a test that runs it saves memory first and loads again afterwards.
class Reschedule : public ::testing::Test {
  protected:
    void SetUp() override {
        FreshProcess();
        ASSERT_EQ(MakeTestLeague(4).status, 0);
        LoadLeague("TST");
    }
    TempDir dir;
};

TEST_F(Reschedule, MovesKeepResultsAndWidenTheSeason) {
    posting::PostResult(1, 2, 3, 1);
    const league::SeasonDate first = league::Current().params.seasonFirstDate;
    const civildate::Date later{2027, 7, 30};
    // The second move gives 3 v 4 the date it already has, so it counts as unchanged: three moves
    // in, two moved and one not. The other two reach beyond the listed season, one at each end.
    const reschedule::Applied applied = reschedule::Apply({{0, 1, 2, later},
                                                           {0, 3, 4, TestLeagueDate(3, 4)},
                                                           {0, 2, 1, civildate::Date{2026, 8, 1}}});
    EXPECT_EQ(applied.moved, 2);
    EXPECT_EQ(applied.unchanged, 1);
    EXPECT_TRUE(applied.widened);
    EXPECT_EQ(TestLeagueDate(1, 2), later);
    EXPECT_EQ(league::Cell(1, 2).homeGoals, 3);
    EXPECT_EQ(league::Cell(1, 2).awayGoals, 1);
    const league::LeagueParameters& p = league::Current().params;
    // A SeasonDate is a day and a month without a year, so 30 July 2027 is {30, 7}.
    EXPECT_EQ(p.seasonLastDate, (league::SeasonDate{30, 7}));
    EXPECT_EQ(p.seasonFirstDate, (league::SeasonDate{1, 8}));
    // Without this the check above would also pass for a season that had begun on 1 August before
    // the move.
    EXPECT_NE(p.seasonFirstDate, first);
}

TEST_F(Reschedule, FileOfNewDatesIsCheckedWhole) {
    struct Case {
        const char* what;
        std::string text;
        std::string faults;
        std::size_t moves;
    };
    // In the football-data case 07/10/2026 has to be read day first: as 10 July 2026 it would fall
    // before the season's 1 August start and give a fault. The repeated match shows that sound
    // lines are still returned beside the faults, so a caller has to look at both.
    const std::vector<Case> cases{
        {"plain with a heading, any letter case", "Date,Home,Away\n2026-10-07,team 1,TEAM 2\n", "",
         1},
        {"football-data", "Div,Date,Time,HomeTeam,AwayTeam\nX,07/10/2026,19:45,Team 3,Team 4\n", "",
         1},
        {"outside the season and an unknown team",
         "2027-08-01,Team 1,Team 2\n2026-10-07,Team 5,Team 2\n",
         "line 1: Team 1 v Team 2 cannot move to 2027-08-01: the season 2026-2027 runs from 1 "
         "August 2026 to 31 July 2027\n"
         "line 2: no team \"Team 5\" in the league (did you mean Team 1, Team 2 or Team 3?)\n",
         0},
        {"one match twice", "2026-10-07,Team 1,Team 2\n2026-10-14,Team 1,Team 2\n",
         "line 2: Team 1 v Team 2 has a new date on line 1 already\n", 1},
        {"itself", "2026-10-07,Team 1,team 1\n",
         "line 1: Team 1 v Team 1: a team cannot play itself\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const reschedule::Reading r = reschedule::ReadMoves(c.text);
        std::string faults;
        for (const leaguetool::LineFault& f : r.faults) faults += leaguetool::Shown(f) + "\n";
        EXPECT_EQ(faults, c.faults);
        EXPECT_EQ(r.moves.size(), c.moves);
    }
}

// The program reads the fixtures file at start: a match moved by the tool shows on its new
// date in the date screen, its result kept.
TEST_F(Reschedule, PitchkeeperShowsAMovedMatchOnItsNewDate) {
    posting::PostResult(1, 2, 3, 1);
    // The 3-1 is only in memory so far. The table and the scores go out in one save, committed
    // before the command runs.
    dosfile::Save save;
    tablefile::WriteLeagueTable(save);
    fixturefiles::WriteScores(save);
    save.Commit();
    const ToolRun moved = RunTool({"reschedule", "team 1", "TEAM 2", "2026-10-07"});
    ASSERT_EQ(moved.status, 0) << moved.err;
    EXPECT_NE(moved.out.find("moved from Saturday, 8 Aug 2026 to Wednesday, 7 Oct 2026 (its "
                             "result kept)"),
              std::string::npos)
        << moved.out;

    // Memory still has the old date, so the league is read again from the files the command
    // changed.
    LoadLeague("TST");
    screen::ResetScreen();
    mouse::SetMouseRows(50);
    league::Current().dateInView = {7, 10};
    RunUntilScriptEnds(datefixtures::FixturesForDateScreen);
    // The 40 columns are a space, a border, 37 of heading and a border; in the match row below, 2
    // + 15 + 7 + 15 + 1.
    EXPECT_EQ(RowText(9).substr(9, 40),
              " \xB3" + text::CentreText("Fixtures for Wednesday, 7 Oct 2026", 37) + "\xB3");
    EXPECT_EQ(RowText(11).substr(9, 40), " \xB3" + text::PadRight("Team 1", 15) + "\xB3 3-1 \xB3" +
                                             text::PadRight("Team 2", 15) + "\xB3");
}

}  // namespace
