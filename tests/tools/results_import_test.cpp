// pitchkeeper-league import: results of both layouts posted as the program posts them, and
// a file with a bad line refused whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "civil_date.h"
#include "league/league_data.h"
#include "league/league_info.h"
#include "matches/calendar.h"
#include "matches/posting.h"
#include "refusal.h"
#include "support/league_builder.h"
#include "support/league_check.h"
#include "support/program.h"
#include "support/temp_dir.h"
#include "tools/tool_run.h"

using namespace testsupport;

namespace {

// Runs the import command on small CSV files against a four-team league and checks what it leaves
// on disk. Accepted files are built from lists of scores, and the records they give are compared
// with those the program's own posting gives for the same list. Refused files must report their
// faults and leave the table and scores files byte for byte as they were. The league in memory is
// global and separate from those files, so the tests call LoadLeague before they look up fixture
// dates or read what an import wrote.
struct Score {
    int home, away;
    std::int16_t homeGoals, awayGoals;
};

// The year is cut to two digits, so 8 August 2026 becomes 08/08/26 and the importer has to supply
// the century.
std::string DayMonthYear(civildate::Date d) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", d.day, d.month, d.year % 100);
    return text;
}

// The league's records after posting `scores` straight through the program's posting, to a
// league with no result yet: nothing of what the tool wrote counts.
std::array<league::TeamRecord, league::MaxTeams + 1> Posted(const std::vector<Score>& scores) {
    LoadLeague("TST");
    league::ResetTeamRecords();
    // A home score of NotPlayed is what marks a match as unplayed, so the away goals can stay as
    // they are.
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) league::Cell(i, j).homeGoals = league::NotPlayed;
    for (const Score& s : scores) {
        // Taking the old result out first lets a later score for the same match replace the
        // earlier one. With 3-1 and then 1-1 for 1 v 2, the teams end with one draw and not two
        // matches. It also runs for matches with no result yet, where it has to change nothing.
        posting::UnpostResult(s.home, s.away);
        posting::PostResult(s.home, s.away, s.homeGoals, s.awayGoals);
    }
    // Returned by value, so the records outlast the next LoadLeague, which overwrites the ones in
    // memory.
    return league::Current().teams;
}

std::string Goals(std::int16_t g) {
    return g == league::Postponed ? "P" : std::to_string(g);
}

// The away name is in lower case and quoted, and the lines end in CR LF, so the importer must drop
// the quotes and match names in any letter case. The score {1, 2, 3, 1} becomes the match's ISO
// date, then Team 1,"team 2",3,1.
std::string PlainFile(const std::vector<Score>& scores) {
    LoadLeague("TST");
    std::string text = "Date,Home,Away,HomeGoals,AwayGoals\n";
    for (const Score& s : scores)
        text += civildate::IsoText(TestLeagueDate(s.home, s.away)) + ",Team " +
                std::to_string(s.home) + ",\"team " + std::to_string(s.away) + "\"," +
                Goals(s.homeGoals) + "," + Goals(s.awayGoals) + "\r\n";
    return text;
}

// Goals are written as plain numbers here, with no "P", so lists for this layout must not hold a
// postponed match. The result column says H on each line, even for the 0-0 draw, so the expected
// records come out only if the goals alone decide.
std::string FootballDataFile(const std::vector<Score>& scores) {
    LoadLeague("TST");
    std::string text = "Div,Date,Time,HomeTeam,AwayTeam,FTHG,FTAG,FTR,HTHG,HTAG\n";
    for (const Score& s : scores)
        text += "E0," + DayMonthYear(TestLeagueDate(s.home, s.away)) + ",15:00,TEAM " +
                std::to_string(s.home) + ",Team " + std::to_string(s.away) + "," +
                std::to_string(s.homeGoals) + "," + std::to_string(s.awayGoals) + ",H,0,0\n";
    return text;
}

// SetUp makes the league's files but does not load them itself, so a test that needs a cell, a
// team or a fixture date calls LoadLeague first. As a member, dir is constructed before SetUp runs
// and lasts until the test is over.
class ResultsImport : public ::testing::Test {
  protected:
    void SetUp() override {
        FreshProcess();
        ASSERT_EQ(MakeTestLeague(4).status, 0);
    }
    TempDir dir;
};

