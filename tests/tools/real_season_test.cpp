// A real season end to end: the 2014-15 Premier League from football-data.co.uk's results
// file (see tests/tools/data/README.md). Its fixture list makes the league, its results go
// in on their dates, and the table is the published final table.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "league/league_data.h"
#include "league/league_info.h"
#include "matches/calendar.h"
#include "support/program.h"
#include "support/temp_dir.h"
#include "tools/tool_run.h"

using namespace testsupport;

namespace {

std::string DataFile() {
    std::ifstream file(PK_SOURCE_DIR "/tests/tools/data/premier_league_2014_15.csv");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The file without its goal columns: the fixture list as the season was played.
std::string FixtureList(const std::string& results) {
    std::istringstream in(results);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        for (int k = 0; k < 2; ++k) line.erase(line.rfind(','));
        out += line + "\n";
    }
    return out;
}

struct Row {
    const char* team;
    int played, won, drawn, lost, goalsFor, goalsAgainst, points;
};

// The published final table of the 2014-15 Premier League.
const Row FinalTable[] = {
    {"Chelsea", 38, 26, 9, 3, 73, 32, 87},      {"Man City", 38, 24, 7, 7, 83, 38, 79},
    {"Arsenal", 38, 22, 9, 7, 71, 36, 75},      {"Man United", 38, 20, 10, 8, 62, 37, 70},
    {"Tottenham", 38, 19, 7, 12, 58, 53, 64},   {"Liverpool", 38, 18, 8, 12, 52, 48, 62},
    {"Southampton", 38, 18, 6, 14, 54, 33, 60}, {"Swansea", 38, 16, 8, 14, 46, 49, 56},
    {"Stoke", 38, 15, 9, 14, 48, 45, 54},       {"Crystal Palace", 38, 13, 9, 16, 47, 51, 48},
    {"Everton", 38, 12, 11, 15, 48, 50, 47},    {"West Ham", 38, 12, 11, 15, 44, 47, 47},
    {"West Brom", 38, 11, 11, 16, 38, 51, 44},  {"Leicester", 38, 11, 8, 19, 46, 55, 41},
    {"Newcastle", 38, 10, 9, 19, 40, 63, 39},   {"Sunderland", 38, 7, 17, 14, 31, 53, 38},
    {"Aston Villa", 38, 10, 8, 20, 31, 57, 38}, {"Hull", 38, 8, 11, 19, 33, 51, 35},
    {"Burnley", 38, 7, 12, 19, 28, 53, 33},     {"QPR", 38, 8, 6, 24, 42, 73, 30},
};

TEST(RealSeason, PublishedFixturesAndResultsGiveThePublishedTable) {
    FreshProcess();
    TempDir dir;
    const std::string results = DataFile();
    ASSERT_FALSE(results.empty());
    WriteText("fixtures.csv", FixtureList(results));
    WriteText("results.csv", results);
    const ToolRun made = RunTool({"new", "-l", "PL", "-n", "Premier League", "--relegation", "3",
                                  "--fixtures", "fixtures.csv"});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_NE(made.out.find("20 teams, 380 matches from Saturday, 16 Aug 2014 to Sunday, 24 May "
                            "2015"),
              std::string::npos)
        << made.out;
    const ToolRun imported = RunTool({"import", "results.csv"});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_NE(imported.out.find("Imported 380 results"), std::string::npos) << imported.out;

    FreshProcess();
    calendar::InitCalendar();
    leagueinfo::ReadLeague("PL");
    for (int pos = 1; pos <= 20; ++pos) {
        const Row& want = FinalTable[pos - 1];
        SCOPED_TRACE(want.team);
        const league::TeamRecord& r = league::Team(league::TeamAt(pos));
        EXPECT_EQ(r.name.Text(), want.team);
        EXPECT_EQ(r.played, want.played);
        EXPECT_EQ(r.overall.won, want.won);
        EXPECT_EQ(r.overall.drawn, want.drawn);
        EXPECT_EQ(r.overall.lost, want.lost);
        EXPECT_EQ(r.overall.goalsFor, want.goalsFor);
        EXPECT_EQ(r.overall.goalsAgainst, want.goalsAgainst);
        EXPECT_EQ(r.points, want.points);
    }
    const ToolRun check = RunTool({"check"});
    EXPECT_EQ(check.status, 0) << check.out;
}

}  // namespace
