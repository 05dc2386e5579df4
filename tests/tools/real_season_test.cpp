// Real seasons end to end (see tests/tools/data/README.md): the 2014-15 Premier League from
// football-data.co.uk's results file, the 2004-05 Championship from footballcsv's raw file,
// and the 2014-15 Spanish first division, whose league ranks teams level on points
// head-to-head, from footballcsv's raw file too. The fixture list makes the league, the
// results go in on their dates, and the table is the published final table.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <span>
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

int CheckSite(const std::string& directory) {
    const std::string command =
        "python3 " PK_SOURCE_DIR "/tests/tools/check_site.py '" + directory + "' >/dev/null";
    return std::system(command.c_str());
}

std::string DataFile(const char* name = "premier_league_2014_15.csv") {
    std::ifstream file(std::string(PK_SOURCE_DIR "/tests/tools/data/") + name);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The file without its goal columns: the fixture list as the season was played.
std::string FixtureList(const std::string& results) {
    std::istringstream in(results);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        // Each pass drops everything from the last comma on: `A,B,2,1` becomes `A,B,2`, then
        // `A,B`. The goals must therefore be the last two columns. On a line with fewer than two
        // commas, even a blank one, rfind finds nothing and erase throws.
        for (int k = 0; k < 2; ++k) line.erase(line.rfind(','));
        out += line + "\n";
    }
    return out;
}

struct Row {
    const char* team;
    int played, won, drawn, lost, goalsFor, goalsAgainst, points;
};

// The league in memory holds `table`, position by position.
void ExpectTable(std::span<const Row> table) {
    ASSERT_EQ(league::Current().params.teamCount, static_cast<int>(table.size()));
    for (int pos = 1; pos <= league::Current().params.teamCount; ++pos) {
        const Row& want = table[static_cast<std::size_t>(pos - 1)];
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
}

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

    LoadLeague("PL");
    ExpectTable(FinalTable);
    const ToolRun check = RunTool({"check"});
    EXPECT_EQ(check.status, 0) << check.out;
}

// The published final table of the 2004-05 Championship, under the table names that
// --suggest-names gives the file's names.
const Row Championship[] = {
    {"Sunderland AFC", 46, 29, 7, 10, 76, 41, 94},
    {"Wigan Athletic", 46, 25, 12, 9, 79, 35, 87},
    {"Ipswich Town FC", 46, 24, 13, 9, 85, 56, 85},
    {"Derby County FC", 46, 22, 10, 14, 71, 60, 76},
    {"Preston North", 46, 21, 12, 13, 67, 58, 75},
    {"West Ham United", 46, 21, 10, 15, 66, 56, 73},
    {"Reading FC", 46, 19, 13, 14, 51, 44, 70},
    {"Sheffield", 46, 18, 13, 15, 57, 56, 67},
    {"Wolverhampton", 46, 15, 21, 10, 72, 59, 66},
    {"Millwall FC", 46, 18, 12, 16, 51, 45, 66},
    {"Queens Park", 46, 17, 11, 18, 54, 58, 62},
    {"Stoke City FC", 46, 17, 10, 19, 36, 38, 61},
    {"Burnley FC", 46, 15, 15, 16, 38, 39, 60},
    {"Leeds United FC", 46, 14, 18, 14, 49, 52, 60},
    {"Leicester City", 46, 12, 21, 13, 49, 46, 57},
    {"Cardiff City FC", 46, 13, 15, 18, 48, 51, 54},
    {"Plymouth Argyle", 46, 14, 11, 21, 52, 64, 53},
    {"Watford FC", 46, 12, 16, 18, 52, 59, 52},
    {"Coventry City", 46, 13, 13, 20, 61, 73, 52},
    {"Brighton & Hove", 46, 13, 12, 21, 40, 65, 51},
    {"Crewe Alexandra", 46, 12, 14, 20, 66, 86, 50},
    {"Gillingham FC", 46, 12, 14, 20, 45, 66, 50},
    {"Nottingham", 46, 9, 17, 20, 42, 66, 44},
    {"Rotherham", 46, 5, 14, 27, 35, 69, 29},
};

