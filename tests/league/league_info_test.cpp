/*
 * Writes league info files as text into a scratch directory, reads them through leagueinfo, and
 * compares the outcome with the global league::Current() or with the bytes written back. Calls
 * that should fail run inside Stops, which hands back the error, so that its code and place can be
 * checked. The later tests put complete leagues on disk with MakeLeague and then load them or
 * switch between them. Since the league and the clock are shared by all tests, the fixture sets
 * both before each of its tests.
 */
#include "league/league_info.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <map>
#include <optional>
#include <sstream>

#include "league/fixture_files.h"
#include "league/league_data.h"
#include "league/league_table_file.h"
#include "platform/clock.h"
#include "platform/dos_file.h"
#include "platform/runtime_error.h"
#include "support/fatal.h"
#include "support/league_builder.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace {

using testsupport::ReadText;
using testsupport::TempDir;
using testsupport::WriteText;

using testsupport::Stops;

// Line 4 holds the day it was written: today is fixed at 19 December.
const std::string WrittenLayout =
    "Premier Test League\r\n"
    "1996 4 3 2 1 1 -1 3\r\n"
    "1\r\n"
    "19 12\r\n"
    "10 8\r\n"
    "31 5\r\n";

// The same numbers as in WrittenLayout, in file order, so that a test can spoil one by its index:
// 0 season year, 1 teams, 2 points for a win, 3 and 4 promotion places and zone, 5 and 6
// relegation places and zone, 7 current team, 8 tie-break. The three dates start at 9, 11 and 13,
// day before month.
const char* const ValidNumbers[15] = {"1996", "4",  "3",  "2",  "1", "1",  "-1", "3",
                                      "1",    "19", "12", "10", "8", "31", "5"};

std::string InfoText(const std::string& name, const std::vector<std::string>& numbers,
                     const std::string& separator = " ") {
    std::string text = name + "\r\n";
    // The separator goes before each number but the first, so the last number is ended by the end
    // of the file, and with no numbers the file is the name line alone.
    for (std::size_t i = 0; i < numbers.size(); ++i) text += (i ? separator : "") + numbers[i];
    return text;
}

// A fresh copy for each caller, so a number changed for one case cannot leak into the next.
std::vector<std::string> Valid() {
    return {std::begin(ValidNumbers), std::end(ValidNumbers)};
}

class LeagueInfoFile : public testing::Test {
  protected:
    void SetUp() override {
        league::Current() = league::League{};
        // The written file takes its fourth line from the clock. 19 December equals that line in
        // WrittenLayout, which is what lets a file read and then written come back with the same
        // bytes.
        sysclock::SetTodayForTests(sysclock::Today{2026, 12, 19, 6});
    }
    // Without this the fixed day would stay in force for tests of other suites.
    void TearDown() override { sysclock::SetTodayForTests(std::nullopt); }
    TempDir dir_;
};

// Covers the name, the code and all fifteen numbers. It serves both to show that a read worked
// and, after a refused read, that the league loaded earlier is still whole.
void ExpectWrittenLayoutLoaded() {
    const league::League& lg = league::Current();
    const league::LeagueParameters& p = lg.params;
    EXPECT_EQ(p.leagueName, "Premier Test League");
    // The code is not in the file's text; it comes from the argument of ReadLeagueInfo.
    EXPECT_EQ(p.leagueCode, "PRM");
    EXPECT_EQ(p.seasonStartYear, 1996);
    EXPECT_EQ(p.teamCount, 4);
    EXPECT_EQ(p.pointsForWin, 3);
    EXPECT_EQ(p.promotionPlaces, 2);
    EXPECT_EQ(p.promotionZoneExtra, 1);
    EXPECT_EQ(p.relegationPlaces, 1);
    EXPECT_EQ(p.relegationZoneExtra, -1);
    EXPECT_EQ(lg.currentTeam, 3);
    EXPECT_EQ(p.tieBreak, league::TieBreak::GoalDifference);
    EXPECT_EQ(lg.dateInView, (league::SeasonDate{19, 12}));
    EXPECT_EQ(p.seasonFirstDate, (league::SeasonDate{10, 8}));
    EXPECT_EQ(p.seasonLastDate, (league::SeasonDate{31, 5}));
}

