// The printed reports, byte for byte as they reach the file that stands in for the printer.
#include "print/reports.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "league/league_data.h"
#include "platform/cp437.h"
#include "print/printer.h"
#include "support/league_builder.h"
#include "support/program.h"
#include "support/temp_dir.h"

using namespace testsupport;

namespace {

// UTF-8 text (as the expected lines are written here) in code page 437.
std::string Cp437(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        // The lead byte tells how many bytes follow and how many of its own bits count. For │, E2
        // 94 82, two follow and the mask 0x3F >> 2 = 0x0F leaves 2; each further byte adds six
        // bits: 2, 0x94, 0x2502. The text must be complete UTF-8, since the bytes that follow are
        // read without a check.
        const auto b = static_cast<unsigned char>(utf8[i]);
        const std::size_t extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        char32_t ch = extra == 0 ? b : b & (0x3Fu >> extra);
        for (std::size_t k = 1; k <= extra; ++k) ch = (ch << 6) | (utf8[i + k] & 0x3F);
        i += extra + 1;
        // A character used in an expected line must exist in code page 437, as there is no
        // substitute here for one that does not.
        out += static_cast<char>(cp437::FromUnicode(ch).value());
    }
    return out;
}

std::string Printed(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += Cp437(line) + "\r\n";
    return out;
}

void SetCell(int home, int away, int day, int month, int homeGoals, int awayGoals) {
    league::FixtureCell& c = league::Cell(home, away);
    c.day = static_cast<std::uint16_t>(day);
    c.month = static_cast<std::uint16_t>(month);
    c.homeGoals = static_cast<std::int16_t>(homeGoals);
    c.awayGoals = static_cast<std::int16_t>(awayGoals);
}

league::ResultBlock Block(int w, int d, int l, int f, int a) {
    const auto s = [](int v) { return static_cast<std::int16_t>(v); };
    return {s(w), s(d), s(l), s(f), s(a)};
}

// Derives the totals of a table row from its two halves. City, 4 0 0 10 1 at home and 2 1 1 5 4
// away, gets 6 1 1 15 5 overall, 8 played, a difference of 10 and 3 * 6 + 1 = 19 points. A
// deduction comes off the points alone: United has 3 * 3 + 3 - 2 = 10.
void SetRecord(int team, league::ResultBlock home, league::ResultBlock away, int deducted) {
    league::TeamRecord& r = league::Team(team);
    r.home = home;
    r.away = away;
    r.overall = Block(home.won + away.won, home.drawn + away.drawn, home.lost + away.lost,
                      home.goalsFor + away.goalsFor, home.goalsAgainst + away.goalsAgainst);
    r.played = static_cast<std::int16_t>(r.overall.won + r.overall.drawn + r.overall.lost);
    r.goalDifference = static_cast<std::int16_t>(r.overall.goalsFor - r.overall.goalsAgainst);
    r.pointsDeducted = static_cast<std::int16_t>(deducted);
    r.points = static_cast<std::int16_t>(3 * r.overall.won + r.overall.drawn - deducted);
}

// Four teams in season 1996 (1 Aug to 31 May). Team i's home match against j is on day i
// of the (j - 1)-th month from August, with these results and two matches moved to 5 Oct.
void SmallLeague() {
    // Must come first: it lays out the teams and fixtures that the lines below overwrite in part.
    // Matches given no result here stay unplayed and print as a dash.
    BuildLeague(4);
    const char* names[] = {"Rovers", "United", "City", "Athletic"};
    for (int t = 1; t <= 4; ++t) league::Team(t).name.Assign(names[t - 1]);
    SetScore(2, 1, league::Postponed, league::Postponed);
    SetScore(1, 3, 2, 0);
    SetScore(3, 1, 1, 3);  // Rovers win away
    SetScore(1, 4, 0, 1);
    SetScore(4, 1, 2, 2);
    SetCell(2, 3, 5, 10, 2, 1);
    SetCell(4, 3, 5, 10, league::Postponed, league::Postponed);

    // These records do not follow from the scores above: a team has 8 matches here, while a league
    // of four gives it 6. The table must therefore print what is stored, not count it again from
    // the fixtures.
    SetRecord(1, Block(3, 1, 0, 6, 2), Block(1, 1, 2, 3, 6), 0);
    SetRecord(2, Block(2, 1, 1, 4, 3), Block(1, 2, 1, 3, 4), 2);
    SetRecord(3, Block(4, 0, 0, 10, 1), Block(2, 1, 1, 5, 4), 0);
    SetRecord(4, Block(1, 0, 3, 3, 7), Block(0, 0, 4, 1, 8), 0);
    auto& order = league::Current().tableOrder;
    // Maps a place, counted from 1, to a team number. The points in that order are 19, 14, 10 and
    // 3.
    order[1] = 3;
    order[2] = 1;
    order[3] = 2;
    order[4] = 4;
}

