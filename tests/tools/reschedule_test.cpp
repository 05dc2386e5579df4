// Rearranged matches: a new date within the season, the season's ends widened, a played
// match's result kept, a file of new dates refused whole when a line is bad.
#include "reschedule.h"

#include <gtest/gtest.h>

#include <string>

#include "civil_date.h"
#include "fixtures/calendar.h"
#include "fixtures/posting.h"
#include "league/league_data.h"
#include "league/league_info.h"
#include "support/program.h"
#include "support/temp_dir.h"
#include "tools/tool_run.h"

using namespace testsupport;

namespace {

class Reschedule : public ::testing::Test {
  protected:
    void SetUp() override {
        FreshProcess();
        ASSERT_EQ(MakeTestLeague(4).status, 0);
        FreshProcess();
        calendar::InitCalendar();
        leagueinfo::ReadLeague("TST");
    }
    TempDir dir;
};

civildate::Date DateOf(int home, int away) {
    return civildate::InSeason(league::Cell(home, away).Date(), 2026);
}

TEST_F(Reschedule, MovesKeepResultsAndWidenTheSeason) {
    posting::PostResult(1, 2, 3, 1);
    const league::SeasonDate first = league::Current().params.seasonFirstDate;
    const civildate::Date later{2027, 7, 30};
    const reschedule::Applied applied = reschedule::Apply(
        {{0, 1, 2, later}, {0, 3, 4, DateOf(3, 4)}, {0, 2, 1, civildate::Date{2026, 8, 1}}});
    EXPECT_EQ(applied.moved, 2);
    EXPECT_EQ(applied.unchanged, 1);
    EXPECT_TRUE(applied.widened);
    EXPECT_EQ(DateOf(1, 2), later);
    EXPECT_EQ(league::Cell(1, 2).homeGoals, 3);
    EXPECT_EQ(league::Cell(1, 2).awayGoals, 1);
    const league::LeagueParameters& p = league::Current().params;
    EXPECT_EQ(p.seasonLastDate, (league::SeasonDate{30, 7}));
    EXPECT_EQ(p.seasonFirstDate, (league::SeasonDate{1, 8}));
    EXPECT_NE(p.seasonFirstDate, first);
}

TEST_F(Reschedule, FileOfNewDatesIsCheckedWhole) {
    struct Case {
        const char* what;
        std::string text;
        std::string faults;
        std::size_t moves;
    };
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
        for (const std::string& f : r.faults) faults += f + "\n";
        EXPECT_EQ(faults, c.faults);
        EXPECT_EQ(r.moves.size(), c.moves);
    }
}

}  // namespace