TEST_F(LeagueInfoFile, WrittenLayoutReadsAndWritesBackByteForByte) {
    WriteText("LeagInfo.PRM", WrittenLayout);
    leagueinfo::ReadLeagueInfo("PRM");
    ExpectWrittenLayoutLoaded();
    // With the old file gone, the bytes compared below can only come from the league in memory.
    std::remove("LeagInfo.PRM");
    leagueinfo::WriteLeagueInfo();
    EXPECT_EQ(ReadText("LeagInfo.PRM"), WrittenLayout);
}

// Spaces, line ends, tabs and the control byte 0x01 all separate numbers. In the last two layouts
// more text follows the fifteenth number, after a 0x1A byte or on a further line, and must change
// nothing.
TEST_F(LeagueInfoFile, AnySpreadOfTheNumbersReadsTheSame) {
    const std::string name = "Premier Test League";
    const std::string layouts[] = {
        InfoText(name, Valid(), " "),
        InfoText(name, Valid(), "\r\n"),
        InfoText(name, Valid(), "\n\t \x01"),
        InfoText(name, Valid(), "  ") + "\x1a" + "garbage x y",
        InfoText(name, Valid(), "\r\n") + "\r\n 99 98\r\n",
    };
    for (const std::string& text : layouts) {
        SCOPED_TRACE(testing::PrintToString(text));
        // Emptied for each layout; otherwise the values left by the layout before would satisfy
        // the checks.
        league::Current() = league::League{};
        WriteText("LeagInfo.PRM", text);
        leagueinfo::ReadLeagueInfo("PRM");
        ExpectWrittenLayoutLoaded();
    }
}

TEST_F(LeagueInfoFile, LongNameIsCutTo30AndTheRestOfTheLineSkipped) {
    // The first 30 characters end exactly after "Name". If the rest of the line were not skipped,
    // 12 would be read as the season's year instead of 1996.
    const std::string name = "A League With A Very Long Name 12 34 56";
    WriteText("LeagInfo.PRM", InfoText(name, Valid()));
    leagueinfo::ReadLeagueInfo("PRM");
    EXPECT_EQ(league::Current().params.leagueName, name.substr(0, 30));
    EXPECT_EQ(league::Current().params.seasonStartYear, 1996);
    leagueinfo::WriteLeagueInfo();
    // 32 bytes are the 30 characters kept and the CR LF that ends the line.
    EXPECT_EQ(ReadText("LeagInfo.PRM").substr(0, 32), name.substr(0, 30) + "\r\n");
}

// Numbers missing at the end read as 0, and the dates come last: 0 0 is no date, so a
// short file is refused, and the league in memory is left as it was.
TEST_F(LeagueInfoFile, AFileThatEndsBeforeItsDatesIsRefused) {
    WriteText("LeagInfo.PRM", WrittenLayout);
    // A good league is loaded first, so that each refused read has something it could damage.
    leagueinfo::ReadLeagueInfo("PRM");
    const std::vector<std::string> valid = Valid();
    // Tries 0, 3, 6, 9 and 12 numbers. Even with 12 the second date has its day, 10, but no month,
    // which then reads as 0, and the last date is 0 0.
    for (std::ptrdiff_t kept = 0; kept < std::ssize(valid); kept += 3) {
        SCOPED_TRACE(testing::Message() << kept << " numbers");
        const std::vector<std::string> numbers(valid.begin(), valid.begin() + kept);
        WriteText("LeagInfo.PRM", InfoText("Short", numbers));
        const auto e = Stops([] { leagueinfo::ReadLeagueInfo("PRM"); });
        // ASSERT and not EXPECT, because the lines below dereference e.
        ASSERT_TRUE(e);
        EXPECT_EQ(e->code, 201);
        EXPECT_EQ(e->place, (rt::Place{"ReadLeagueInfo", "LeagInfo.PRM"}));
        ExpectWrittenLayoutLoaded();
    }
}