// The raw file as it is published, straight through: the names file --suggest-names writes,
// new --fixtures with the real zones, import, the table, its CSV's fates and the site.
TEST(RealSeason, RawFootballCsvFileGivesThePublishedChampionshipTable) {
    FreshProcess();
    TempDir dir;
    WriteText("eng2.csv", DataFile("england-2004-05-championship.csv"));
    const ToolRun refused =
        RunTool({"new", "-l", "CH", "-n", "Championship", "--fixtures", "eng2.csv"});
    EXPECT_NE(refused.err.find("\"Wolverhampton Wanderers FC\" is longer than the table's 15"),
              std::string::npos)
        << refused.err;
    const ToolRun names = RunTool({"new", "--suggest-names", "--fixtures", "eng2.csv"});
    ASSERT_EQ(names.status, 0) << names.err;
    WriteText("names.csv", names.out);
    const ToolRun made =
        RunTool({"new", "-l", "CH", "-n", "Championship", "--promotion", "2", "--promotion-extra",
                 "4", "--relegation", "3", "--fixtures", "eng2.csv", "--names", "names.csv"});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_NE(
        made.out.find("24 teams, 552 matches from Saturday, 7 Aug 2004 to Sunday, 8 May 2005"),
        std::string::npos)
        << made.out;
    const ToolRun imported = RunTool({"import", "eng2.csv"});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_NE(imported.out.find("Imported 552 results into CH, Championship 2004-05: 552 new"),
              std::string::npos)
        << imported.out;

    LoadLeague("CH");
    ExpectTable(Championship);
    EXPECT_EQ(RunTool({"check"}).status, 0);
    const std::string csv = RunTool({"export", "table", "--full-names"}).out;
    for (const char* row : {"\n1,Ch,Sunderland AFC,", "\n2,P,Wigan Athletic FC,",
                            "\n22,R,Gillingham FC,", "\n24,R,Rotherham United FC,"})
        EXPECT_NE(csv.find(row), std::string::npos) << row;
    ASSERT_EQ(RunTool({"export", "site", "-o", "site"}).status, 0);
    EXPECT_EQ(CheckSite("site"), 0);
}

// --- The 2014-15 Spanish first division ---------------------------------------------------

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string f; std::getline(in, f, ',');) fields.push_back(f);
    return fields;
}

std::vector<std::vector<std::string>> CsvLines(const std::string& text) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        EXPECT_EQ(line.find('"'), std::string::npos) << line;  // no name here needs quotes
        lines.push_back(Fields(line));
    }
    return lines;
}

// Team, played, won, drawn, lost, for, against, points: one row a position.
using Table = std::vector<std::vector<std::string>>;

Table PublishedTable() {
    std::ifstream file(PK_SOURCE_DIR "/tests/tools/data/spain_2014_15_final_table.csv");
    std::ostringstream text;
    text << file.rdbuf();
    Table rows = CsvLines(text.str());
    rows.erase(rows.begin());  // the heading
    for (std::size_t p = 0; p < rows.size(); ++p) {
        EXPECT_EQ(rows[p].at(0), std::to_string(p + 1));
        rows[p].erase(rows[p].begin());
    }
    return rows;
}

// The published table's rows ordered by goal difference then goals scored, or the other way
// round: no two teams of the season are level on both.
Table RankedBy(Table rows, const std::string& rule) {
    auto number = [](const std::vector<std::string>& row, std::size_t k) {
        return std::stoi(row.at(k));
    };
    auto key = [&](const std::vector<std::string>& row) {
        const int goalsFor = number(row, 5), difference = goalsFor - number(row, 6);
        return rule == "goal-difference" ? std::array{number(row, 7), difference, goalsFor}
                                         : std::array{number(row, 7), goalsFor, difference};
    };
    std::sort(rows.begin(), rows.end(),
              [&](const auto& a, const auto& b) { return key(a) > key(b); });
    return rows;
}

// The Spanish season made with `--tie-break rule` from the raw file in the current directory
// and the names file --suggest-names writes for it, its results imported from that file too:
// the exported table's marks, and its rows as Table has them.
struct ToolTable {
    std::vector<std::string> marks;
    Table rows;
};

