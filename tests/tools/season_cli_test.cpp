// The season commands on pitchkeeper-league's command line: their statuses and messages,
// and nothing written when they refuse.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/program.h"
#include "support/temp_dir.h"
#include "tools/tool_run.h"

using namespace testsupport;

namespace {

// These tests run the season commands through RunTool and check the exit status, the text printed
// and the files left behind. SeasonCli puts this fixture list and a team list in place before each
// test, and the tests make their leagues from them. The list is a full double round robin of four
// teams: six weekly rounds, with every ordered pair once. Within a test the runs build on each
// other, since each works on the files the last one left, so their order matters.
const std::string FourTeams =
    "Date,Home,Away\n"
    "2026-08-08,Ashby,Brent\n2026-08-08,Colne,Dunmow\n"
    "2026-08-15,Brent,Colne\n2026-08-15,Dunmow,Ashby\n"
    "2026-08-22,Colne,Ashby\n2026-08-22,Brent,Dunmow\n"
    "2026-08-29,Brent,Ashby\n2026-08-29,Dunmow,Colne\n"
    "2026-09-05,Colne,Brent\n2026-09-05,Ashby,Dunmow\n"
    "2026-09-12,Ashby,Colne\n2026-09-12,Dunmow,Brent\n";

// GoogleTest builds a new fixture object for each test, so dir exists before SetUp writes its
// files and no league passes from one test to the next.
class SeasonCli : public ::testing::Test {
  protected:
    void SetUp() override {
        FreshProcess();
        WriteText("fx.csv", FourTeams);
        WriteText("teams.txt", "Ashby Town FC=Ashby\nBrent\nColne\nDunmow\n");
    }
    TempDir dir;
};

TEST_F(SeasonCli, NewFromAFixtureListWritesItsNamesAndRefusesBadCommandLines) {
    // Each entry holds the arguments, the expected status and a piece of the message. Status 64 is
    // for a command line that contradicts itself, 65 for input that is read but does not fit, and
    // 66 for a file that cannot be read. The entries only name up.csv and names.csv, so these can
    // be written later, as long as it is before ExpectRefused runs.
    const std::vector<Refused> refused{
        {{"new", "-l", "X", "-n", "X", "--fixtures", "fx.csv", "--first-day", "2026-08-08"},
         64,
         "--first-day makes a round robin; --fixtures gives the dates"},
        {{"new", "-l", "X", "-n", "X", "--fixtures", "missing.csv"}, 66, "cannot read"},
        {{"new", "-l", "X", "-n", "X", "--fixtures", "fx.csv", "--season", "2025"},
         65,
         "2026-08-08 is not in the season 2025-2026"},
        {{"new", "-l", "X", "-n", "X", "--fixtures", "up.csv"},
         65,
         "up.csv: line 5: \"line 2x\" is not a date"},
        {{"new", "-l", "X", "-n", "X", "--names", "names.csv", "--first-day", "2026-08-08",
          "teams.txt"},
         65,
         "names.csv: line 2: \"Alpha\" names the team of line 1 too"},
    };
    WriteText("names.csv", "Ashby,Alpha\nBrent,Alpha\n");
    WriteText("up.csv",
              "Date,Home,Away\n2026-08-28,line up,Brent\n2026-09-04,Brent,Colne\n"
              "2026-09-11,Colne,line up\nline 2x,a,b\n");
    // Taken after the input files are written, or they would count as files made by the refused
    // commands.
    const auto before = FilesBelow();
    ExpectRefused(refused);
    EXPECT_EQ(FilesBelow(), before);

    // In teams.txt "Ashby Town FC=Ashby" ties a full name to the name used in the fixture list; a
    // line without "=" serves as both.
    const ToolRun made =
        RunTool({"new", "-l", "SEA", "-n", "Sea League", "--fixtures", "fx.csv", "teams.txt"});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(ReadText("Names.SEA"),
              "Ashby,Ashby Town FC\nBrent,Brent\nColne,Colne\nDunmow,Dunmow\n");
    const ToolRun csv = RunTool({"export", "table", "--full-names"});
    EXPECT_NE(csv.out.find(",Ashby Town FC,"), std::string::npos) << csv.out;
    // The misspelt name is nearest to the full name, so the hint offers that and not "Ashby".
    const ToolRun wrong = RunTool({"import", "-"}, "2026-08-08,Ashbyy Town,Brent,1,0\n");
    EXPECT_EQ(wrong.status, 65);
    EXPECT_NE(wrong.err.find("no team \"Ashbyy Town\" in the league (did you mean Ashby Town FC?)"),
              std::string::npos)
        << wrong.err;
}

TEST_F(SeasonCli, RescheduleAndImportDates) {
    ASSERT_EQ(RunTool({"new", "-l", "SEA", "-n", "Sea", "--fixtures", "fx.csv"}).status, 0);
    struct Case {
        std::vector<std::string> args;
        std::string input;
        int status;
        std::string text;  // in the output, or the error
    };
    // The order counts, as all cases work on one league. The season takes dates from 2026-08-01 to
    // 2027-07-31, so 2027-08-01 is one day too late. The last case reports a season ending on 31
    // Jul 2027 only because the case before it moved Ashby v Brent there. Of its two rows, Colne v
    // Dunmow moves from 8 to 1 August and Colne v Ashby is on 22 August already.
    const std::vector<Case> cases{
        {{"reschedule", "Ashby", "Brent"}, "", 64, "the home team, the away team and the date"},
        {{"reschedule", "Ashby", "Brent", "31/02/2027"}, "", 64, "is not a date"},
        {{"reschedule", "Ashby", "Brnt", "2026-10-01"}, "", 65, "(did you mean Brent?)"},
        {{"reschedule", "Ashby", "Brent", "2027-08-01"}, "", 65, "runs from 1 August 2026"},
        {{"import", "--dates", "--any-date", "-"}, "", 64, "--any-date is for results"},
        {{"import", "--dates", "-"}, "Date,Home,Away\n", 65, "holds no dates"},
        {{"reschedule", "ashby", "brent", "2027-07-31"},
         "",
         0,
         "Ashby v Brent moved from Saturday, 8 Aug 2026 to Saturday, 31 Jul 2027."},
        {{"import", "--dates", "-"},
         "2026-08-01,Colne,Dunmow\n2026-08-22,Colne,Ashby\n",
         0,
         "1 match moved, 1 on that date already; the season now runs from Saturday, 1 Aug 2026 "
         "to Saturday, 31 Jul 2027."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto before = FilesBelow();
        const ToolRun run = RunTool(c.args, c.input);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE((c.status == 0 ? run.out : run.err).find(c.text), std::string::npos)
            << run.out << run.err;
        if (c.status != 0) {
            EXPECT_EQ(FilesBelow(), before);
        }
    }
    // The earlier move outlasts the later import, which did not list this match; the two empty
    // fields at the end are the score not yet played.
    EXPECT_NE(RunTool({"export", "fixtures"}).out.find("2027-07-31,Ashby,Brent,,"),
              std::string::npos);
}

TEST_F(SeasonCli, NewSeasonWithTwoDivisionsAndTheSite) {
    ASSERT_EQ(
        RunTool({"new", "-l", "UP", "-n", "Upper", "--relegation", "1", "--fixtures", "fx.csv"})
            .status,
        0);
    ASSERT_EQ(RunTool({"new", "-l", "LO", "-n", "Lower", "--promotion", "1", "--first-day",
                       "2026-08-08", "-"},
                      "Eden\nFord\nGlen\nHale\n")
                  .status,
              0);
    // No result has been entered, so the roll-over must refuse here; the same pair goes through
    // below with --force.
    const ToolRun early = RunTool({"new-season", "-l", "UP", "--with", "LO"});
    EXPECT_EQ(early.status, 65);
    EXPECT_NE(early.err.find("is not finished"), std::string::npos) << early.err;
    EXPECT_EQ(RunTool({"new-season", "--with-fixtures", "fx.csv"}).status, 64);

    const ToolRun site = RunTool({"export", "site", "-l", "UP", "-o", "web"});
    EXPECT_EQ(site.status, 0) << site.err;
    EXPECT_TRUE(Exists("web/index.html"));
    EXPECT_EQ(RunTool({"export", "site", "-l", "UP"}).status, 64);
    // "." is the folder that holds the leagues' own files, so it is refused as a place for the
    // site.
    EXPECT_EQ(RunTool({"export", "site", "-l", "UP", "-o", "."}).status, 73);

    // One team goes down and one comes up, so UP keeps four teams. Its six rounds have five gaps
    // of seven days, 35 days in all, which takes 14 August to 18 September.
    const ToolRun rolled =
        RunTool({"new-season", "-l", "UP", "--with", "LO", "--force", "--first-day", "2027-08-14"});
    ASSERT_EQ(rolled.status, 0) << rolled.err;
    EXPECT_NE(rolled.out.find("Archived the finished season in archive/UP-2026/."),
              std::string::npos)
        << rolled.out;
    // Six rounds, a week apart when --days-between is not given.
    EXPECT_NE(rolled.out.find("Made UP 2027-2028: 4 teams, from 2027-08-14 to 2027-09-18."),
              std::string::npos)
        << rolled.out;
    // The season named by --with is archived too, in its own folder marked with the year it began.
    EXPECT_TRUE(Exists("archive/LO-2026/Settings.REC"));
    EXPECT_TRUE(Exists("archive/UP-2026/table.html"));
}

}  // namespace
