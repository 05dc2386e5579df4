// Changing a league after new: set for its name, zones, tie-break and points for a win,
// deduct for a team's points deducted; each checked as new checks it, all or nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "league/league_data.h"
#include "league/league_info.h"
#include "matches/calendar.h"
#include "refusal.h"
#include "season_name.h"
#include "support/program.h"
#include "support/temp_dir.h"
#include "tools/tool_run.h"

using namespace testsupport;

namespace {

// The teams' names in table order, from the CSV export.
std::vector<std::string> TableOrder() {
    const ToolRun run = RunTool({"export", "table"});
    std::vector<std::string> teams;
    // Skips the heading line, so the loop begins at the first team's row.
    std::size_t at = run.out.find('\n') + 1;
    while (at < run.out.size()) {
        const std::size_t end = run.out.find('\n', at);
        const std::string line = run.out.substr(at, end - at);
        // This is the second comma of the row, and the team name is the text between it and the
        // third. In a row such as a,b,Team 2,c it is at 3, so the name starts at 4 and runs to the
        // comma at 10.
        const std::size_t first = line.find(',', line.find(',') + 1);
        teams.push_back(line.substr(first + 1, line.find(',', first + 1) - first - 1));
        at = end + 1;
    }
    return teams;
}

// Starts each test with four teams, one promotion place and two results. Team 1 and Team 2 have 3
// points each, with goal differences of +2 and +1 and goals scored of 2 and 4, so the order of the
// top two shows which tie-break is in force. Team 4 (-1, 3 goals) and Team 3 (-2, none) follow
// without points.
class LeagueSettings : public ::testing::Test {
  protected:
    void SetUp() override {
        FreshProcess();
        ASSERT_EQ(MakeTestLeague(4, {"--promotion", "1"}).status, 0);
        // Level on points: Team 1 better on goal difference, Team 2 on goals scored.
        const ToolRun imported = RunTool({"import", "--any-date", "-"},
                                         "2026-08-08,Team 1,Team 3,2,0\n"
                                         "2026-08-08,Team 2,Team 4,4,3\n");
        ASSERT_EQ(imported.status, 0) << imported.err;
    }
    TempDir dir;
};

TEST_F(LeagueSettings, SetRefusesWhatNewRefusesAndChangesNothing) {
    // The cases give 64 for a command line wrong in itself, 65 for a value or team that does not
    // fit this league, and 66 for a league that is not there. The zone case relies on the
    // promotion place from SetUp: 1 + 2 extra + 2 relegation = 5 places in a league of 4.
    const std::vector<Refused> refused{
        {{"set"}, 64, "nothing to set: name a setting to change"},
        {{"set", "--win-points", "0"}, 64, "--win-points needs a whole number from 1 to 9"},
        {{"set", "--win-points", "10"}, 64, "--win-points needs a whole number from 1 to 9"},
        {{"set", "--tie-break", "coin"},
         64,
         "--tie-break is goal-difference, goals-scored or head-to-head, not \"coin\""},
        {{"set", "--relegation", "4"}, 65, "the relegation places must be fewer than the 4 teams"},
        {{"set", "--promotion-extra", "2", "--relegation", "2"},
         65,
         "cover 5 places; the league has 4"},
        {{"set", "--name", "A name of thirty-one characters"}, 65, "it may have at most 30"},
        {{"set", "--name", "\xE2\x98\x83"}, 65, "has a character that Pitchkeeper cannot show"},
        {{"set", "-l", "XYZ", "--promotion", "1"}, 66, "there is no league XYZ here"},
        {{"set", "--promotion", "1", "file.txt"}, 64, "set takes no file"},
        {{"deduct", "Team 1"}, 64, "deduct takes the team and the points deducted"},
        {{"deduct", "Team 1", "100"}, 64, "a whole number from 0 to 99, not \"100\""},
        {{"deduct", "Team 1", "3x"}, 64, "a whole number from 0 to 99, not \"3x\""},
        {{"deduct", "Team 9", "3"}, 65, "no team \"Team 9\" in the league (did you mean"},
    };
    // Taken before the first refusal, so a partial write by one of the commands would show in the
    // comparison after them.
    const auto before = FilesBelow();
    ExpectRefused(refused);
    EXPECT_EQ(FilesBelow(), before);
    // Promotion is already 1: setting a value the league holds is accepted, not refused, and still
    // must leave the files as they were.
    const ToolRun same = RunTool({"set", "--promotion", "1"});
    EXPECT_EQ(same.out, "TST, Test League 2026-27: nothing changed.\n");
    EXPECT_EQ(FilesBelow(), before);
}

TEST_F(LeagueSettings, SetChangesTheRulesAndTheTableFollows) {
    // The order before the change, on goal difference; without it the new order below would not
    // prove that the rule made the difference.
    EXPECT_EQ(TableOrder()[0], "Team 1");
    const ToolRun set =
        RunTool({"set", "--tie-break", "goals-scored", "--win-points", "2", "--relegation", "1",
                 "--relegation-extra", "1", "--name", "Fourth Division 2026-27"});
    ASSERT_EQ(set.status, 0) << set.err;
    // The settings are reported in a fixed order, not that of the command line, and the league is
    // already called by its new name.
    EXPECT_EQ(set.out,
              "Set TST, Fourth Division 2026-27: name \"Fourth Division 2026-27\" (was \"Test "
              "League\"), points for a win 2 (was 3), tie-break goals-scored (was "
              "goal-difference), relegation 1 (was 0), relegation extra 1 (was 0).\n");
    // A win now gives 2 points, so Team 2 and Team 1 stay level and goals scored decide, 4 against
    // 2. The teams on no points are split the same way, Team 4 with 3 goals and Team 3 with none.
    EXPECT_EQ(TableOrder(), (std::vector<std::string>{"Team 2", "Team 1", "Team 4", "Team 3"}));
    // Loads the league so that the stored settings are tested as well as the text the command
    // printed.
    LoadLeague("TST");
    const league::LeagueParameters& p = league::Current().params;
    EXPECT_EQ(p.leagueName, "Fourth Division 2026-27");
    EXPECT_EQ(p.pointsForWin, 2);
    EXPECT_EQ(p.tieBreak, league::TieBreak::GoalsScored);
    // Promotion was not named in the command, so it must keep its value from SetUp.
    EXPECT_EQ(p.promotionPlaces, 1);
    EXPECT_EQ(p.relegationPlaces, 1);
    EXPECT_EQ(p.relegationZoneExtra, 1);
    // Team 1's one win was entered at 3 points; 2 here shows that points already earned are worked
    // out again.
    EXPECT_EQ(league::Team(1).points, 2);
    // The points agree with the scores under the new rule.
    EXPECT_EQ(RunTool({"check"}).status, 0);
}

TEST_F(LeagueSettings, SetChoosesTheHeadToHeadRuleByItsName) {
    const ToolRun set = RunTool({"set", "--tie-break", "head-to-head"});
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_NE(set.out.find("tie-break head-to-head (was goal-difference)"), std::string::npos)
        << set.out;
    LoadLeague("TST");
    // Ties the name given on the command line to the stored rule, which the printed message alone
    // would not prove.
    EXPECT_EQ(league::Current().params.tieBreak, league::TieBreak::HeadToHead);
    EXPECT_EQ(RunTool({"check"}).status, 0);
}

TEST_F(LeagueSettings, DeductTakesPointsOffAndZeroGivesThemBack) {
    // The team is found although its name is typed in small letters, and the answer uses the
    // league's own spelling. Its 3 points less 5 give -2, so a total may fall below zero.
    const ToolRun took = RunTool({"deduct", "team 1", "5"});
    ASSERT_EQ(took.status, 0) << took.err;
    EXPECT_EQ(took.out,
              "Team 1: 5 points deducted in TST, Test League 2026-27 (none before); "
              "-2 points now.\n");
    // Team 1 drops below the two teams on no points, which goal difference keeps in the order Team
    // 4, Team 3.
    EXPECT_EQ(TableOrder(), (std::vector<std::string>{"Team 2", "Team 4", "Team 3", "Team 1"}));
    EXPECT_EQ(RunTool({"check"}).status, 0);
    const auto before = FilesBelow();
    // The number is the whole deduction, not an addition to it: a second 5 leaves 5 rather than
    // making 10, and nothing is written.
    EXPECT_EQ(RunTool({"deduct", "Team 1", "5"}).out,
              "Team 1 keeps 5 points deducted in TST, Test League 2026-27.\n");
    EXPECT_EQ(FilesBelow(), before);
    // Zero removes the deduction, so Team 1 is back on 3 points and leads again on goal
    // difference.
    EXPECT_EQ(RunTool({"deduct", "Team 1", "0"}).out,
              "Team 1: the deduction of 5 points removed in TST, Test League 2026-27.\n");
    EXPECT_EQ(TableOrder()[0], "Team 1");
}

TEST(SeasonName, ASeasonInTheNameIsFoundAndMovedOn) {
    struct Case {
        const char* name;
        int year;
        bool holds;
        const char* next;
    };
    // A season counts only if its first year is the one asked for and a second year follows, in
    // two or four digits, a form the next season keeps. A further digit on either side rules it
    // out, as in 12004-05 and 2004-056. The century turns correctly: 1999-00 becomes 2000-01.
    const Case cases[] = {
        {"Coca-Cola Championship 2004-05", 2004, true, "Coca-Cola Championship 2005-06"},
        {"League 2004/2005", 2004, true, "League 2005/2006"},
        {"Liga 1999-00", 1999, true, "Liga 2000-01"},
        {"2004-05 Cup", 2004, true, "2005-06 Cup"},
        {"League 2004-05", 2005, false, "League 2004-05"},  // another season
        {"League 12004-05", 2004, false, "League 12004-05"},
        {"League 2004-056", 2004, false, "League 2004-056"},
        {"League 2004", 2004, false, "League 2004"},
        {"Test League", 2026, false, "Test League"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(seasonname::HoldsSeason(c.name, c.year), c.holds);
        // A name without the season asked for comes back unchanged.
        EXPECT_EQ(seasonname::NextSeasonName(c.name, c.year), c.next);
        // The season text is added only where the name does not hold the season: League 2004
        // becomes League 2004 S, while 2004-05 Cup stays as it is.
        EXPECT_EQ(seasonname::Titled(c.name, c.year, "S"),
                  c.holds ? std::string(c.name) : std::string(c.name) + " S");
    }
}

}  // namespace