TEST_F(ResultsImport, BothLayoutsGiveTheTableThatPostingTheResultsGives) {
    const std::vector<Score> first{{1, 2, 3, 1}, {3, 4, 0, 0}, {2, 3, 1, 2}, {4, 1, 2, 2}};
    // Both later lists change 1 v 2 from 3-1 to 1-1 and add 2 v 4, which gives the "1 new, 1
    // changed" expected below. The postponed match counts as a new result too.
    const std::vector<Score> plainLater{{1, 2, 1, 1}, {2, 4, league::Postponed, league::Postponed}};
    const std::vector<Score> footballLater{{1, 2, 1, 1}, {2, 4, 5, 0}};
    for (const bool football : {false, true}) {
        SCOPED_TRACE(football ? "football-data" : "plain");
        // A league is already there, from SetUp or from the round before, so --force is needed to
        // start again with no results.
        ASSERT_EQ(MakeTestLeague(4, {"--force"}).status, 0);
        const auto later = football ? footballLater : plainLater;
        WriteText("first.csv", football ? FootballDataFile(first) : PlainFile(first));
        WriteText("later.csv", football ? FootballDataFile(later) : PlainFile(later));

        const ToolRun one = RunTool({"import", "first.csv"});
        ASSERT_EQ(one.status, 0) << one.err;
        EXPECT_NE(one.out.find("Imported 4 results"), std::string::npos) << one.out;
        // A second file changes a result: the old one is taken out first.
        const ToolRun two = RunTool({"import", "--league", "tst", "later.csv"});
        ASSERT_EQ(two.status, 0) << two.err;
        EXPECT_NE(two.out.find("1 new, 1 changed, 0 as they were"), std::string::npos) << two.out;

        std::vector<Score> all = first;
        all.insert(all.end(), later.begin(), later.end());
        // Posted overwrites the league in memory, so the tool's own work is loaded from disk again
        // before the two are compared. In both rounds Team 1 should have two draws, 1-1 and 2-2,
        // for 2 points; had the old 3-1 stayed in, it would have 5 from three matches.
        const auto expected = Posted(all);
        EXPECT_EQ(LeagueProblems("TST"), std::vector<std::string>{});
        LoadLeague("TST");
        for (int t = 1; t <= 4; ++t) EXPECT_EQ(league::Team(t), TeamIn(expected, t)) << t;
        EXPECT_EQ(league::Cell(1, 2).homeGoals, 1);
        EXPECT_EQ(league::Cell(2, 4).homeGoals, football ? 5 : league::Postponed);
        // 3 v 1 is in neither file, so it must still be unplayed.
        EXPECT_EQ(league::Cell(3, 1).homeGoals, league::NotPlayed);
    }
}

TEST_F(ResultsImport, OneBadLineRefusesTheWholeFileAndEveryFaultIsReported) {
    LoadLeague("TST");
    const std::string d12 = civildate::IsoText(TestLeagueDate(1, 2));
    const std::string d34 = civildate::IsoText(TestLeagueDate(3, 4));
    const std::string text = "Date,Home,Away,HG,AG\n" + d12 + ",Team 1,Team 2,2,0\n" +  // sound
                             d34 + ",Team 3,Team 9,1,0\n" +      // line 3: no such team
                             "2026-08-09,Team 3,Team 4,1,0\n" +  // line 4: not that day
                             d12 + ",Team 1,Team 2,100,0\n" +    // line 5: out of range
                             d12 + ",Team 1,Team 2,1,1\n" +      // line 6: twice
                             d34 + ",Team 3,Team 4,x,1\n" +      // line 7: not a score
                             d34 + ",Team 3,Team 4\n";           // line 8: too short
    WriteText("bad.csv", text);
    const auto table = ReadBytes("LeagTabl.TST");
    const auto scores = ReadBytes("Scores.TST");
    const ToolRun run = RunTool({"import", "bad.csv"});
    EXPECT_EQ(run.status, leaguetool::DataStatus);
    for (const std::string& says : std::vector<std::string>{
             "bad.csv: line 3: no team \"Team 9\" in the league",
             "bad.csv: line 4: Team 3 v Team 4 on 2026-08-09 is not in the fixture list: it is "
             "listed on " +
                 d34,
             "bad.csv: line 5: 100 is not a score from 0 to 99",
             "bad.csv: line 6: Team 1 v Team 2 has a result on line 2 already",
             "bad.csv: line 7: the score \"x\" \"1\" is neither two numbers nor \"P\"",
             "bad.csv: line 8: has 3 fields; a result needs 5",
             "Nothing imported: 6 lines to mend first."}) {
        EXPECT_NE(run.err.find(says), std::string::npos) << says << "\n" << run.err;
    }
    EXPECT_EQ(ReadBytes("LeagTabl.TST"), table);
    EXPECT_EQ(ReadBytes("Scores.TST"), scores);
}

