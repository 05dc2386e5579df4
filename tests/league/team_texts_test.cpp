/*
 * Checks the short texts made from teams and scores, the outcome of a match, and stepping from one
 * team number to the next. The functions read names, scores and the team count from the global
 * league, so each test builds a league and sets what it needs before calling them. The texts have
 * fixed widths, so the expected strings count every space.
 */
#include "league/team_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime_error.h"
#include "support/fatal.h"
#include "support/league_builder.h"

namespace {

using testsupport::ExpectRangeStop;
using testsupport::SetScore;

TEST(PaddedTeamName, PadsToFifteen) {
    testsupport::BuildLeague(3);
    league::Team(2).name.Assign("Wolverhampton W");  // 15 characters
    league::Team(3).name.Assign("");
    EXPECT_EQ(teamtext::PaddedTeamName(1), "Team 1         ");
    EXPECT_EQ(teamtext::PaddedTeamName(2), "Wolverhampton W");
    EXPECT_EQ(teamtext::PaddedTeamName(3), std::string(15, ' '));
}

TEST(TeamKey, KeepsTheTenCharactersThatFitAMenuIdentifier) {
    struct Case {
        std::string name, key;
    };
    // Beyond ten characters the key starts at character n - 10 and the last character is dropped:
    // for n = 12 it takes 2 to 11, for n = 15 it takes 5 to 14. At exactly ten nothing is lost.
    const Case cases[] = {
        {"Hull", "Hull"},
        {"Tranmere R", "Tranmere R"},       // 10: all of it
        {"Southampton", "Southampto"},      // 11: the first ten
        {"Nottingham F", "ottingham "},     // 12: from the second
        {"Wolverhampton W", "erhampton "},  // 15: characters 5 to 14
        {"", ""},
    };
    testsupport::BuildLeague(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        league::Team(1).name.Assign(c.name);
        EXPECT_EQ(teamtext::TeamKey(1), c.key);
    }
}

TEST(ScoreText, FiveCharactersWithTheHyphenInThirdPlace) {
    struct Case {
        int h, a;
        std::string homeFirst, awayFirst;
    };
    // The first number is right-aligned in two places and the second left-aligned, which keeps the
    // hyphen in the middle. A home value of -1 gives a bare hyphen and -2 gives P-P, whatever the
    // away value is.
    const Case cases[] = {
        {2, 1, " 2-1 ", " 1-2 "},   {10, 2, "10-2 ", " 2-10"}, {3, 12, " 3-12", "12-3 "},
        {2, 0, " 2-0 ", " 0-2 "},   {0, 0, " 0-0 ", " 0-0 "},  {99, 99, "99-99", "99-99"},
        {-1, -1, "  -  ", "  -  "}, {-1, 4, "  -  ", "  -  "},  // only homeGoals decides
        {-2, -2, " P-P ", " P-P "}, {-2, 7, " P-P ", " P-P "},
    };
    testsupport::BuildLeague(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.h) + "-" + std::to_string(c.a));
        SetScore(2, 3, c.h, c.a);
        EXPECT_EQ(teamtext::ScoreText(2, 3), c.homeFirst);
        EXPECT_EQ(teamtext::ScoreTextAwayFirst(2, 3), c.awayFirst);
    }
    ExpectRangeStop([] { teamtext::ScoreText(25, 1); });
}

TEST(MatchOutcome, ComparesTheGoalWordsAsSignedNumbers) {
    struct Case {
        int h, a, outcome;
    };
    // The outcome is 0 when the home number is larger, 1 when equal and 2 when smaller, with no
    // special treatment of negative values. So -2 against 5 gives 2, and 0 against -1 gives 0;
    // unsigned, -1 would be 65535 and reverse the latter.
    const Case cases[] = {{2, 1, 0},   {1, 1, 1},   {0, 3, 2},  {12, 10, 0},
                          {-1, -1, 1}, {-2, -2, 1}, {-2, 5, 2}, {0, -1, 0}};
    testsupport::BuildLeague(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.h) + "-" + std::to_string(c.a));
        SetScore(1, 2, c.h, c.a);
        EXPECT_EQ(teamtext::MatchOutcome(1, 2), c.outcome);
    }
}

TEST(TeamStepping, WrapsAroundTheTeamNumbers) {
    struct Case {
        int teamCount, from, next, previous;
    };
    const Case cases[] = {
        {2, 1, 2, 2},
        {2, 2, 1, 1},
        {20, 20, 1, 19},
        {20, 1, 2, 20},
        {20, 7, 8, 6},
        {20, 0, 1, 20},  // no team chosen steps back to the last team
        {24, 24, 1, 23},
        {20, 21, 1, 20},
        {20, 24, 1, 20},  // beyond the league: back to its first
                          // and last
        {2, 24, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " of " + std::to_string(c.teamCount));
        testsupport::BuildLeague(c.teamCount);
        league::TeamNumber t = static_cast<league::TeamNumber>(c.from);
        teamtext::NextTeam(t);
        EXPECT_EQ(t, c.next);
        // NextTeam changed t in place, so the starting number has to be restored.
        t = static_cast<league::TeamNumber>(c.from);
        teamtext::PreviousTeam(t);
        EXPECT_EQ(t, c.previous);
    }
}

TEST(TeamStepping, ResultOutsideTheTeamNumbersStops) {
    testsupport::BuildLeague(20);
    // A count of 30 lets 24 step to 25 without wrapping, and makes 1 and 0 step back to 30. Both
    // results lie beyond the highest team number, 24, so the result itself must be checked.
    league::Current().params.teamCount = 30;
    league::TeamNumber t = 24;
    ExpectRangeStop([&] { teamtext::NextTeam(t); });
    EXPECT_EQ(t, 24);  // unchanged by the failed step
    t = 1;
    ExpectRangeStop([&] { teamtext::PreviousTeam(t); });
    t = 0;
    ExpectRangeStop([&] { teamtext::PreviousTeam(t); });
}

}  // namespace
