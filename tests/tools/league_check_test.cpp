// pitchkeeper-league check: a table file that disagrees with the scores is found field by
// field, and --repair mends it, keeping the points deducted.
#include <gtest/gtest.h>

#include <string>

#include "league/fixture_files.h"
#include "league/league_data.h"
#include "league/league_info.h"
#include "league/league_table_file.h"
#include "matches/calendar.h"
#include "platform/dos_file.h"
#include "refusal.h"
#include "support/program.h"
#include "support/temp_dir.h"
#include "tools/tool_run.h"

using namespace testsupport;

namespace {

// Builds a league on disk whose table and scores agree, then lets each test spoil the files and
// run check as a user would. SetUp keeps the bytes of the good table in sound, and the repair
// tests demand exactly those bytes back, so a repair that loses the deduction or changes one stray
// byte fails. Edit is the way both SetUp and the tests change table records behind the tool's
// back.
class LeagueCheck : public ::testing::Test {
  protected:
    void SetUp() override {
        FreshProcess();
        ASSERT_EQ(MakeTestLeague(4).status, 0);
        ASSERT_EQ(RunTool({"export", "fixtures", "-o", "fixtures.csv"}).status, 0);
        // Every match of the first two rounds with a score, through the import.
        std::string text = "Date,Home,Away,HomeGoals,AwayGoals\n";
        const std::string all = ReadText("fixtures.csv");
        // Skips the heading; the four rows after it are two rounds of two matches, so each team
        // has played 2.
        std::size_t pos = all.find('\n') + 1;
        for (int k = 0; k < 4; ++k) {
            const std::size_t end = all.find('\n', pos);
            const std::string line = all.substr(pos, end - pos);
            // An unplayed row ends in two commas, one for each empty goal column. Dropping the
            // last and adding the goals turns "date,home,away,," into "date,home,away,0,1" for k =
            // 0, and the four rows become 0-1, 1-1, 2-1 and 3-1.
            text += line.substr(0, line.size() - 1) + std::to_string(k) + ",1\n";
            pos = end + 1;
        }
        WriteText("results.csv", text);
        ASSERT_EQ(RunTool({"import", "results.csv"}).status, 0);
        // A deduction, made as the program makes it.
        Edit([](league::TeamRecord& r, int team) {
            if (team != 2) return;
            r.pointsDeducted = 2;
            // The stored points are net of the deduction, so both fields have to change together;
            // with only one changed, the table would no longer agree with the scores.
            r.points = static_cast<std::int16_t>(r.points - 2);
        });
        sound = ReadBytes("LeagTabl.TST");
    }

    // Changes the records of the table file directly.
    template <typename F>
    void Edit(F change) {
        // Loads the league from its files before changing it, so that the records written back are
        // those on disk plus this one change.
        FreshProcess();
        leagueinfo::ReadLeague("TST");
        for (int t = 1; t <= 4; ++t) change(league::Team(t), t);
        tablefile::WriteLeagueTable();
    }

    TempDir dir;
    std::vector<std::uint8_t> sound;
};

TEST_F(LeagueCheck, ATableThatAgreesWithTheScoresPassesWithItsDeductions) {
    const ToolRun run = RunTool({"check"});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, "LeagTabl.TST agrees with Scores.TST (4 teams).\n");
}

TEST_F(LeagueCheck, FindsEveryTamperedFieldAndRepairMendsIt) {
    FreshProcess();
    leagueinfo::ReadLeague("TST");
    // Read before Edit changes them, because the expected text needs the values that the scores
    // give.
    const int homeWon3 = league::Team(3).home.won;
    const int points3 = league::Team(3).points;
    Edit([](league::TeamRecord& r, int team) {
        if (team == 3) {
            r.home.won = static_cast<std::int16_t>(r.home.won + 1);
            r.points = 40;
        }
        if (team == 4) r.played = 0;
    });
    const auto tampered = ReadBytes("LeagTabl.TST");
    const ToolRun run = RunTool({"check"});
    EXPECT_EQ(run.status, leaguetool::DifferencesFound);
    EXPECT_EQ(run.out,
              "Team 3 (team 3): home won is " + std::to_string(homeWon3 + 1) +
                  " in LeagTabl.TST, " + std::to_string(homeWon3) +
                  " from the scores\n"
                  "Team 3 (team 3): points is 40 in LeagTabl.TST, " +
                  std::to_string(points3) +
                  " from the scores\n"
                  "Team 4 (team 4): played is 0 in LeagTabl.TST, 2 from the scores\n"
                  "3 differences in 2 teams; \"pitchkeeper-league check --repair\" writes the "
                  "table the scores give.\n");
    // A plain check only reports, so the tampered file must still be there byte for byte.
    EXPECT_EQ(ReadBytes("LeagTabl.TST"), tampered);

    const ToolRun repair = RunTool({"check", "--repair"});
    EXPECT_EQ(repair.status, 0);
    EXPECT_NE(repair.out.find("3 differences in 2 teams mended"), std::string::npos) << repair.out;
    EXPECT_EQ(ReadBytes("LeagTabl.TST"), sound);  // the deduction of team 2 kept
    EXPECT_EQ(RunTool({"check"}).status, 0);
}