TEST_F(ResultsImport, AnyDateMatchesARescheduledMatchByItsTeams) {
    // The file has no heading, so its first line must be taken as a result. The same file is
    // refused without --any-date, because the match is listed on another day, and accepted with
    // it.
    WriteText("moved.csv", "2027-03-01,Team 1,Team 2,1,0\n");
    EXPECT_EQ(RunTool({"import", "moved.csv"}).status, leaguetool::DataStatus);
    ASSERT_EQ(RunTool({"import", "--any-date", "moved.csv"}).status, 0);
    LoadLeague("TST");
    EXPECT_EQ(league::Cell(1, 2).homeGoals, 1);
    EXPECT_EQ(league::Team(1).points, 3);
}

// Each case is a whole file against the league as made; what it must say, and its status.
// A refused file writes nothing.
TEST_F(ResultsImport, RefusesWhatIsNotASoundResultsFileAndSaysWhy) {
    LoadLeague("TST");
    const std::string d12 = civildate::IsoText(TestLeagueDate(1, 2));
    const std::string d34 = civildate::IsoText(TestLeagueDate(3, 4));
    std::filesystem::create_directory("folder.csv");
    struct Case {
        const char* what;
        std::string file;  // written to in.csv unless empty
        // Either the whole command, starting with "import", for the cases that write no file, or
        // just the options to put between "import" and in.csv.
        std::vector<std::string> args;
        int status;
        std::string says;
    };
    // 70 characters, ten more than a message shows of a field before it cuts it with dots.
    const std::string long60(70, 'x');
    // Status 66 goes with a path that cannot be read as a file, 65 with contents that are refused.
    // The UTF-16 text needs its length given because it holds null bytes, and its literal is split
    // so that the D is not taken as part of the hex escape before it. A line with empty goals
    // still has its date and fixture checked, and --any-date still wants a real date: 31 February
    // fails.
    const Case cases[] = {
        {"a directory", "", {"import", "folder.csv"}, 66, "\"folder.csv\" is a directory"},
        {"a missing file", "", {"import", "none.csv"}, 66, "cannot read \"none.csv\""},
        {"a heading alone", "Date,Home,Away,HG,AG\n", {}, 65, "in.csv holds no results"},
        {"only blank lines", "\r\n\r\n  \n", {}, 65, "in.csv holds no results"},
        {"UTF-16",
         std::string("\xFF\xFE"
                     "D\0a\0",
                     6),
         {},
         65,
         "in.csv is UTF-16: save it as UTF-8"},
        {"text after a closing quote",
         d12 + ",\"Team 1\"xyz,Team 2,1,0\n",
         {},
         65,
         "line 1: text after the closing quote of field 2"},
        {"a quote left open",
         d12 + ",\"Team 1,Team 2,1,0\n",
         {},
         65,
         "line 1: a quoted field is not closed"},
        {"a date that is not one, any date",
         "31/02/96,Team 1,Team 2,1,0\n",
         {"--any-date"},
         65,
         "line 1: \"31/02/96\" is not a date"},
        {"no date, any date",
         ",Team 1,Team 2,1,0\n",
         {"--any-date"},
         65,
         "line 1: \"\" is not a date"},
        {"a bad date with empty goals",
         "hello,Team 1,Team 2,,\n",
         {},
         65,
         "line 1: \"hello\" is not a date"},
        {"empty goals on another day",
         "2026-08-09,Team 3,Team 4,,\n",
         {},
         65,
         "line 1: Team 3 v Team 4 on 2026-08-09 is not in the fixture list"},
        {"home 100", d12 + ",Team 1,Team 2,100,0\n", {}, 65, "100 is not a score from 0 to 99"},
        {"away 100", d12 + ",Team 1,Team 2,0,100\n", {}, 65, "100 is not a score from 0 to 99"},
        {"a huge score",
         d12 + ",Team 1,Team 2,99999999999,0\n",
         {},
         65,
         "line 1: 99999999999 is not a score from 0 to 99\n"},
        {"negative scores",
         d12 + ",Team 1,Team 2,-1,-2\n",
         {},
         65,
         "line 1: -1 is not a score from 0 to 99\npitchkeeper-league: in.csv: line 1: -2 is not "
         "a score from 0 to 99\n"},
        {"two faults on one line count once",
         d12 + ",Team 9,Team 2,x,1\n",
         {},
         65,
         "Nothing imported: 1 line to mend first."},
        {"a control byte and a long field",
         d12 + ",Te\x1b[2Jam," + long60 + ",1,0\n",
         {},
         65,
         "no team \"Te\\x1b[2Jam\" in the league"},
        {"a long field cut",
         d12 + ",Team 1," + long60 + ",1,0\n",
         {},
         65,
         "no team \"" + std::string(60, 'x') + "...\" in the league"},
    };
    // Read once for all the cases: since no refused file may write anything, each case finds the
    // league as the first one did.
    const auto table = ReadBytes("LeagTabl.TST");
    const auto scores = ReadBytes("Scores.TST");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = c.args;
        // Only the directory and missing-file cases skip this, having no text and a full command
        // already. For the others {"--any-date"} grows into import --any-date in.csv, and no
        // options at all into import in.csv.
        if (!c.file.empty() || args.empty() || args.front() != "import") {
            WriteText("in.csv", c.file);
            args.insert(args.begin(), "import");
            args.push_back("in.csv");
        }
        const ToolRun run = RunTool(args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // A raw escape byte could drive the terminal, so a message must show it spelled out as
        // \x1b.
        EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
        EXPECT_EQ(ReadBytes("LeagTabl.TST"), table);
        EXPECT_EQ(ReadBytes("Scores.TST"), scores);
    }
}