ToolTable MakeSpanishSeason(const std::string& rule) {
    const ToolRun made =
        RunTool({"new", "-l", "ESP", "-n", "Primera Division", "--relegation", "3", "--tie-break",
                 rule, "--fixtures", "es1.csv", "--names", "names.csv", "--force"});
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_NE(made.out.find("20 teams, 380 matches from Saturday, 23 Aug 2014 to Saturday, 23 "
                            "May 2015"),
              std::string::npos)
        << made.out;
    const ToolRun imported = RunTool({"import", "es1.csv"});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_NE(imported.out.find("Imported 380 results"), std::string::npos) << imported.out;
    const ToolRun exported = RunTool({"export", "table", "--format", "csv", "--full-names"});
    EXPECT_EQ(exported.status, 0) << exported.err;
    ToolTable table;
    Table lines = CsvLines(exported.out);
    EXPECT_EQ(lines.size(), 21u);
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const std::vector<std::string>& f = lines[k];
        EXPECT_EQ(f.at(0), std::to_string(k));
        EXPECT_EQ(f.at(21), "0");  // no points deducted
        table.marks.push_back(f.at(1));
        // Team, Played, then the overall Won, Drawn, Lost, For, Against, and Points.
        table.rows.push_back(
            {f.at(2), f.at(3), f.at(14), f.at(15), f.at(16), f.at(17), f.at(18), f.at(20)});
    }
    return table;
}

std::string TeamIn(const Table& table, int position) {
    return table.at(static_cast<std::size_t>(position - 1)).at(0);
}

// The raw match file and its suggested names file in the current directory.
void WriteSpanishFiles() {
    WriteText("es1.csv", DataFile("spain_2014_15_primera.csv"));
    const ToolRun names = RunTool({"new", "--suggest-names", "--fixtures", "es1.csv"});
    ASSERT_EQ(names.status, 0) << names.err;
    WriteText("names.csv", names.out);
}

TEST(RealSeason, TheSpanishSeasonHeadToHeadIsThePublishedTable) {
    FreshProcess();
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(WriteSpanishFiles());
    const Table published = PublishedTable();
    ASSERT_EQ(published.size(), 20u);
    // The published facts where head-to-head decides.
    EXPECT_EQ(TeamIn(published, 14), "Levante UD");
    EXPECT_EQ(TeamIn(published, 15), "Getafe CF");
    EXPECT_EQ(TeamIn(published, 16), "RCD La Coruña");
    EXPECT_EQ(TeamIn(published, 17), "Granada CF");
    EXPECT_EQ(TeamIn(published, 18), "SD Eibar");
    for (const int p : {14, 15}) EXPECT_EQ(published[static_cast<std::size_t>(p - 1)][7], "37");
    for (const int p : {16, 17, 18}) EXPECT_EQ(published[static_cast<std::size_t>(p - 1)][7], "35");

    const ToolTable made = MakeSpanishSeason("head-to-head");
    for (int p = 1; p <= 20; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(made.rows.at(static_cast<std::size_t>(p - 1)),
                  published.at(static_cast<std::size_t>(p - 1)));
    }
    const std::vector<std::string> marks = {"Ch", "", "", "", "", "", "", "",  "",  "",
                                            "",   "", "", "", "", "", "", "R", "R", "R"};
    EXPECT_EQ(made.marks, marks);
    EXPECT_EQ(RunTool({"check"}).status, 0);
    FreshProcess();
    leagueinfo::ReadLeagueInfo("ESP");
    EXPECT_EQ(league::Current().params.tieBreak, league::TieBreak::HeadToHead);
}

TEST(RealSeason, TheSpanishSeasonByGoalDifferenceOrGoalsScoredFollowsThoseRules) {
    FreshProcess();
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(WriteSpanishFiles());
    for (const std::string rule : {"goal-difference", "goals-scored"}) {
        SCOPED_TRACE(rule);
        const Table expected = RankedBy(PublishedTable(), rule);
        ASSERT_EQ(expected.size(), 20u);
        EXPECT_EQ(MakeSpanishSeason(rule).rows, expected);
        if (rule == "goal-difference") {
            // Where the published table differs: Eibar 16th, Getafe above Levante.
            EXPECT_EQ(TeamIn(expected, 14), "Getafe CF");
            EXPECT_EQ(TeamIn(expected, 15), "Levante UD");
            EXPECT_EQ(TeamIn(expected, 16), "SD Eibar");
            EXPECT_EQ(TeamIn(expected, 17), "RCD La Coruña");
            EXPECT_EQ(TeamIn(expected, 18), "Granada CF");
        } else {
            // Goals scored first: Levante's 34 above Getafe's 33, Eibar's 34 between.
            EXPECT_EQ(TeamIn(expected, 14), "Levante UD");
            EXPECT_EQ(TeamIn(expected, 16), "RCD La Coruña");
            EXPECT_EQ(TeamIn(expected, 17), "SD Eibar");
        }
    }
}

}  // namespace
