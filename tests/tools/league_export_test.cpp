// pitchkeeper-league export: the bytes of each export of a small league.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "league/league_data.h"
#include "league/league_info.h"
#include "league/league_table_file.h"
#include "matches/calendar.h"
#include "print/printer.h"
#include "print/reports.h"
#include "support/program.h"
#include "support/temp_dir.h"
#include "tools/tool_run.h"

using namespace testsupport;

namespace {

// Three teams, one name with an "&" and one with a letter beyond ASCII; a win, a draw, a
// postponed match and a point deducted.
class LeagueExport : public ::testing::Test {
  protected:
    // The teams are numbered in the order of the list, so Ashby & Co is 1, Brook 2 and the third
    // name 3. The deduction is written straight into the table file after the import, and the
    // tests then read what the tool makes of these files.
    void SetUp() override {
        FreshProcess();
        const ToolRun made =
            RunTool({"new", "--league", "SML", "--name", "Small <Vale> League", "--first-day",
                     "2026-08-08", "--promotion", "1", "--relegation", "1", "-"},
                    "Ashby & Co\nBrook\n\xC3\x96lburg\n");
        ASSERT_EQ(made.status, 0) << made.err;
        WriteText("r.csv",
                  "2026-08-08,Ashby & Co,Brook,2,0\n"
                  "2026-08-15,Brook,\xC3\x96lburg,1,1\n"
                  "2026-08-22,\xC3\x96lburg,Ashby & Co,P,P\n");
        ASSERT_EQ(RunTool({"import", "r.csv"}).status, 0);
        FreshProcess();
        leagueinfo::ReadLeague("SML");
        league::Team(3).pointsDeducted = 1;
        // One draw gave team 3 a single point, so its stored total becomes 1 - 1 = 0, which is the
        // figure the exports show beside the deduction of 1.
        league::Team(3).points = static_cast<std::int16_t>(league::Team(3).points - 1);
        tablefile::WriteLeagueTable();
    }
    TempDir dir;
};

TEST_F(LeagueExport, TableAsCsvInTableOrderWithTheMarks) {
    const ToolRun run = RunTool({"export", "table"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Ashby's 2-0 at home gives 3 points. Brook has that defeat and the 1-1, so 1 point and a goal
    // difference of 1 - 3 = -2. The postponed match counts as not played, which leaves the third
    // team with 1 match. Fate stays empty while matches are still to come.
    EXPECT_EQ(run.out,
              "Position,Mark,Team,Played,HomeWon,HomeDrawn,HomeLost,HomeFor,HomeAgainst,AwayWon,"
              "AwayDrawn,AwayLost,AwayFor,AwayAgainst,Won,Drawn,Lost,For,Against,GoalDifference,"
              "Points,PointsDeducted,Fate\n"
              "1,,Ashby & Co,1,1,0,0,2,0,0,0,0,0,0,1,0,0,2,0,2,3,0,\n"
              "2,,Brook,2,0,1,0,1,1,0,0,1,0,2,0,1,1,1,3,-2,1,0,\n"
              "3,*,\xC3\x96lburg,1,0,0,0,0,0,0,1,0,1,1,0,1,0,1,1,0,0,1,\n");
}

TEST_F(LeagueExport, FixturesAsCsvInDateOrderReadBackByTheImport) {
    const ToolRun run = RunTool({"export", "fixtures", "--output", "f.csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    // With an output file named, nothing may go to standard output.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadText("f.csv"),
              "Date,Home,Away,HomeGoals,AwayGoals\n"
              "2026-08-08,Ashby & Co,Brook,2,0\n"
              "2026-08-15,Brook,\xC3\x96lburg,1,1\n"
              "2026-08-22,\xC3\x96lburg,Ashby & Co,P,P\n"
              "2026-08-29,Brook,Ashby & Co,,\n"
              "2026-09-05,\xC3\x96lburg,Brook,,\n"
              "2026-09-12,Ashby & Co,\xC3\x96lburg,,\n");
    // The exported file must be accepted by the import unchanged. The three rows with empty goals
    // are not counted as results, while the postponed one is, so the count is 3 and all of them
    // are as they were.
    const ToolRun back = RunTool({"import", "f.csv"});
    EXPECT_EQ(back.status, 0) << back.err;
    EXPECT_NE(back.out.find("Imported 3 results"), std::string::npos) << back.out;
    EXPECT_NE(back.out.find("0 new, 0 changed, 3 as they were"), std::string::npos) << back.out;
}

// The text is what the league table screen's print button sends to the printer.
TEST_F(LeagueExport, TableAsTextIsThePrintedLeagueTable) {
    for (const bool lines : {true, false}) {
        SCOPED_TRACE(lines ? "with the dividing line" : "without");
        const ToolRun run = RunTool({"export", "table", "--format", "text",
                                     lines ? "--division-lines" : "--no-division-lines"});
        ASSERT_EQ(run.status, 0) << run.err;
        // Loads the league here as well, because the report is printed by the test itself and not
        // by the tool.
        FreshProcess();
        leagueinfo::ReadLeague("SML");
        printer::BindPrinterChannel();
        // Removes the print of the pass before, so that the comparison sees this table only.
        std::remove("LPT1");
        reports::PrintLeagueTable(lines);
        EXPECT_EQ(run.out, ReadText("LPT1"));
        // Byte B3 is the vertical box line of the DOS code page. A cell filled with dashes between
        // two of them occurs only in a dividing line, so finding it must match the option given.
        EXPECT_EQ(run.out.find("\xB3--\xB3") != std::string::npos, lines);
    }
    // Without either option, the line is as the table screen last showed it.
    auto settingsBytes = ReadBytes("Settings.REC");
    for (const std::uint8_t shown : std::initializer_list<std::uint8_t>{0, 1}) {
        // The third byte of the settings file holds whether the line was last shown: 0 for hidden,
        // 1 for shown.
        settingsBytes[2] = shown;
        WriteBytes("Settings.REC", settingsBytes);
        const std::string text = RunTool({"export", "table", "--format", "text"}).out;
        EXPECT_EQ(text.find("\xB3--\xB3") != std::string::npos, shown == 1);
    }
    const ToolRun utf8 = RunTool({"export", "table", "--format", "text", "--encoding", "utf8"});
    // Nine bytes are three characters here, since each box-drawing character takes three bytes in
    // UTF-8.
    EXPECT_EQ(utf8.out.substr(0, 9), "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x80");  // "┌──"
    EXPECT_NE(utf8.out.find("\xE2\x94\x82 *\xE2\x94\x82\xC3\x96lburg"), std::string::npos);
}

TEST_F(LeagueExport, TableAsOneHtmlPage) {
    const ToolRun run = RunTool({"export", "table", "--format", "html"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string& page = run.out;
    // Searching backwards from position 0 can match only at the very start, so this tests what the
    // page begins with.
    EXPECT_EQ(
        page.rfind("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">", 0), 0u);
    // The closing text is 16 bytes long: 7 for each tag and 1 for each newline. A page shorter
    // than that would make substr throw.
    EXPECT_EQ(page.substr(page.size() - 16), "</body>\n</html>\n");
    EXPECT_EQ(page.find("<link"), std::string::npos);  // nothing outside the page
    EXPECT_EQ(page.find("<script"), std::string::npos);
    // Each part is looked for on its own, so the list proves that the parts are present but not
    // the order they come in.
    for (const char* part : {
             "<title>Small &lt;Vale&gt; League 2026-27</title>",
             "<p class=\"season\">Season 2026-27, results to Saturday, 15 Aug 2026</p>",
             // Position 1 ends the promotion place and position 2 stands above relegation.
             "<tr class=\"boundary\"><td>1</td><td class=\"mark\"></td><td class=\"team\">Ashby "
             "&amp; Co</td><td>1</td>"
             "<td class=\"group\">1</td><td>0</td><td>0</td><td>2</td><td>0</td><td "
             "class=\"group\">0</td>",
             "<td class=\"group\">+2</td><td>3</td></tr>\n",
             "<td class=\"group\">-2</td><td>1</td></tr>\n",
             // The position beside the mark.
             "<tr><td>3</td><td class=\"mark deducted\" title=\"Points deducted\">*</td><td "
             "class=\"team\">\xC3\x96lburg</td>",
             // A key to the lines, for the zones the league has.
             "<li><span class=\"line\"></span> Promotion: 1st</li>\n"
             "<li><span class=\"line\"></span> Relegation: 3rd</li>\n</ul>",
             "<li><b class=\"deducted\">*</b> Points deducted</li>\n",
             // A goal difference of 0 has no sign.
             "<td>1</td><td>1</td><td class=\"group\">0</td><td>0</td></tr>\n",
             // The key's letters take the colours of the table's.
             "\n.deducted{color:#8e24aa}\n",
             "<li>\xC3\x96lburg: 1 point deducted</li>\n",
         }) {
        EXPECT_NE(page.find(part), std::string::npos) << part;
    }
}

// A finished season with points deducted from its relegated team and from one in between:
// the Mark column keeps the screen's "*", the Fate column what the season decided, and the
// page shows both.
TEST_F(LeagueExport, AFateStaysBesideADeduction) {
    ASSERT_EQ(RunTool({"new", "-l", "FIN", "-n", "Finished", "--first-day", "2026-08-08",
                       "--promotion", "1", "--relegation", "1", "-"},
                      "Alder\nBirch\nCedar\n")
                  .status,
              0);
    // Alder beats both, Birch beats Cedar: every match 1-0 to the better team.
    const std::string fixtures = RunTool({"export", "-l", "FIN", "fixtures"}).out;
    std::string results;
    // Starts behind the heading and takes one row at a time. The loop relies on every row, the
    // last included, ending in a newline, since that is where the next row is looked for.
    for (std::size_t at = fixtures.find('\n') + 1; at < fixtures.size();) {
        const std::size_t end = fixtures.find('\n', at);
        const std::string line = fixtures.substr(at, end - at - 1);  // without its last comma
        // The date and its comma take 11 characters, so the home name runs from there to the next
        // comma. For "2026-08-08,Birch,Cedar," that gives Birch, and the second test below makes
        // it the better side.
        const std::string home = line.substr(11, line.find(',', 11) - 11);
        const bool homeBetter = home == "Alder" || line.find(",Birch,Cedar") != std::string::npos;
        results += line + (homeBetter ? "1,0\n" : "0,1\n");
        at = end + 1;
    }
    WriteText("fin.csv", results);
    ASSERT_EQ(RunTool({"import", "-l", "FIN", "fin.csv"}).status, 0);
    FreshProcess();
    leagueinfo::ReadLeague("FIN");
    // Birch has two wins, so 6 - 1 = 5 points, and Cedar none, so 0 - 1 = -1. Neither deduction
    // changes the order of the table.
    for (const int team : {2, 3}) {
        league::Team(team).pointsDeducted = 1;
        league::Team(team).points = static_cast<std::int16_t>(league::Team(team).points - 1);
    }
    tablefile::WriteLeagueTable();

    const std::string csv = RunTool({"export", "-l", "FIN", "table"}).out;
    EXPECT_NE(csv.find("\n1,Ch,Alder,4,2,0,0,2,0,2,0,0,2,0,4,0,0,4,0,4,12,0,Ch\n"),
              std::string::npos)
        << csv;
    EXPECT_NE(csv.find("\n2,*,Birch,"), std::string::npos) << csv;
    // The end of Birch's row and the start of Cedar's in one search: 5 points, 1 deducted and an
    // empty fate, for a team neither champion nor relegated.
    EXPECT_NE(csv.find(",5,1,\n3,*,Cedar,"), std::string::npos) << csv;
    // The last five bytes belong to the bottom team: its deduction, its fate and the newline. Its
    // Mark column has only the star, so the R is found here alone.
    EXPECT_EQ(csv.substr(csv.size() - 5), ",1,R\n") << csv;

    const std::string page = RunTool({"export", "-l", "FIN", "table", "--format", "html"}).out;
    // The page has one mark cell for both facts, so the fate and the star stand together, and the
    // class follows the fate.
    EXPECT_NE(page.find("<td>3</td><td class=\"mark relegated\" title=\"Relegated; Points "
                        "deducted\">R*</td>"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("<td>2</td><td class=\"mark deducted\" title=\"Points deducted\">*</td>"),
              std::string::npos);
    EXPECT_NE(page.find("<li><b class=\"relegated\">R</b> Relegated</li>"), std::string::npos);
}

TEST_F(LeagueExport, AHeadToHeadLeagueNamesItsRuleInTheKeyAndAboveThePrintedTable) {
    const std::string rule = "Teams level on points are ranked head-to-head first.";
    for (const bool headToHead : {false, true}) {
        SCOPED_TRACE(headToHead);
        // Changes the league that SetUp left loaded and writes it out, because the tool takes the
        // rule from the league's file.
        league::Current().params.tieBreak =
            headToHead ? league::TieBreak::HeadToHead : league::TieBreak::GoalDifference;
        leagueinfo::WriteLeagueInfo();
        const ToolRun html = RunTool({"export", "table", "--format", "html"});
        ASSERT_EQ(html.status, 0) << html.err;
        // With the rule on, the place where it is found must be that of the last list item on the
        // page, so the rule closes the key. With it off, the text must not be found at all.
        EXPECT_EQ(html.out.find("<li>" + rule +
                                " By the points, then the goal difference, of the matches "
                                "between them.</li>\n</ul>\n"),
                  headToHead ? html.out.rfind("<li>") : std::string::npos);
        const ToolRun text = RunTool({"export", "table", "--format", "text"});
        ASSERT_EQ(text.status, 0) << text.err;
        // The search is tied to position 0: the rule must be the very first line, with the top
        // left corner of the table (byte DA) right after it.
        EXPECT_EQ(text.out.rfind(rule + "\r\n\xDA", 0), headToHead ? 0u : std::string::npos);
    }
}

// A control byte of a hand-edited name never reaches an export raw.
TEST_F(LeagueExport, AControlByteOfANameIsShownAsAQuestionMark) {
    FreshProcess();
    leagueinfo::ReadLeague("SML");
    // ESC followed by [2J clears the screen of many terminals, so an export shown there raw would
    // wipe it.
    league::Team(2).name.Assign("Br\x1b[2Jook");
    tablefile::WriteLeagueTable();
    for (const char* format : {"csv", "text", "html"}) {
        SCOPED_TRACE(format);
        const ToolRun run = RunTool({"export", "table", "--format", format});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
        // One question mark stands for the one control byte, and the printable rest of the
        // sequence is kept.
        EXPECT_NE(run.out.find("Br?[2Jo"), std::string::npos);
    }
    EXPECT_NE(RunTool({"export", "fixtures"}).out.find(",Br?[2Jo"), std::string::npos);

    // The full names of the names file likewise, NUL, BEL and FF included.
    WriteBytes("Names.SML", {'B',  'r', '\x1b', '[', '2',  'J', 'o', 'o', 'k', ',', 'B',
                             '\0', 'r', '\a',   'o', '\f', 'k', ' ', 'F', 'C', '\n'});
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"export", "table", "--full-names"},
          {"export", "table", "--full-names", "--format", "html"},
          {"export", "fixtures", "--full-names"}}) {
        SCOPED_TRACE(args.back());
        const ToolRun run = RunTool(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("B?r?o?k FC"), std::string::npos) << run.out;
        // Line ends are the only control characters an export may hold. The cast matters where
        // char is signed: the bytes of a letter beyond ASCII would be negative there and count as
        // below 0x20.
        for (const char c : run.out)
            EXPECT_FALSE((static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\r') ||
                         c == '\x7f');
    }
}

}  // namespace