// The bounds of a score at home and away, every kind of line end, and a quoted field that
// runs over a line break (its line numbers stay the file's own).
TEST_F(ResultsImport, TakesEveryScoreFrom0To99AndAnyLineEnd) {
    LoadLeague("TST");
    const std::string d12 = civildate::IsoText(TestLeagueDate(1, 2));
    const std::string d34 = civildate::IsoText(TestLeagueDate(3, 4));
    const std::string d21 = civildate::IsoText(TestLeagueDate(2, 1));
    for (const char* end : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(end)));
        // Made afresh for each kind of line end, so the two results are new each time and nothing
        // from the last round can satisfy the checks below.
        ASSERT_EQ(MakeTestLeague(4, {"--force"}).status, 0);
        const std::string text = std::string("Date,Home,Away,HG,AG") + end + d12 +
                                 ",Team 1,Team 2,0,99" + end + d34 + ",\"Team 3\",Team 4,99,0" +
                                 end + d21 + ",\"Team" + end + " 2\",Team 1,1,0" + end;
        WriteText("in.csv", text);
        const ToolRun run = RunTool({"import", "in.csv"});
        // The quoted name holds a line break: no such team, reported at the line it starts on.
        EXPECT_EQ(run.status, 65);
        EXPECT_NE(run.err.find("in.csv: line 4: no team \"Team\\x"), std::string::npos) << run.err;
        // Cuts the text where the last line's date begins, which leaves the heading and the two
        // sound results. That the file now goes in shows the quoted name was its only fault.
        WriteText("in.csv", text.substr(0, text.rfind(d21)));
        const ToolRun good = RunTool({"import", "in.csv"});
        ASSERT_EQ(good.status, 0) << good.err;
        EXPECT_NE(good.out.find("Imported 2 results"), std::string::npos) << good.out;
        LoadLeague("TST");
        EXPECT_EQ(league::Cell(1, 2).homeGoals, 0);
        EXPECT_EQ(league::Cell(1, 2).awayGoals, 99);
        EXPECT_EQ(league::Cell(3, 4).homeGoals, 99);
        EXPECT_EQ(league::Cell(3, 4).awayGoals, 0);
        EXPECT_EQ(LeagueProblems("TST"), std::vector<std::string>{});
    }
    // A single result, to check that the message says "1 result" and not "1 results".
    WriteText("one.csv", d21 + ",Team 2,Team 1,1,0\n");
    EXPECT_NE(RunTool({"import", "one.csv"}).out.find("Imported 1 result into"), std::string::npos);
}

}  // namespace