class Reports : public ::testing::Test {
  protected:
    void SetUp() override {
        FreshProcess();
        printer::BindPrinterChannel();
        SmallLeague();
    }
    // A member, so it exists before SetUp binds the channel, and the relative name LPT1 lies in
    // this test's own directory.
    TempDir dir;
};

const std::vector<std::string> TableHeading = {
    "┌──┬───────────────┬──┬──────────────┬──────────────┬──────────────┬───────┐",
    "│  │               │  │  Home Record │  Away Record │    Overall   │       │",
    "│Ps│     Team      │ P│ W  D  L  F  A│ W  D  L  F  A│ W  D  L  F  A│ Gd Pts│",
    "├──┼───────────────┼──┼──────────────┼──────────────┼──────────────┼───────┤",
};
// The sign of the goal difference has its own column before a number two wide, so 10 prints as
// +10, 1 as + 1, and 0 with a blank for the sign.
const std::string CityRow =
    "│ 1│City           │ 8│ 4  0  0 10  1│ 2  1  1  5  4│ 6  1  1 15  5│+10  19│";
const std::string RoversRow =
    "│ 2│Rovers         │ 8│ 3  1  0  6  2│ 1  1  2  3  6│ 4  2  2  9  8│+ 1  14│";
const std::string UnitedRow =
    "│ *│United         │ 8│ 2  1  1  4  3│ 1  2  1  3  4│ 3  3  2  7  7│  0  10│";
const std::string AthleticRow =
    "│ 4│Athletic       │ 8│ 1  0  3  3  7│ 0  0  4  1  8│ 1  0  7  4 15│-11   3│";
const std::string DashedLine =
    "│--│---------------│--│--------------│--------------│--------------│-------│";
const std::string TableBottom =
    "└──┴───────────────┴──┴──────────────┴──────────────┴──────────────┴───────┘";

// Takes the body rows in printed order, a dashed line counting as a row. The empty string at the
// end is the line that parts one report from the next.
std::vector<std::string> Table(std::vector<std::string> rows) {
    std::vector<std::string> lines = TableHeading;
    lines.insert(lines.end(), rows.begin(), rows.end());
    lines.push_back(TableBottom);
    lines.push_back("");
    return lines;
}

const std::vector<std::string> RoversByDateHead = {
    " ┌────────────────────────────────────┐",
    " │        Fixtures for Rovers         │",
    " ├──────────┬───────────────────┬─────┤",
};
const std::string RoversByDateFoot = " └──────────┴───────────────────┴─────┘";
// Rovers' matches to 1 October as the cases below set them up.
const std::vector<std::string> RoversToOctober = {
    " │Thu 31 Jul│Athletic        (A)│ 2-2 │", " │Fri  2 Aug│United          (A)│ P-P │",
    " │Sat  3 Aug│City            (A)│ 3-1 │", " │Sun  1 Sep│United          (H)│  -  │",
    " │Tue  1 Oct│City            (H)│ 2-0 │"};

// Rovers' matches by date: those to 1 October, then `later`.
std::vector<std::string> RoversByDate(const std::vector<std::string>& later = {}) {
    std::vector<std::string> lines = RoversByDateHead;
    lines.insert(lines.end(), RoversToOctober.begin(), RoversToOctober.end());
    lines.insert(lines.end(), later.begin(), later.end());
    lines.push_back(RoversByDateFoot);
    lines.push_back("");
    return lines;
}

