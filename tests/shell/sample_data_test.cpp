// The bundled sample leagues: made by tools/make_sample, and consistent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "league/fixture_files.h"
#include "league/league_data.h"
#include "league/league_info.h"
#include "league/league_table_file.h"
#include "matches/calendar.h"
#include "matches/posting.h"
#include "support/league_builder.h"
#include "support/program.h"
#include "support/temp_dir.h"

using namespace testsupport;

namespace {

// The names are compared as sets, so listing order does not matter and a missing or an extra file
// fails; the contents are then compared byte for byte. Made files are read by bare name, so the
// temporary directory has to be the working one.
TEST(SampleData, IsExactlyWhatTheToolMakes) {
    TempDir dir;
    const std::string command = std::string(PK_MAKE_SAMPLE) + " " + dir.path();
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::set<std::string> made;
    for (const auto& name : DirectoryNames()) made.insert(name);
    std::set<std::string> bundled;
    // The help file ships with the sample but is written by hand, not by the tool.
    for (auto& e : std::filesystem::directory_iterator(PK_SOURCE_DIR "/data/sample"))
        if (e.path().filename() != "LeagHelp.TXT") bundled.insert(e.path().filename().string());
    EXPECT_EQ(made, bundled);
    for (const auto& name : made) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadBytes(name), ReadBytes(std::string(PK_SOURCE_DIR "/data/sample/") + name));
    }
}

struct SampleCase {
    const char* code;
    int teams;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the code, not raw bytes,
// for a failing case.
void PrintTo(const SampleCase& c, std::ostream* os) {
    *os << c.code;
}

class SampleLeague : public ::testing::TestWithParam<SampleCase> {};

// Every record in the league table file is what posting the scores file's results gives,
// less the points deducted; every team meets every other at home and away on a dated
// Saturday of the season.
TEST_P(SampleLeague, TableAgreesWithTheScoresAndTheFixturesAreAFullSeason) {
    TempDir dir;
    FreshProcess();
    CopySample();
    calendar::InitCalendar();
    leagueinfo::ReadLeagueInfo(GetParam().code);
    league::ResetTeamRecords();
    tablefile::ReadLeagueTable();
    fixturefiles::ReadFixturesAndScores();
    const int n = league::Current().params.teamCount;
    ASSERT_EQ(n, GetParam().teams);

    // Taken before the reset below, because posting rebuilds the records in place.
    const auto fromFile = league::Current().teams;
    league::ResetTeamRecords();
    int played = 0, postponed = 0, deductions = 0;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (i == j) continue;
            // A copy, not a reference: the score has to outlive the cell being marked not played
            // before it is posted again.
            const league::FixtureCell cell = league::Cell(i, j);
            EXPECT_EQ(calendar::DayOfWeek(cell.month, cell.day), 6) << i << " v " << j;
            // August to December pass the first half and January to May the second; a June or July
            // date fails both.
            EXPECT_TRUE(cell.month >= 8 || cell.month <= 5);
            league::Cell(i, j).homeGoals = league::NotPlayed;
            posting::PostResult(i, j, cell.homeGoals, cell.awayGoals);
            // Each comparison adds 1 or 0, so a side that scored no goals still counts as having
            // played.
            played += cell.homeGoals >= 0;
            postponed += cell.homeGoals == league::Postponed;
        }
    }
    for (int t = 1; t <= n; ++t) {
        league::TeamRecord expected = league::Team(t);
        const league::TeamRecord& read = TeamIn(fromFile, t);
        // The scores hold no trace of a deduction, so it is carried over from the file and then
        // taken off: 30 points posted with 4 deducted must read as 26.
        expected.pointsDeducted = read.pointsDeducted;
        expected.points = static_cast<std::int16_t>(expected.points - expected.pointsDeducted);
        EXPECT_EQ(read, expected) << "team " << t;
        // Counts teams with a deduction, not the points they lost.
        deductions += read.pointsDeducted > 0;
    }
    // The season's first and last dates are its first and last match days.
    const league::LeagueParameters& p = league::Current().params;
    bool onFirst = false, onLast = false;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (i == j) continue;
            const league::SeasonDate d = league::Cell(i, j).Date();
            // Both limits are inclusive, and the two flags then require a match on each limit
            // itself.
            EXPECT_FALSE(calendar::IsBefore(d, p.seasonFirstDate)) << i << " v " << j;
            EXPECT_FALSE(calendar::IsBefore(p.seasonLastDate, d)) << i << " v " << j;
            onFirst = onFirst || calendar::SameDate(d, p.seasonFirstDate);
            onLast = onLast || calendar::SameDate(d, p.seasonLastDate);
        }
    }
    EXPECT_TRUE(onFirst);
    EXPECT_TRUE(onLast);
    // With 20 teams there are 380 fixtures, so from 127 to 379 must be played; with 12 teams there
    // are 132, so from 45 to 131.
    EXPECT_GT(played, n * (n - 1) / 3);
    EXPECT_LT(played, n * (n - 1));
    EXPECT_GE(postponed, 1);
    EXPECT_EQ(deductions, 1);
}

// The code becomes part of the test's name, so each must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Leagues, SampleLeague,
                         ::testing::Values(SampleCase{"PRM", 20}, SampleCase{"NCL", 12}),
                         [](const auto& param) { return std::string(param.param.code); });

}  // namespace
