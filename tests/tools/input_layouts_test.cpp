// The files a secretary is sent: footballcsv's layout (Round,Date,Team 1,FT,Team 2, dates
// such as "Sat Aug 8 2026") beside the plain and football-data ones, a heading of no layout
// refused once, a long fault list cut at 50, and short names suggested for long ones.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "civil_date.h"
#include "fixture_list.h"
#include "league/league_data.h"
#include "league/league_info.h"
#include "matches/calendar.h"
#include "refusal.h"
#include "short_names.h"
#include "support/league_check.h"
#include "support/program.h"
#include "support/temp_dir.h"
#include "tools/tool_run.h"

using namespace testsupport;

namespace {

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(WrittenDates, TheMonthInLettersAndAWeekdayThatMustBeTheDates) {
    struct Case {
        const char* text;
        std::optional<civildate::Date> date;
    };
    const Case cases[] = {
        {"Sat Aug 7 2004", civildate::Date{2004, 8, 7}},
        {"sat aug 07 2004", civildate::Date{2004, 8, 7}},
        {"Aug 7 2004", civildate::Date{2004, 8, 7}},
        {"Tue Feb 29 2028", civildate::Date{2028, 2, 29}},
        {"Sun Aug 7 2004", std::nullopt},  // 7 August 2004 was a Saturday
        {"Sat Feb 30 2004", std::nullopt},
        {"Sat August 7 2004", std::nullopt},
        {"Sat Aug 7 04", std::nullopt},
        {"Sat Aug 2004", std::nullopt},
        {"Sat Aug 7 2004 15:00", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(civildate::Parse(c.text), c.date);
    }
}

TEST(FixtureListLayouts, FootballCsvGivesTheLeagueThePlainListDoes) {
    const std::string plain =
        "2026-08-08,Ashby,Brent\n2026-08-15,Brent,Colne\n2026-08-22,Colne,Ashby\n"
        "2026-09-05,Brent,Ashby\n2026-09-12,Colne,Brent\n2027-05-01,Ashby,Colne\n";
    const std::string footballCsv =
        "Round,Date,Team 1,FT,Team 2\n1,Sat Aug 8 2026,Ashby,1-0,Brent\n"
        "2,Sat Aug 15 2026,Brent,,Colne\n3,Sat Aug 22 2026,Colne,2-2,Ashby\n"
        "4,Sat Sep 5 2026,Brent,0-1,Ashby\n5,Sat Sep 12 2026,Colne,,Brent\n"
        "6,Sat May 1 2027,Ashby,3-1,Colne\n";
    const fixturelist::League a = fixturelist::ReadLeague(plain, std::nullopt, {}, {});
    const fixturelist::League b = fixturelist::ReadLeague(footballCsv, std::nullopt, {}, {});
    ASSERT_EQ(b.faults, std::vector<std::string>{});
    EXPECT_EQ(a.teams, b.teams);
    ASSERT_EQ(a.matches.size(), b.matches.size());
    for (std::size_t i = 0; i < a.matches.size(); ++i) {
        EXPECT_EQ(a.matches[i].home, b.matches[i].home);
        EXPECT_EQ(a.matches[i].date, b.matches[i].date);
    }

    // A heading of no layout: one fault, naming the layouts and the line found.
    const fixturelist::League unknown =
        fixturelist::ReadLeague("Week,Day,Home side,Away side\n" + plain, std::nullopt, {}, {});
    ASSERT_EQ(unknown.faults.size(), 2u);  // and "the list holds no fixtures"
    EXPECT_NE(unknown.faults[0].find("line 1: \"Week,Day,Home side,Away side\" is the "
                                     "heading of no layout the tool reads: plain"),
              std::string::npos)
        << unknown.faults[0];
    EXPECT_NE(unknown.faults[0].find("footballcsv (Round,Date,Team 1,FT,Team 2)"),
              std::string::npos);
}

class ImportLayouts : public ::testing::Test {
  protected:
    void SetUp() override {
        FreshProcess();
        ASSERT_EQ(MakeTestLeague(4).status, 0);
        LoadLeague("TST");
    }
    // The match's date as footballcsv writes it: "Sat Aug 8 2026".
    static std::string Written(int home, int away) {
        static const char* const Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        const civildate::Date d = TestLeagueDate(home, away);
        return "Sat " + std::string(Months[d.month - 1]) + " " + std::to_string(d.day) + " " +
               std::to_string(d.year);  // every round of the test league is on a Saturday
    }
    TempDir dir;
};

TEST_F(ImportLayouts, FootballCsvResultsWithTheirScoreInOneColumn) {
    WriteText("r.csv", "Round,Date,Team 1,FT,Team 2\n1," + Written(1, 2) +
                           ",Team 1,2-1,Team 2\n1," + Written(3, 4) + ",Team 3,P,Team 4\n2," +
                           Written(2, 1) + ",Team 2, 0 - 0 ,Team 1\n3," + Written(4, 3) +
                           ",Team 4,,Team 3\n");
    const ToolRun run = RunTool({"import", "r.csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Imported 3 results into TST, Test League 2026-27: 3 new, 0 changed, 0 "
                           "as they were; 1 postponed.\n"),
              std::string::npos)
        << run.out;
    LoadLeague("TST");
    EXPECT_EQ(league::Cell(1, 2).homeGoals, 2);
    EXPECT_EQ(league::Cell(1, 2).awayGoals, 1);
    EXPECT_EQ(league::Cell(3, 4).homeGoals, league::Postponed);
    EXPECT_EQ(league::Cell(2, 1).awayGoals, 0);
    EXPECT_EQ(LeagueProblems("TST"), std::vector<std::string>{});

    // "-" in FT takes a result out; a score that is none is a fault of its line.
    WriteText("out.csv", "Round,Date,Team 1,FT,Team 2\n1," + Written(1, 2) + ",Team 1,-,Team 2\n");
    EXPECT_NE(RunTool({"import", "out.csv"}).out.find("1 taken out"), std::string::npos);
    WriteText("bad.csv",
              "Round,Date,Team 1,FT,Team 2\n1," + Written(1, 2) + ",Team 1,2:1,Team 2\n");
    const ToolRun bad = RunTool({"import", "bad.csv"});
    EXPECT_EQ(bad.status, leaguetool::DataStatus);
    EXPECT_NE(bad.err.find("bad.csv: line 2: the score \"2:1\" is neither two numbers"),
              std::string::npos)
        << bad.err;
}

TEST_F(ImportLayouts, AHeadingOfNoLayoutIsRefusedOnceAndLongFaultListsAreCut) {
    const auto scores = ReadBytes("Scores.TST");
    std::string unknown = "Week,Day,Home side,Away side,Score\n";
    for (int i = 0; i < 200; ++i) unknown += "1,Saturday,Team 1,Team 2,1-0\n";
    WriteText("u.csv", unknown);
    const ToolRun once = RunTool({"import", "u.csv"});
    EXPECT_EQ(once.status, leaguetool::DataStatus);
    EXPECT_EQ(once.err,
              "pitchkeeper-league: u.csv: line 1: \"Week,Day,Home side,Away side,Score\" is "
              "the heading of no layout the tool reads: plain (Date,Home,Away,HomeGoals,AwayGoals, "
              "the heading optional), football-data (Date, HomeTeam, AwayTeam, FTHG, FTAG among "
              "other columns) or footballcsv (Round,Date,Team 1,FT,Team 2)\n"
              "pitchkeeper-league: Nothing imported: give --layout to read it as one.\n");

    // Read as plain on purpose, every line is a fault: 50 shown, the rest counted.
    const ToolRun many = RunTool({"import", "--layout", "plain", "u.csv"});
    EXPECT_EQ(many.status, leaguetool::DataStatus);
    EXPECT_EQ(Count(many.err, "u.csv: line "), 50u) << many.err;
    // Four faults on the heading read as a result, three on each of the 200 lines after it.
    EXPECT_NE(many.err.find("u.csv: and 554 faults more\n"), std::string::npos) << many.err;
    EXPECT_NE(many.err.find("Nothing imported: 201 lines to mend first."), std::string::npos);
    EXPECT_EQ(ReadBytes("Scores.TST"), scores);

    // new --fixtures: the same heading refused once, and a long list cut the same way.
    WriteText("u.csv", unknown);
    const ToolRun made = RunTool({"new", "-l", "UNK", "-n", "Unknown", "--fixtures", "u.csv"});
    EXPECT_EQ(made.status, leaguetool::DataStatus);
    EXPECT_EQ(Count(made.err, "is the heading of no layout"), 1u) << made.err;
    std::string wrong;
    for (int i = 0; i < 80; ++i) wrong += "2026-08-08,Team " + std::to_string(i % 4 + 1) + ",\n";
    WriteText("w.csv", wrong);
    const ToolRun cut = RunTool({"new", "-l", "UNK", "-n", "Unknown", "--fixtures", "w.csv"});
    EXPECT_EQ(cut.status, leaguetool::DataStatus);
    EXPECT_EQ(Count(cut.err, "w.csv: line "), 50u) << cut.err;
    EXPECT_NE(cut.err.find("w.csv: and 31 faults more\n"), std::string::npos) << cut.err;
}

TEST(ShortNames, ClubWordsDroppedCutAtAWordAndNoTwoAlike) {
    struct Case {
        std::vector<std::string> full;
        std::vector<std::string> table;
    };
    const Case cases[] = {
        // Names that fit stand as they are, club word and all.
        {{"Burnley FC", "Sunderland AFC"}, {"Burnley FC", "Sunderland AFC"}},
        {{"Wolverhampton Wanderers FC", "Queens Park Rangers FC", "Coventry City FC",
          "AFC Bournemouth Reserves"},
         {"Wolverhampton", "Queens Park", "Coventry City", "Bournemouth"}},
        // No cut ends on "&"; a cut name two teams would share gets its initials.
        {{"Brighton & Hove Albion FC", "Sheffield United FC", "Sheffield Wednesday FC"},
         {"Brighton & Hove", "Sheffield U", "Sheffield W"}},
        {{"Borussia Mönchengladbach", "Mönchengladbacherinnen"}, {"Borussia", "Mönchengladbach"}},
        {{"Brighton and Hove Albion"}, {"Brighton"}},
        // A suggestion must not take a name another team has as it is.
        {{"Rotherham", "Rotherham United FC"}, {"Rotherham", "Rotherham U"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.full.front());
        const teamnames::Names names = shortnames::Suggest(c.full);
        ASSERT_EQ(names.teams.size(), c.table.size());
        for (std::size_t i = 0; i < c.table.size(); ++i) {
            EXPECT_EQ(names.teams[i].table, c.table[i]);
            EXPECT_EQ(names.teams[i].full, c.full[i]);
        }
    }
}

// The suggestion is a names file as it stands: given back, it makes the league.
TEST(ShortNames, SuggestedNamesFileMakesTheLeague) {
    FreshProcess();
    TempDir dir;
    const std::string list =
        "Round,Date,Team 1,FT,Team 2\n"
        "1,Sat Aug 8 2026,Sheffield United FC,1-0,Sheffield Wednesday FC\n"
        "2,Sat Aug 15 2026,Sheffield Wednesday FC,,Sheffield United FC\n";
    WriteText("f.csv", list);
    const ToolRun refused = RunTool({"new", "-l", "SHF", "-n", "Steel", "--fixtures", "f.csv"});
    EXPECT_EQ(refused.status, leaguetool::DataStatus);
    const ToolRun suggested = RunTool({"new", "--suggest-names", "--fixtures", "f.csv"});
    ASSERT_EQ(suggested.status, 0) << suggested.err;
    EXPECT_EQ(suggested.out,
              "Sheffield U,Sheffield United FC\nSheffield W,Sheffield Wednesday FC\n");
    EXPECT_FALSE(std::ifstream("LeagInfo.SHF").good());  // nothing made
    WriteText("names.csv", suggested.out);
    const ToolRun made =
        RunTool({"new", "-l", "SHF", "-n", "Steel", "--fixtures", "f.csv", "--names", "names.csv"});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(RunTool({"import", "f.csv"}).status, 0);
    FreshProcess();
    leagueinfo::ReadLeague("SHF");
    EXPECT_EQ(league::Team(1).name.Text(), "Sheffield U");
    EXPECT_EQ(league::Team(1).points, 3);

    // From a team list too.
    const ToolRun fromList =
        RunTool({"new", "--suggest-names", "-"}, "Wolverhampton Wanderers FC\nBury\n");
    EXPECT_EQ(fromList.out, "Wolverhampton,Wolverhampton Wanderers FC\nBury,Bury\n");
}

}  // namespace
