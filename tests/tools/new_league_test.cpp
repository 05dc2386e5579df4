// pitchkeeper-league new: the team list, the calendar of rounds, the refusals, and a made
// league that the program opens.
#include "new_league.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "league/league_data.h"
#include "league/league_info.h"
#include "league/settings.h"
#include "matches/calendar.h"
#include "platform/dos_file.h"
#include "refusal.h"
#include "round_robin.h"
#include "support/league_builder.h"
#include "support/program.h"
#include "support/temp_dir.h"
#include "tools/tool_run.h"

using namespace testsupport;

namespace {

// The year comes first here, while the league::SeasonDate values further down put the day first:
// {31, 10} is 31 October.
civildate::Date D(int y, int m, int d) {
    return civildate::Date{y, m, d};
}

// gtest builds a new object for each test, so dir exists before SetUp runs and lasts until the
// test is over. The tests use bare file names and rely on starting in an empty directory.
class NewLeague : public ::testing::Test {
  protected:
    void SetUp() override { FreshProcess(); }
    TempDir dir;
};

struct DatesCase {
    const char* label;
    civildate::Date first;
    int days;
    std::vector<newleague::DateRange> skips;
    int rounds;
    std::vector<civildate::Date> expected;  // the first dates, then the last one
};

// Both ends of a skip belong to it, and a date that falls in one moves on by a whole step, not to
// the next free day. With a step of 3 from 8 August, the 11th is skipped and the next round is on
// the 14th. In the winter break 19 and 26 December, 2 and 9 January all fall away, so round two is
// on 16 January. A passed-over date uses up no round.
TEST(RoundDates, StepFromTheFirstDayPassingOverSkipsAndLeapDays) {
    const DatesCase cases[] = {
        {"weekly", D(2026, 8, 8), 7, {}, 3, {D(2026, 8, 8), D(2026, 8, 15), D(2026, 8, 22)}},
        {"winter break",
         D(2026, 12, 12),
         7,
         {{D(2026, 12, 19), D(2027, 1, 9)}},
         3,
         {D(2026, 12, 12), D(2027, 1, 16), D(2027, 1, 23)}},
        {"single skipped day",
         D(2026, 8, 8),
         3,
         {{D(2026, 8, 11), D(2026, 8, 11)}},
         3,
         {D(2026, 8, 8), D(2026, 8, 14), D(2026, 8, 17)}},
        {"29 February passed over", D(2028, 2, 22), 7, {}, 2, {D(2028, 2, 22), D(2028, 3, 7)}},
    };
    for (const DatesCase& c : cases) {
        SCOPED_TRACE(c.label);
        newleague::Plan plan;
        plan.firstMatchDay = c.first;
        // The season has to match the first day, because RoundDates measures the end of the
        // calendar against 31 July of the year after seasonStartYear.
        plan.seasonStartYear = civildate::SeasonOf(c.first);
        plan.daysBetweenRounds = c.days;
        plan.skips = c.skips;
        EXPECT_EQ(newleague::RoundDates(plan, c.rounds), c.expected);
    }
}

// The interval is left at its default of a week. Round 38 comes 37 weeks, or 259 days, after 2
// January 2027, which is 18 September. In the second half, three rounds from 17 July fall on the
// 17th, 24th and 31st, so the limit itself is still allowed.
TEST(RoundDates, ASeasonPastJulyIsRefusedWithWhereItWouldEnd) {
    newleague::Plan plan;
    plan.firstMatchDay = D(2027, 1, 2);
    plan.seasonStartYear = 2026;
    try {
        newleague::RoundDates(plan, 38);  // 38 weeks from January: into September
        FAIL() << "not refused";
    } catch (const leaguetool::Refusal& r) {
        EXPECT_EQ(r.status, leaguetool::DataStatus);
        EXPECT_NE(r.message.find("would end on 18 September 2027"), std::string::npos) << r.message;
        EXPECT_NE(r.message.find("must end by 31 July 2027"), std::string::npos) << r.message;
    }
    // The last round on 31 July itself fits.
    plan.firstMatchDay = D(2027, 7, 17);
    EXPECT_EQ(newleague::RoundDates(plan, 3).back(), D(2027, 7, 31));
}

// The input mixes a byte order mark, leading and trailing blanks, a tab and both kinds of line
// end. The two UTF-8 bytes of the umlaut must come out as one byte. The hex escapes end correctly
// only because n is not a hex digit; before a letter from a to f the literal would have to be
// split.
TEST(TeamList, BlankLinesAndBlanksAroundNamesAreIgnoredAndUtf8BecomesCodePage437) {
    const auto names =
        newleague::ReadTeamList("\xEF\xBB\xBF  Bayern M\xC3\xBCnchen \r\n\r\n\tAC Milan\n");
    // ASSERT stops the test here, since the lines below index names and would read past a shorter
    // list.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "Bayern M\x81nchen");  // u umlaut is 129 in code page 437
    EXPECT_EQ(names[1], "AC Milan");
}

// The options are added to a command line that is valid without them, so each row breaks one
// thing. The text in says need only occur somewhere in the error output.
struct Refused {
    const char* label;
    std::string teams;
    std::vector<std::string> options;
    int status;
    const char* says;
};

// Line numbers in the messages count from 1. For the season past July, four teams need 6 weekly
// rounds: from 10 July the fourth is on the 31st and the fifth would be on 7 August.
TEST_F(NewLeague, RefusesWhatTheProgramCouldNotKeepAndWritesNothing) {
    std::string many, fifteen;
    for (int t = 1; t <= 25; ++t) many += "Club " + std::to_string(t) + "\n";
    const Refused cases[] = {
        {"25 teams",
         many,
         {},
         leaguetool::DataStatus,
         "the list holds 25 teams; a league has 2 to 24"},
        {"one team", "Solo\n", {}, leaguetool::DataStatus, "the list holds 1 teams"},
        {"16 characters",
         "Short\nSixteen Letters!\n",
         {},
         leaguetool::DataStatus,
         "line 2: \"Sixteen Letters!\" has 16 characters; a team name has at most 15"},
        {"duplicate ignoring case",
         "Ashbury\nBrackenford\nASHBURY\n",
         {},
         leaguetool::DataStatus,
         "line 3: \"ASHBURY\" is the team of line 1 again"},
        {"no such character",
         "Ashbury\n\xE2\x82\xAC Club\n",
         {},
         leaguetool::DataStatus,
         "line 2: \"\xE2\x82\xAC Club\" has a character that Pitchkeeper cannot show"},
        {"season past July",
         "A\nB\nC\nD\n",
         {"--first-day", "2027-07-10"},
         leaguetool::DataStatus,
         "the season does not fit"},
        {"first day outside the season",
         "A\nB\n",
         {"--season", "2025"},
         leaguetool::DataStatus,
         "is not in the season 2025-2026"},
        {"relegation covering the league",
         "A\nB\nC\n",
         {"--relegation", "3"},
         leaguetool::DataStatus,
         "the relegation places must be fewer than the 3 teams"},
        {"name of 31",
         "A\nB\n",
         {"--name", std::string(31, 'x')},
         leaguetool::DataStatus,
         "the league name has 31 characters"},
        {"bad code",
         "A\nB\n",
         {"--league", "BAK"},
         leaguetool::UsageStatus,
         "must be 1 to 3 letters or digits, and not BAK"},
        {"bad number",
         "A\nB\n",
         {"--win-points", "three"},
         leaguetool::UsageStatus,
         "--win-points needs a whole number"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> args{"new",  "--league",    "TST",       "--name",
                                      "Test", "--first-day", "2026-08-08"};
        // These come after the defaults, so a repeated --first-day, --name or --league must
        // override the earlier one.
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back("-");
        const ToolRun run = RunTool(args, c.teams);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // The cases share one directory, so a file left by one refusal would fail the cases after
        // it as well.
        EXPECT_TRUE(DirectoryNames().empty());
    }
}

TEST_F(NewLeague, AnExistingLeagueIsReplacedOnlyWithForce) {
    ASSERT_EQ(MakeTestLeague(4).status, 0);
    WriteText("Scores.TST", "kept");
    WriteText("LeagInfo.tst", "kept");  // found in any letter case
    const ToolRun again = MakeTestLeague(6);
    EXPECT_EQ(again.status, leaguetool::CannotCreate);
    EXPECT_NE(again.err.find("the league TST exists already"), std::string::npos) << again.err;
    EXPECT_EQ(ReadText("Scores.TST"), "kept");

    // Without the upper-case spelling, LeagInfo.tst is what stands for the league when the forced
    // run starts. Its first 11 bytes must then be the league name in place of "kept".
    std::filesystem::remove("LeagInfo.TST");
    ASSERT_EQ(MakeTestLeague(6, {"--force"}).status, 0);
    EXPECT_NE(ReadText("Scores.TST"), "kept");
    EXPECT_EQ(ReadText("LeagInfo.tst").substr(0, 11), "Test League");
}

// A made league loads with the program's own steps: its parameters, its names, nothing
// played, and every match dated on a Saturday of its round, the winter break left free.
TEST_F(NewLeague, OpensInTheProgramWithItsParametersAndCalendar) {
    // Five teams is an odd number, so one rests in each round and the double round robin takes 10
    // rounds instead of 8. The skip removes three Saturdays: 2 rounds in August, 3 in September
    // and 5 in October end on the 31st.
    const ToolRun run =
        MakeTestLeague(5, {"--season", "2026", "--win-points", "2", "--tie-break", "goals-scored",
                           "--promotion", "1", "--promotion-extra", "1", "--relegation", "1",
                           "--skip", "2026-08-22..2026-09-05"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Wrote Settings.REC"), std::string::npos);

    // The state is reset so that what follows comes from the files. ReadSettings must supply the
    // league code before ReadLeague is called, which is why the code is checked between the two.
    FreshProcess();
    calendar::InitCalendar();
    settings::ReadSettings();
    EXPECT_EQ(league::Current().params.leagueCode, "TST");
    leagueinfo::ReadLeague("TST");
    const league::League& lg = league::Current();
    EXPECT_EQ(lg.params.leagueName, "Test League");
    EXPECT_EQ(lg.params.teamCount, 5);
    EXPECT_EQ(lg.params.pointsForWin, 2);
    EXPECT_EQ(lg.params.tieBreak, league::TieBreak::GoalsScored);
    EXPECT_EQ(lg.params.promotionPlaces, 1);
    EXPECT_EQ(lg.params.promotionZoneExtra, 1);
    EXPECT_EQ(lg.params.relegationPlaces, 1);
    EXPECT_EQ(lg.params.seasonFirstDate, (league::SeasonDate{8, 8}));
    // Ten rounds: 8 and 15 August, then from 12 September after the break.
    EXPECT_EQ(lg.params.seasonLastDate, (league::SeasonDate{31, 10}));
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(TeamIn(lg.teams, i).name.Text(), "Team " + std::to_string(i));
        EXPECT_EQ(TeamIn(lg.teams, i).played, 0);
        // The inner loop also starts at 1, so i v j and j v i are both checked: 20 cells, with the
        // diagonal left out.
        for (int j = 1; j <= 5; ++j) {
            if (i == j) continue;
            const league::FixtureCell& c = CellIn(lg, i, j);
            EXPECT_EQ(c.homeGoals, league::NotPlayed);
            EXPECT_EQ(calendar::DayOfWeek(c.month, c.day), 6) << i << " v " << j;
            // Together the two conditions cover the whole skip, 22 August to 5 September, with
            // both end days.
            EXPECT_FALSE(c.month == 8 && c.day >= 22) << i << " v " << j;
            EXPECT_FALSE(c.month == 9 && c.day <= 5) << i << " v " << j;
        }
    }
    EXPECT_EQ(ReadBytes("Settings.REC"),
              (std::vector<std::uint8_t>{1, 0, 1, 1, 1, 3, 'T', 'S', 'T'}));
}

TEST_F(NewLeague, LeavesAnExistingSettingsFileAndSaysWhichLeagueItOpens) {
    // These bytes differ from those a new league writes, in the code and before it, so an
    // overwrite would show.
    const std::vector<std::uint8_t> other{2, 1, 0, 0, 4, 3, 'P', 'R', 'M'};
    WriteBytes("Settings.REC", other);
    const ToolRun run = MakeTestLeague(4);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes("Settings.REC"), other);
    EXPECT_NE(run.out.find("Settings.REC names the league PRM"), std::string::npos) << run.out;
}

}  // namespace
