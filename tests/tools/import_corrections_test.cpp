// Results that came in wrong: a result played on another date moves its match there, "-"
// takes a result out, empty goals for a played match are warned of, a dry run writes
// nothing, and a move that gives a team two matches on one day is noted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "civil_date.h"
#include "league/league_data.h"
#include "league/league_info.h"
#include "matches/calendar.h"
#include "refusal.h"
#include "support/league_check.h"
#include "support/program.h"
#include "support/temp_dir.h"
#include "tools/tool_run.h"

using namespace testsupport;

namespace {

class ImportCorrections : public ::testing::Test {
  protected:
    void SetUp() override {
        FreshProcess();
        ASSERT_EQ(MakeTestLeague(4).status, 0);
        LoadLeague("TST");
    }
    static std::string IsoOf(int home, int away) {
        return civildate::IsoText(TestLeagueDate(home, away));
    }
    // Every file of the league, to show that a refused or dry run wrote nothing.
    static std::vector<std::vector<std::uint8_t>> Files() {
        std::vector<std::vector<std::uint8_t>> files;
        for (const char* name : {"LeagInfo.TST", "LeagTabl.TST", "Fixtures.TST", "Scores.TST"})
            files.push_back(ReadBytes(name));
        return files;
    }
    // The other match of Team 1 v Team 3's round: Team 2's against Team 4.
    static std::pair<int, int> OtherOfTheRound() {
        for (int h = 1; h <= 4; ++h)
            for (int a = 1; a <= 4; ++a)
                if (h != a && h % 2 == 0 && a % 2 == 0 &&
                    TestLeagueDate(h, a) == TestLeagueDate(1, 3))
                    return {h, a};
        return {0, 0};
    }
    TempDir dir;
};

TEST_F(ImportCorrections, AnyDateMovesTheMatchToTheDatePlayedAndSaysSo) {
    const std::string listed = IsoOf(1, 2);
    WriteText("r.csv", "2026-12-30,Team 1,Team 2,2,1\n");
    EXPECT_EQ(RunTool({"import", "r.csv"}).status, leaguetool::DataStatus);
    const ToolRun run = RunTool({"import", "--any-date", "r.csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Moved: r.csv: line 1: Team 1 v Team 2 moved from " + listed +
                           " to 2026-12-30, the date it was played\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("1 new, 0 changed, 0 as they were; 0 postponed; 1 match moved to the "
                           "date played.\n"),
              std::string::npos)
        << run.out;
    LoadLeague("TST");
    EXPECT_EQ(TestLeagueDate(1, 2), (civildate::Date{2026, 12, 30}));
    EXPECT_EQ(league::Cell(1, 2).homeGoals, 2);
    EXPECT_EQ(LeagueProblems("TST"), std::vector<std::string>{});

    // The same result again: on its new date now, nothing moves.
    const ToolRun again = RunTool({"import", "--any-date", "r.csv"});
    EXPECT_EQ(again.out.find("Moved:"), std::string::npos) << again.out;

    // A date the match cannot move to is refused, whole.
    const auto before = Files();
    WriteText("late.csv", "2027-08-02,Team 3,Team 4,1,0\n");
    const ToolRun late = RunTool({"import", "--any-date", "late.csv"});
    EXPECT_EQ(late.status, leaguetool::DataStatus);
    EXPECT_NE(late.err.find("line 1: Team 3 v Team 4 cannot move to 2027-08-02"), std::string::npos)
        << late.err;
    EXPECT_EQ(Files(), before);
}

TEST_F(ImportCorrections, ADashForBothGoalsTakesAResultOutAndEmptyGoalsAreWarnedOf) {
    WriteText("r.csv", IsoOf(1, 2) + ",Team 1,Team 2,2,1\n" + IsoOf(3, 4) + ",Team 3,Team 4,P,P\n" +
                           IsoOf(2, 1) + ",Team 2,Team 1,1,1\n");
    ASSERT_EQ(RunTool({"import", "r.csv"}).status, 0);
    WriteText("fix.csv", IsoOf(1, 2) + ",Team 1,Team 2,-,-\n" + IsoOf(3, 4) +
                             ",Team 3,Team 4,-,-\n" + IsoOf(2, 1) + ",Team 2,Team 1,,\n" +
                             IsoOf(4, 3) + ",Team 4,Team 3,-,-\n");
    const ToolRun run = RunTool({"import", "fix.csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Warning: fix.csv: line 3: Team 2 v Team 1 has the result 1-1, which "
                           "empty goals leave as it is (\"-\" for both goals takes it out)\n"),
              std::string::npos)
        << run.out;
    // Team 4 v Team 3 had nothing to take out: as it was.
    EXPECT_NE(run.out.find("Imported 3 results into TST, Test League 2026-27: 0 new, 2 changed, "
                           "1 as they were; 0 postponed, 2 taken out.\n"),
              std::string::npos)
        << run.out;
    LoadLeague("TST");
    EXPECT_EQ(league::Cell(1, 2).homeGoals, league::NotPlayed);
    EXPECT_EQ(league::Cell(3, 4).homeGoals, league::NotPlayed);
    EXPECT_EQ(league::Cell(2, 1).homeGoals, 1);
    EXPECT_EQ(league::Team(1).played, 1);
    EXPECT_EQ(league::Team(1).points, 1);
    EXPECT_EQ(LeagueProblems("TST"), std::vector<std::string>{});

    // One dash is no score.
    WriteText("half.csv", IsoOf(1, 2) + ",Team 1,Team 2,-,1\n");
    const ToolRun half = RunTool({"import", "half.csv"});
    EXPECT_EQ(half.status, leaguetool::DataStatus);
    EXPECT_NE(half.err.find("is neither two numbers nor \"P\" for postponed nor \"-\""),
              std::string::npos)
        << half.err;
}

TEST_F(ImportCorrections, ADryRunChecksAndReportsEverythingAndWritesNothing) {
    const auto before = Files();
    WriteText("r.csv", "2026-12-30,Team 1,Team 2,2,1\n" + IsoOf(3, 4) + ",Team 3,Team 4,0,0\n");
    const ToolRun run = RunTool({"import", "--any-date", "--dry-run", "r.csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Moved: r.csv: line 1: Team 1 v Team 2"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Would import 2 results into TST, Test League 2026-27: 2 new"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("Dry run: nothing written.\n"), std::string::npos) << run.out;
    EXPECT_EQ(Files(), before);

    WriteText("d.csv", "2026-12-30,Team 1,Team 2\n");
    const ToolRun dates = RunTool({"import", "--dates", "--dry-run", "d.csv"});
    ASSERT_EQ(dates.status, 0) << dates.err;
    EXPECT_NE(dates.out.find("1 match moved"), std::string::npos) << dates.out;
    EXPECT_NE(dates.out.find("Dry run: nothing written.\n"), std::string::npos) << dates.out;
    EXPECT_EQ(Files(), before);

    // A fault is reported as for real.
    WriteText("bad.csv", IsoOf(1, 2) + ",Team 1,Team 9,2,1\n");
    const ToolRun bad = RunTool({"import", "--dry-run", "bad.csv"});
    EXPECT_EQ(bad.status, leaguetool::DataStatus);
    EXPECT_NE(bad.err.find("bad.csv: line 1: no team \"Team 9\" in the league"), std::string::npos)
        << bad.err;
    EXPECT_EQ(Files(), before);
}

// Team 1 v Team 2 moved onto the day of Team 1 v Team 3 and of the round's other match:
// both its teams play twice, noted as new --fixtures notes it.
TEST_F(ImportCorrections, AMoveOntoAnotherMatchOfATeamIsNoted) {
    const std::string day = IsoOf(1, 3);
    const auto [h, a] = OtherOfTheRound();
    ASSERT_NE(h, 0);
    const std::string other = "Team " + std::to_string(h) + " v Team " + std::to_string(a);
    const std::string also1 = "Team 1 plays twice on " + day + " (also Team 1 v Team 3)";
    const std::string also2 = "Team 2 plays twice on " + day + " (also " + other + ")";

    const ToolRun moved = RunTool({"reschedule", "Team 1", "Team 2", day});
    ASSERT_EQ(moved.status, 0) << moved.err;
    EXPECT_NE(moved.out.find("Note: " + also1 + "\n"), std::string::npos) << moved.out;
    EXPECT_NE(moved.out.find("Note: " + also2 + "\n"), std::string::npos) << moved.out;

    ASSERT_EQ(MakeTestLeague(4, {"--force"}).status, 0);
    WriteText("d.csv", day + ",Team 1,Team 2\n");
    const ToolRun dates = RunTool({"import", "--dates", "d.csv"});
    ASSERT_EQ(dates.status, 0) << dates.err;
    EXPECT_NE(dates.out.find("Note: d.csv: line 1: " + also1 + "\n"), std::string::npos)
        << dates.out;

    ASSERT_EQ(MakeTestLeague(4, {"--force"}).status, 0);
    WriteText("r.csv", day + ",Team 1,Team 2,1,0\n");
    const ToolRun results = RunTool({"import", "--any-date", "r.csv"});
    ASSERT_EQ(results.status, 0) << results.err;
    EXPECT_NE(results.out.find("Note: r.csv: line 1: " + also2 + "\n"), std::string::npos)
        << results.out;

    // The words are those of a fixture list with the same two matches on one day.
    ASSERT_EQ(MakeTestLeague(4, {"--force"}).status, 0);
    const ToolRun list = RunTool({"export", "fixtures"});
    std::string fixtures;
    for (std::size_t at = 0; at < list.out.size();) {
        const std::size_t end = list.out.find('\n', at);
        std::string line = list.out.substr(at, end - at);
        if (line.find(",Team 1,Team 2,") != std::string::npos) line = day + line.substr(10);
        fixtures += line + "\n";
        at = end + 1;
    }
    WriteText("f.csv", fixtures);
    const ToolRun made = RunTool({"new", "-l", "FIX", "-n", "Fixed", "--fixtures", "f.csv"});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_NE(made.out.find("Team 1 plays twice on " + day + " (also on line"), std::string::npos)
        << made.out;
}

}  // namespace