// What no table and scores can hold is reported as well; --repair will not make a table from
// a score no match has, and a table file cut short is said to be beyond rebuilding.
TEST_F(LeagueCheck, ReportsWhatNoLeagueCanHold) {
    struct Case {
        const char* what;
        // A plain function pointer, which a lambda converts to only if it captures nothing. That
        // is why the helpers below are also kept in static locals, which the lambdas can name
        // without a capture.
        void (*spoil)();
        int status;
        int repairStatus;
        std::string says;
    };
    // Team 4 v Team 1 must be a match that SetUp left unplayed: the loop resets it to not played
    // before each case, and sound has to agree with the scores after that.
    const auto setCell = [](std::int16_t h, std::int16_t a) {
        FreshProcess();
        leagueinfo::ReadLeague("TST");
        league::Cell(4, 1).homeGoals = h;
        league::Cell(4, 1).awayGoals = a;
        fixturefiles::WriteScores();
    };
    static decltype(setCell) set = setCell;
    const auto names = [](const char* a, const char* b) {
        FreshProcess();
        leagueinfo::ReadLeague("TST");
        league::Team(1).name.Assign(a);
        league::Team(3).name.Assign(b);
        tablefile::WriteLeagueTable();
    };
    static decltype(names) name = names;
    const Case cases[] = {
        {"a score of 100", [] { set(100, 0); }, 1, 65,
         "Scores.TST: Team 4 v Team 1 has the score 100 0, which is neither a result from 0 to "
         "99 nor -1 -1 (not played) nor -2 -2 (postponed)\n"},
        {"a goal word of -1 beside a number", [] { set(-1, 3); }, 1, 65, "has the score -1 3"},
        {"-3 -3", [] { set(-3, -3); }, 1, 65, "has the score -3 -3"},
        {"no name", [] { name("", "Team 3"); }, 1, 1, "LeagTabl.TST: team 1 has no name\n"},
        {"one name twice", [] { name("Team 1", "TEAM 1"); }, 1, 1,
         "LeagTabl.TST: teams 1 and 3 are both named \"TEAM 1\" (ignoring letter case)\n"},
        {"bytes after the records",
         [] {
             auto bytes = ReadBytes("LeagTabl.TST");
             bytes.push_back(0);
             WriteBytes("LeagTabl.TST", bytes);
         },
         1, 0,
         "LeagTabl.TST: 1 byte after the record of the last team\n1 fault that no league "
         "can have.\n"},
        {"a table cut short",
         [] {
             auto bytes = ReadBytes("LeagTabl.TST");
             bytes.resize(bytes.size() - 1);
             WriteBytes("LeagTabl.TST", bytes);
         },
         100, 100,
         "LeagTabl.TST ends before its last team's record, and the team names are kept "
         "only there"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one directory, so each starts by undoing the last. The table goes back
        // first, because setCell reads the whole league before it writes the scores and may
        // otherwise meet a spoiled table.
        WriteBytes("LeagTabl.TST", sound);
        setCell(league::NotPlayed, league::NotPlayed);
        c.spoil();
        const auto table = ReadBytes("LeagTabl.TST");
        const auto scores = ReadBytes("Scores.TST");
        const ToolRun run = RunTool({"check"});
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE((run.out + run.err).find(c.says), std::string::npos) << run.out << run.err;
        const ToolRun repair = RunTool({"check", "--repair"});
        EXPECT_EQ(repair.status, c.repairStatus) << repair.out << repair.err;
        // A repair that reports success leaves the good table; one that refuses leaves the table
        // as the case spoiled it. The scores are the source that the table is computed from, so no
        // repair may write them.
        EXPECT_EQ(ReadBytes("LeagTabl.TST"), c.repairStatus == 0 ? sound : table);
        EXPECT_EQ(ReadBytes("Scores.TST"), scores);
    }
}

}  // namespace