// Each of the three dates must name a real day: 29 February whatever the year, but never a
// day 0, a month 0, a 31 June or a month 13.
TEST_F(LeagueInfoFile, EveryDateMustBeARealDate) {
    struct Case {
        const char* day;
        const char* month;
        bool accepted;
    };
    const Case cases[] = {
        {"1", "1", true},      {"31", "12", true},    {"29", "2", true},  {"30", "4", true},
        {"31", "7", true},     {"0", "8", false},     {"1", "0", false},  {"1", "13", false},
        {"32", "1", false},    {"31", "6", false},    {"30", "2", false}, {"31", "9", false},
        {"65535", "5", false}, {"5", "65535", false},
    };
    // The indexes of the three days; each month is the number after its day. Every case is tried
    // at each place while the other two dates stay valid.
    for (const std::size_t first : {9u, 11u, 13u}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "date at " << first << ": " << c.day << " " << c.month);
            std::vector<std::string> numbers = Valid();
            numbers[first] = c.day;
            numbers[first + 1] = c.month;
            WriteText("LeagInfo.PRM", InfoText("Name", numbers));
            const auto e = Stops([] { leagueinfo::ReadLeagueInfo("PRM"); });
            // No error must mean an accepted date, and an error a refused one. Only in the second
            // case is there a code and a place to check.
            EXPECT_EQ(!e, c.accepted);
            if (e) {
                EXPECT_EQ(e->code, 201);
                EXPECT_EQ(e->place, (rt::Place{"ReadLeagueInfo", "LeagInfo.PRM"}));
            }
        }
    }
}

// Only the range of each single number is tested here. Team counts of 1 and 25 load, because
// whether a league of that size can exist is decided later, by CheckLeagueShape.
TEST_F(LeagueInfoFile, EachNumberIsCheckedAgainstItsRange) {
    struct Case {
        std::size_t index;
        std::string token;
        int code;  // 0: loads
    };
    // Code 106 is for a token that is not a whole decimal number, such as "1.5", "0x10" or a lone
    // "-"; 201 is for a number out of range. The year holds signed 16 bits, so -32768 loads and
    // 32768 does not. The current team may go up to 24 and the tie-break from 0 to 2.
    const Case cases[] = {
        {0, "-32768", 0}, {0, "32768", 201}, {0, "-32769", 201}, {1, "25", 0},
        {1, "1", 0},      {6, "32767", 0},   {7, "24", 0},       {7, "25", 201},
        {7, "-1", 201},   {8, "0", 0},       {8, "2", 0},        {8, "3", 201},
        {8, "-1", 201},   {9, "65536", 201}, {11, "-1", 201},    {14, "70000", 201},
        {2, "3x", 106},   {5, "x", 106},     {10, "1.5", 106},   {14, "-", 106},
        {3, "0x10", 106},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "number " << c.index << " = " << c.token);
        std::vector<std::string> numbers = Valid();
        numbers[c.index] = c.token;
        WriteText("LeagInfo.PRM", InfoText("Name", numbers, "\r\n"));
        const auto e = Stops([] { leagueinfo::ReadLeagueInfo("PRM"); });
        if (c.code == 0) {
            EXPECT_FALSE(e);
            continue;
        }
        ASSERT_TRUE(e);
        EXPECT_EQ(e->code, c.code);
        EXPECT_EQ(e->place, (rt::Place{"ReadLeagueInfo", "LeagInfo.PRM"}));
    }
}

TEST_F(LeagueInfoFile, EachTieBreakNumberReadsAsItsRuleAndWritesBackTheSameBytes) {
    const std::pair<const char*, league::TieBreak> cases[] = {
        {"0", league::TieBreak::GoalsScored},
        {"1", league::TieBreak::GoalDifference},
        {"2", league::TieBreak::HeadToHead},
    };
    for (const auto& [number, rule] : cases) {
        SCOPED_TRACE(number);
        // The date line has to be today's, 19 12, or the file written back would differ in that
        // line whatever the tie-break.
        const std::string text = "Premier Test League\r\n1996 4 3 2 1 1 -1 3\r\n" +
                                 std::string(number) + "\r\n19 12\r\n10 8\r\n31 5\r\n";
        WriteText("LeagInfo.PRM", text);
        leagueinfo::ReadLeagueInfo("PRM");
        EXPECT_EQ(league::Current().params.tieBreak, rule);
        leagueinfo::WriteLeagueInfo();
        EXPECT_EQ(ReadText("LeagInfo.PRM"), text);
    }
}