TEST_F(Reports, PrintEachReportToTheByte) {
    struct Case {
        const char* label;
        std::function<void()> tweak;  // changes to the small league for this case
        std::function<void()> print;
        std::vector<std::string> lines;
    };
    const auto none = [] {};
    // Pairs of home and away team: 4 teams with 3 opponents each give 12 matches. They stand in
    // date order, as the expected rows do.
    const fixturepages::FixtureList everyMatch = {{
        {2, 1},
        {3, 1},
        {4, 1},
        {1, 2},
        {3, 2},
        {4, 2},
        {1, 3},
        {2, 3},
        {4, 3},
        {1, 4},
        {2, 4},
        {3, 4},
    }};
    const Case cases[] = {
        {"a date's matches, in home team order",
         none,
         [] {
             reports::PrintDateFixtures({5, 10});
         },
         {" ┌─────────────────────────────────────┐", " │  Fixtures for Saturday, 5 Oct 1996  │",
          " ├───────────────┬─────┬───────────────┤", " │United         │ 2-1 │City           │",
          " │Athletic       │ P-P │City           │", " └───────────────┴─────┴───────────────┘",
          ""}},
        {"a date with one match is as tall as a full one",
         none,
         [] {
             // The day's one match leaves the second row blank. Two rows are what four teams fill
             // when each of them plays once.
             reports::PrintDateFixtures({3, 9});
         },
         {" ┌─────────────────────────────────────┐", " │  Fixtures for Tuesday, 3 Sep 1996   │",
          " ├───────────────┬─────┬───────────────┤", " │City           │  -  │United         │",
          " │               │     │               │", " └───────────────┴─────┴───────────────┘",
          ""}},
        {"a date with no matches",
         none,
         [] {
             reports::PrintDateFixtures({25, 12});
         },
         {" ┌─────────────────────────────────────┐", " │ Fixtures for Wednesday, 25 Dec 1996 │",
          " ├───────────────┬─────┬───────────────┤", " │               │     │               │",
          " │               │     │               │", " └───────────────┴─────┴───────────────┘",
          ""}},
        {"a team's grid: unplayed, postponed, won away 1-3 as 3-1, lost, drawn",
         none,
         [] { reports::PrintTeamFixtureGrid(1); },
         {" ┌─────────────────────────────────────────────────┐",
          " │               Fixtures for Rovers               │",
          " ├───────────────┬────────────────┬────────────────┤",
          " │    Opponent   │      Home      │      Away      │",
          " ├───────────────┼────────────────┼────────────────┤",
          " │United         │Sun  1 Sep   -  │Fri  2 Aug  P-P │",
          " │City           │Tue  1 Oct  2-0 │Sat  3 Aug  3-1 │",
          " │Athletic       │Fri  1 Nov  0-1 │Sun  4 Aug  2-2 │",
          " └───────────────┴────────────────┴────────────────┘", ""}},
        {"a team's matches by date, from the day before the season to its last day",
         [] {
             // The walk through the calendar starts on 31 July, so this row comes first. Its
             // weekday, Thursday, is that of 1997, the season's second year, while 2 August is the
             // Friday of 1996. Moving the match also takes away its row on 4 August.
             SetCell(4, 1, 31, 7, 2, 2);  // the day before the first date: listed
             // The last date is 31 May, so this match, moved here from 1 November, gets no row and
             // the list ends in October.
             SetCell(1, 4, 1, 6, 0, 1);   // after the last date: not listed
         },
         [] { reports::PrintTeamFixturesByDate(1); }, RoversByDate()},
        {"a last date that the calendar never meets: every date once",
         [] {
             SetCell(4, 1, 31, 7, 2, 2);
             // There is no 31 June, so a walk that looked for the last date alone would not end.
             // It must stop after one round of the year, with 31 July listed once. The match on 1
             // November was not moved in this case and is listed.
             league::Current().params.seasonLastDate = {31, 6};
         },
         [] { reports::PrintTeamFixturesByDate(1); },
         RoversByDate({" │Fri  1 Nov│Athletic        (H)│ 0-1 │"})},
        {"a season of a whole year: its last date is the day the walk starts from",
         [] {
             SetCell(4, 1, 31, 7, 2, 2);
             // The walk begins on the very date that should end it. Stopping there at once would
             // lose the later rows; the expected list goes on to 1 November.
             league::Current().params.seasonLastDate = {31, 7};
         },
         [] { reports::PrintTeamFixturesByDate(1); },
         RoversByDate({" │Fri  1 Nov│Athletic        (H)│ 0-1 │"})},
        {"the table with lines: one, above the relegation place; a deduction as *", none,
         [] { reports::PrintLeagueTable(true); },
         Table({CityRow, RoversRow, UnitedRow, DashedLine, AthleticRow})},
        {"the table without lines", none, [] { reports::PrintLeagueTable(false); },
         Table({CityRow, RoversRow, UnitedRow, AthleticRow})},
        {"a head-to-head league's table, its rule named above it",
         [] { league::Current().params.tieBreak = league::TieBreak::HeadToHead; },
         [] { reports::PrintLeagueTable(false); },
         [] {
             // The lambda is called on the spot to build the list: the usual table with one line
             // put on top, its rows in the same order.
             std::vector<std::string> lines = Table({CityRow, RoversRow, UnitedRow, AthleticRow});
             lines.insert(lines.begin(), "Teams level on points are ranked head-to-head first.");
             return lines;
         }()},
        {"wider numbers widen the line",
         [] {
             // The widths are minimums: 100 and 1000 push the line out by one character each, two
             // in all, instead of being cut. The goal difference stays +10 because the stored
             // value is printed, not 100 - 5.
             league::Team(3).overall.goalsFor = 100;
             league::Team(3).points = 1000;
         },
         [] { reports::PrintLeagueTable(false); },
         Table({"│ 1│City           │ 8│ 4  0  0 10  1│ 2  1  1  5  4│ 6  1  1 100  5│+10 1000│",
                RoversRow, UnitedRow, AthleticRow})},
        {"a list longer than a page, titled the same for any state",
         none,
         [&] { reports::PrintFixtureList(everyMatch); },
         {" ┌────────────────────────────────────────────────┐",
          " │               Postponed Fixtures               │",
          " ├──────────╥───────────────┬─────┬───────────────┤",
          " │Fri  2 Aug║United         │ P-P │Rovers         │",
          " │Sat  3 Aug║City           │ 1-3 │Rovers         │",
          " │Sun  4 Aug║Athletic       │ 2-2 │Rovers         │",
          " │Sun  1 Sep║Rovers         │  -  │United         │",
          " │Tue  3 Sep║City           │  -  │United         │",
          " │Wed  4 Sep║Athletic       │  -  │United         │",
          " │Tue  1 Oct║Rovers         │ 2-0 │City           │",
          " │Sat  5 Oct║United         │ 2-1 │City           │",
          " │Sat  5 Oct║Athletic       │ P-P │City           │",
          " │Fri  1 Nov║Rovers         │ 0-1 │Athletic       │",
          " │Sat  2 Nov║United         │  -  │Athletic       │",
          " │Sun  3 Nov║City           │  -  │Athletic       │",
          " └──────────╨───────────────┴─────┴───────────────┘", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Tweaks write into the one current league, so it is built anew for each case.
        SmallLeague();
        c.tweak();
        // Reports add to an existing file, so the output of the case before has to go first.
        std::remove("LPT1");
        // Taken after the tweak, so that a difference found below comes from the report and not
        // from the case's own changes.
        const league::League before = league::Current();
        c.print();
        EXPECT_EQ(ReadText("LPT1"), Printed(c.lines));
        EXPECT_EQ(league::Current().teams, before.teams);  // a report changes nothing
        EXPECT_EQ(league::Current().tableOrder, before.tableOrder);
    }
}

TEST_F(Reports, FollowOneAnotherOnTheFileAsOnPaper) {
    WriteText("lpt1", "earlier\r\n");  // the name in another letter case is the same file
    reports::PrintDateFixtures({25, 12});
    reports::PrintLeagueTable(false);
    const std::string printed = ReadText("lpt1");
    EXPECT_FALSE(Exists("LPT1"));
    // With a start of 0, rfind can match at the beginning alone: the earlier text is kept and the
    // reports follow it.
    ASSERT_EQ(printed.rfind("earlier\r\n", 0), 0u);
    const std::size_t table = printed.find(Cp437(TableHeading[0]));
    ASSERT_NE(table, std::string::npos);
    // The four bytes are the line end of the box's bottom border and that of the empty line after
    // it.
    EXPECT_EQ(printed.substr(table - 4, 4), "\r\n\r\n");  // the first report's empty line
    EXPECT_EQ(printed.substr(printed.size() - 4), "\r\n\r\n");
}

TEST_F(Reports, ControlBytesInATeamNamePrintAsQuestionMarks) {
    // The length, 12, keeps the zero byte in the name. 1B turns into one question mark and 0C, 0A,
    // 0D, 00 and 7F into five more, while [1m is plain text and stays; 9C and 82 are £ and é in
    // code page 437 and print as they are.
    league::Team(2).name.Assign(std::string("U\x1B[1m\x0C\n\r\x00\x7F\x9C\x82", 12));
    reports::PrintDateFixtures({5, 10});
    EXPECT_EQ(ReadText("LPT1"), Printed({" ┌─────────────────────────────────────┐",
                                         " │  Fixtures for Saturday, 5 Oct 1996  │",
                                         " ├───────────────┬─────┬───────────────┤",
                                         " │U?[1m?????£é   │ 2-1 │City           │",
                                         " │Athletic       │ P-P │City           │",
                                         " └───────────────┴─────┴───────────────┘", ""}));
    // The league table's text, which the league tool exports, is the printed one.
    std::remove("LPT1");
    reports::PrintLeagueTable(false);
    EXPECT_EQ(ReadText("LPT1"), reports::LeagueTableText(false));
    EXPECT_NE(ReadText("LPT1").find("U?[1m?????"), std::string::npos);
}

TEST_F(Reports, ATeamOutsideTheLeagueSendsNothing) {
    // Teams run from 1 to 4, so 0 and 5 are the nearest numbers outside. Not even an empty LPT1
    // may be left behind.
    reports::PrintTeamFixtureGrid(0);
    reports::PrintTeamFixturesByDate(5);
    EXPECT_FALSE(Exists("LPT1"));
}

}  // namespace