TEST_F(LeagueInfoFile, MissingFileStopsWithNotFoundAndUnsafeCodeCannotLeaveTheDirectory) {
    // A readable league lies in the directory, so the code 2 below is not just the effect of an
    // empty one.
    WriteText("LeagInfo.PRM", WrittenLayout);
    for (const std::string code : {"XYZ", "/../PRM", "\x01"}) {
        SCOPED_TRACE(testing::PrintToString(code));
        const auto e = Stops([&] { leagueinfo::ReadLeagueInfo(code); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->code, 2);
        // The place repeats the code exactly as it was passed in, slashes and control byte
        // included.
        EXPECT_EQ(e->place, (rt::Place{"ReadLeagueInfo", "LeagInfo." + code}));
    }
}

TEST_F(LeagueInfoFile, CodeInAnotherLetterCaseFindsAndReplacesTheSameFile) {
    WriteText("LeagInfo.prm", WrittenLayout);
    leagueinfo::ReadLeagueInfo("PRM");
    // The league keeps the code as the caller spelled it, not as the file name on disk does.
    EXPECT_EQ(league::Current().params.leagueCode, "PRM");
    league::Current().currentTeam = 4;
    leagueinfo::WriteLeagueInfo();
    // The write goes to the file that is already there under its lower-case name. A second file
    // LeagInfo.PRM would show up in this list.
    EXPECT_EQ(testsupport::DirectoryNames(), std::vector<std::string>{"LeagInfo.prm"});
    // The end of the second line, zone -1 and current team 4, followed by tie-break 1. The file
    // held team 3 before, so a match proves that it was rewritten.
    EXPECT_NE(ReadText("LeagInfo.prm").find("-1 4\r\n1\r\n"), std::string::npos);
}

TEST_F(LeagueInfoFile, WriteUsesTodayNotTheDateInView) {
    testsupport::BuildLeague(2);
    league::League& lg = league::Current();
    lg.params.leagueName = "Two";
    lg.params.seasonStartYear = -5;
    lg.params.relegationZoneExtra = -32768;
    lg.params.tieBreak = league::TieBreak::GoalsScored;
    lg.currentTeam = 0;
    // Differs from the clock's day set on the next line, so the 7 2 expected in the file can come
    // from the clock alone.
    lg.dateInView = {3, 3};
    sysclock::SetTodayForTests(sysclock::Today{1997, 2, 7, 5});
    leagueinfo::WriteLeagueInfo();
    // The numbers 3 2 1 1 and the dates 1 8 and 31 5 are the builder's; the others are set above,
    // with the extremes of a sign and of 16 bits among them.
    EXPECT_EQ(ReadText("LeagInfo.TST"),
              "Two\r\n-5 2 3 2 1 1 -32768 0\r\n0\r\n7 2\r\n1 8\r\n31 5\r\n");
}

TEST_F(LeagueInfoFile, WriteFailureLeavesTheOldFile) {
    WriteText("LeagInfo.PRM", WrittenLayout);
    leagueinfo::ReadLeagueInfo("PRM");
    chmod("LeagInfo.PRM", 0444);
    // Memory now differs from the file, so a write that got through in spite of the error would
    // change the bytes compared at the end.
    league::Current().currentTeam = 1;
    const auto e = Stops([] { leagueinfo::WriteLeagueInfo(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code, 5);
    EXPECT_EQ(e->place, (rt::Place{"WriteLeagueInfo", "LeagInfo.PRM"}));
    EXPECT_EQ(ReadText("LeagInfo.PRM"), WrittenLayout);
}

TEST(LeagueShape, TeamCountAndRelegationPlacesMustFitTheTables) {
    struct Case {
        int teamCount;
        int relegationPlaces;
        bool accepted;
    };
    // Both rules are needed. For -3 teams with -5 relegated the position is -3 + 5 = 2, which
    // would pass, so the team count must refuse it. For 20 teams with 20 relegated the count is
    // fine but the position is 0. With -4 relegated it is 24, the last one allowed, and with -5 it
    // is 25.
    const Case cases[] = {
        {2, 1, true},
        {24, 23, true},
        {24, 0, true},
        {1, 0, false},
        {0, 0, false},
        {25, 1, false},
        {-3, -5, false},
        {20, 20, false},
        {20, 21, false},
        {2, 2, false},
        // The relegation test's position, teamCount - relegationPlaces, must lie in 1..24.
        {20, -4, true},
        {20, -5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.teamCount << " teams, " << c.relegationPlaces << " relegated");
        league::Current() = league::League{};
        // Needed for the expected place: the error names the file LeagInfo.ABC although none is
        // opened by the test.
        league::Current().params.leagueCode = "ABC";
        league::Current().params.teamCount = static_cast<std::int16_t>(c.teamCount);
        league::Current().params.relegationPlaces = static_cast<std::int16_t>(c.relegationPlaces);
        const auto e = Stops(leagueinfo::CheckLeagueShape);
        EXPECT_EQ(!e, c.accepted);
        if (e) {
            EXPECT_EQ(e->code, 201);
            EXPECT_EQ(e->place, (rt::Place{"CheckLeagueShape", "LeagInfo.ABC"}));
        }
    }
}

// A league on disk: teams "Team 1".., fixtures dated as the builder dates them, every
// result of team 1 at home 2-1.
void MakeLeague(const std::string& code, const std::string& name, int teams) {
    // Overwrites the league in memory, and the info file gets the clock's day, so callers need the
    // scratch directory and a fixed clock.
    testsupport::BuildLeague(teams);
    league::League& lg = league::Current();
    lg.params.leagueCode = code;
    lg.params.leagueName = name;
    lg.currentTeam = 1;
    std::ostringstream fixtures;
    for (int i = 1; i <= teams; ++i) {
        for (int j = 1; j <= teams; ++j) {
            if (i == j) continue;
            league::FixtureCell& cell = league::Cell(i, j);
            // Only the home games of team 1 get a score; the other cells stay unplayed and are
            // saved as -1.
            if (i == 1) {
                cell.homeGoals = 2;
                cell.awayGoals = 1;
            }
            fixtures << cell.day << ' ' << cell.month << '\n';
        }
    }
    const std::string f = fixtures.str();
    // The fixture dates are put on disk by hand, one line for each pairing; the other three files
    // come from the program's own writers.
    dosfile::ReplaceFile("Fixtures." + code, std::vector<std::uint8_t>(f.begin(), f.end()), "Test");
    tablefile::WriteLeagueTable();
    fixturefiles::WriteScores();
    leagueinfo::WriteLeagueInfo();
    // Memory is emptied so that a later load has to bring everything in from the files.
    league::Current() = league::League{};
}

TEST_F(LeagueInfoFile, LoadLeagueFillsEveryTable) {
    MakeLeague("AAA", "League A", 3);
    // Leftovers in a slot that the new league uses too; the load must replace them and not add to
    // them.
    league::Current().teams[3].name.Assign("stale");
    league::Current().teams[3].points = 99;
    leagueinfo::LoadLeague("AAA");
    const league::League& lg = league::Current();
    EXPECT_EQ(lg.params.leagueName, "League A");
    EXPECT_EQ(lg.params.teamCount, 3);
    EXPECT_EQ(lg.teams[3].name.Text(), "Team 3");
    // MakeLeague enters goals but no team records, so the saved table holds 0 points, and loading
    // does not work the points out from the scores.
    EXPECT_EQ(lg.teams[3].points, 0);
    EXPECT_EQ(lg.fixtures[1][3].homeGoals, 2);
    EXPECT_EQ(lg.fixtures[3][1].homeGoals, league::NotPlayed);
    EXPECT_EQ(lg.fixtures[2][1].day, 2);
    EXPECT_EQ(lg.dateInView, (league::SeasonDate{19, 12}));
}

TEST_F(LeagueInfoFile, LoadLeagueRefusesAnImpossibleLeagueBeforeReadingItsTable) {
    for (const std::string teams : {"1", "25"}) {
        SCOPED_TRACE(teams);
        std::vector<std::string> numbers = Valid();
        numbers[1] = teams;
        // With nobody relegated, the league of one team has the position 1 - 0 = 1, which is
        // allowed, so its team count alone must cause the refusal.
        numbers[5] = "0";
        WriteText("LeagInfo.BAD", InfoText("Bad", numbers));
        const auto e = Stops([] { leagueinfo::LoadLeague("BAD"); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->code, 201);  // not 2: no league table file exists
    }
    std::vector<std::string> numbers = Valid();
    numbers[5] = "4";  // as many relegated as there are teams
    WriteText("LeagInfo.BAD", InfoText("Bad", numbers));
    const auto e = Stops([] { leagueinfo::LoadLeague("BAD"); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code, 201);
}

TEST_F(LeagueInfoFile, SwitchSavesTheOldLeagueThenLoadsTheNewOne) {
    MakeLeague("AAA", "League A", 3);
    MakeLeague("BBB", "League B", 4);
    sysclock::SetTodayForTests(sysclock::Today{1997, 3, 8, 6});
    leagueinfo::LoadLeague("AAA");
    // A reference to the one shared league: after each switch below, the same name shows the
    // league just loaded.
    league::League& lg = league::Current();
    league::Cell(2, 3).homeGoals = 0;
    league::Cell(2, 3).awayGoals = 4;
    lg.teams[2].pointsDeducted = 5;
    lg.currentTeam = 2;
    // The date in view is not kept by a save. The file gets the clock's 8 3, and that is the date
    // in view after switching back.
    lg.dateInView = {1, 1};

    leagueinfo::SwitchLeague("BBB");
    EXPECT_EQ(lg.params.leagueName, "League B");
    EXPECT_EQ(lg.params.teamCount, 4);
    EXPECT_EQ(lg.currentTeam, 1);
    EXPECT_EQ(ReadText("Scores.AAA"), "2 1 2 1 \r\n-1 -1 0 4 \r\n-1 -1 -1 -1 \r\n");
    EXPECT_EQ(ReadText("LeagInfo.AAA"),
              "League A\r\n1996 3 3 2 1 1 1 2\r\n1\r\n8 3\r\n1 8\r\n31 5\r\n");

    leagueinfo::SwitchLeague("AAA");
    EXPECT_EQ(lg.params.leagueName, "League A");
    EXPECT_EQ(lg.currentTeam, 2);
    EXPECT_EQ(lg.dateInView, (league::SeasonDate{8, 3}));
    // The deduction travels through LeagTabl.AAA and the score through Scores.AAA, so both files
    // must have been saved by the first switch.
    EXPECT_EQ(lg.teams[2].pointsDeducted, 5);
    EXPECT_EQ(lg.fixtures[2][3].awayGoals, 4);
}

TEST_F(LeagueInfoFile, FailedLoadAfterASwitchLeavesTheOldLeagueSaved) {
    MakeLeague("AAA", "League A", 2);
    leagueinfo::LoadLeague("AAA");
    // With two teams this is the only game not yet played, so 5 5 in the file proves that the save
    // came before the failed read.
    league::Cell(2, 1).homeGoals = 5;
    league::Cell(2, 1).awayGoals = 5;
    const auto e = Stops([] { leagueinfo::SwitchLeague("ZZZ"); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code, 2);
    EXPECT_EQ(e->place, (rt::Place{"ReadLeagueInfo", "LeagInfo.ZZZ"}));
    EXPECT_EQ(ReadText("Scores.AAA"), "2 1 \r\n5 5 \r\n");
}

// Every entry of the directory with its bytes: temporary files (dot files) show too.
std::map<std::string, std::string> Snapshot() {
    std::map<std::string, std::string> files;
    // Keyed by name, so comparing two snapshots finds a file that was added, lost or altered.
    for (const std::string& name : testsupport::DirectoryNames()) files[name] = ReadText(name);
    return files;
}

TEST_F(LeagueInfoFile, ASwitchThatCannotSaveEveryFileChangesNone) {
    MakeLeague("AAA", "League A", 3);
    MakeLeague("BBB", "League B", 4);
    // Each of the three files is blocked in turn, paired with the operation that the error must
    // name. Whichever it is, the other two must stay unwritten as well.
    const std::pair<const char*, const char*> failures[] = {
        {"LeagTabl.AAA", "WriteLeagueTable"},
        {"Scores.AAA", "WriteScores"},
        {"LeagInfo.AAA", "WriteLeagueInfo"},
    };
    for (const auto& [file, operation] : failures) {
        SCOPED_TRACE(file);
        // Drops the changes of the round before; this works because the failed switch left the
        // files of the league as they were.
        leagueinfo::LoadLeague("AAA");
        // The score, the record and the current team each belong to a different file, so a write
        // to any of the three would change the snapshot.
        league::Cell(2, 3).homeGoals = 4;
        league::Cell(2, 3).awayGoals = 0;
        testsupport::SetRecord(2, 1, 0, 0, 4, 0);
        league::Current().currentTeam = 3;
        const auto before = Snapshot();
        ASSERT_EQ(chmod(file, 0444), 0);
        const auto e = Stops([] { leagueinfo::SwitchLeague("BBB"); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->code, 5);
        EXPECT_EQ(e->place, (rt::Place{operation, file}));
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(league::Current().params.leagueCode, "AAA");
        // Made writable again so that the next round fails at its own file only, and the last
        // switch at none.
        ASSERT_EQ(chmod(file, 0644), 0);
    }
    // With nothing in the way the same switch saves all three.
    leagueinfo::SwitchLeague("BBB");
    EXPECT_EQ(ReadText("Scores.AAA"), "2 1 2 1 \r\n-1 -1 4 0 \r\n-1 -1 -1 -1 \r\n");
    // The second line now ends in zone 1 and current team 3; MakeLeague had saved team 1.
    EXPECT_NE(ReadText("LeagInfo.AAA").find(" 1 3\r\n"), std::string::npos);
    EXPECT_EQ(league::Current().params.leagueCode, "BBB");
}

// The league switched to is checked before its screen is drawn: a later switch away from it,
// or the shut-down, must be able to save it.
TEST_F(LeagueInfoFile, SwitchToALeagueThatCouldNotBeSavedStopsBeforeItsScreen) {
    MakeLeague("AAA", "League A", 3);
    MakeLeague("BBB", "League B", 4);
    for (const char* file : {"LeagTabl.BBB", "Scores.BBB", "LeagInfo.BBB", "Settings.REC"}) {
        SCOPED_TRACE(file);
        leagueinfo::LoadLeague("AAA");
        league::Cell(2, 3).homeGoals = 4;
        league::Cell(2, 3).awayGoals = 0;
        // The file has to exist before it can be made read-only. It is written anew in each round,
        // before the chmod.
        testsupport::WriteText("Settings.REC", std::string(9, '\0'));
        ASSERT_EQ(chmod(file, 0444), 0);
        const auto e = Stops([] { leagueinfo::SwitchLeague("BBB"); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->code, 5);
        // The error comes from one check made ahead for all four files, not from the writer of the
        // file that is blocked.
        EXPECT_EQ(e->place, (rt::Place{"CheckSaveFiles", file}));
        // The title of the new league must not have reached the first row of the screen.
        EXPECT_EQ(testsupport::RowText(1).find("League B"), std::string::npos);
        // The league left was saved before the new one was read.
        EXPECT_EQ(ReadText("Scores.AAA"), "2 1 2 1 \r\n-1 -1 4 0 \r\n-1 -1 -1 -1 \r\n");
        ASSERT_EQ(chmod(file, 0644), 0);
    }
}

}  // namespace
