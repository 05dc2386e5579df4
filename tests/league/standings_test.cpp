/*
 * Checks the ordering of the league table and the questions asked of it: who can still catch whom,
 * and whether title, promotion and relegation are settled. Each test builds a small league in the
 * global league::Current(), sets team records, and then calls the standings functions, which work
 * on that global. The table is a list of team numbers by position, counted from 1. The sorting
 * tests compare that list, while the others mostly leave it in team order, so that position and
 * team number coincide.
 */
#include "league/standings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "league/league_data.h"
#include "platform/runtime_error.h"
#include "support/fatal.h"
#include "support/league_builder.h"

namespace {

// Walks positions 1 to teamCount, so element 0 of the result is the team at the top.
std::vector<int> Order() {
    std::vector<int> order;
    for (int p = 1; p <= league::Current().params.teamCount; ++p) {
        order.push_back(league::TeamAt(p));
    }
    return order;
}

// Positions start at 1, hence the shift by one; slot 0 is left alone. The caller must pass each
// team once, as nothing here checks it.
void SetOrder(const std::vector<int>& order) {
    for (std::size_t p = 0; p < order.size(); ++p) {
        league::Current().tableOrder[p + 1] = static_cast<league::TeamNumber>(order[p]);
    }
}

// Only points and games played matter to the position tests.
void SetPointsPlayed(int team, int points, int played) {
    // Sets the totals directly without touching wins, draws or losses, so they need not agree with
    // each other. Both values must fit 16 bits.
    league::Team(team).points = static_cast<std::int16_t>(points);
    league::Team(team).played = static_cast<std::int16_t>(played);
}

using testsupport::ExpectRangeStop;

TEST(SortTable, OrdersByPointsThenTheLeaguesTieBreaks) {
    // Teams 1 and 2 are level on points: 1 has scored more, 2 has the better difference.
    struct Case {
        bool goalDifferenceFirst;
        std::vector<int> expected;
    };
    // Team 3 leads and team 4 is last either way. Only the middle changes: +3 beats +1 on
    // difference, while 9 goals beat 5 on goals scored.
    const Case cases[] = {{true, {3, 2, 1, 4}}, {false, {3, 1, 2, 4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goalDifferenceFirst ? "difference first" : "goals first");
        testsupport::BuildLeague(4, 3,
                                 c.goalDifferenceFirst ? league::TieBreak::GoalDifference
                                                       : league::TieBreak::GoalsScored);
        // At three points a win, 2 wins and 1 draw give 2 * 3 + 1 = 7.
        testsupport::SetRecord(1, 2, 1, 1, 9, 8);  // 7 points, +1, 9 scored
        testsupport::SetRecord(2, 2, 1, 1, 5, 2);  // 7 points, +3, 5 scored
        testsupport::SetRecord(3, 3, 0, 1, 4, 4);  // 9 points
        testsupport::SetRecord(4, 0, 1, 3, 1, 9);  // 1 point
        standings::SortTable();
        EXPECT_EQ(Order(), c.expected);
    }
}

TEST(SortTable, FurtherTieBreaksAreSignedAndGamesInHandCount) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> records;  // won, drawn, lost, for, against, deducted
        std::vector<int> expected;
    };
    // In the deduction case team 1 stands at 0 - 2 = -2 and must rank below 0; read as unsigned it
    // would be 65534 and lead. In the last case four draws give 4 points against 3 for one win,
    // although the goals are far apart too.
    const Case cases[] = {
        {"difference -1 ranks below 0", {{1, 0, 1, 2, 3, 0}, {1, 0, 1, 2, 2, 0}}, {2, 1}},
        {"deducted below zero points", {{0, 0, 0, 0, 0, 2}, {0, 0, 1, 0, 1, 0}}, {2, 1}},
        {"fewer games played ranks higher", {{1, 0, 1, 2, 1, 0}, {1, 0, 0, 2, 1, 0}}, {2, 1}},
        {"level on everything keeps team order", {{1, 1, 0, 3, 1, 0}, {1, 1, 0, 3, 1, 0}}, {1, 2}},
        {"more points wins over everything", {{0, 4, 0, 9, 0, 0}, {1, 0, 3, 1, 20, 0}}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::BuildLeague(2);  // two teams: a single comparison decides
        for (std::size_t t = 0; t < c.records.size(); ++t) {
            const auto& r = c.records[t];
            testsupport::SetRecord(static_cast<int>(t) + 1, r[0], r[1], r[2], r[3], r[4], r[5]);
        }
        standings::SortTable();
        EXPECT_EQ(Order(), c.expected);
    }
}

TEST(SortTable, CountersAtTheEndsOfTheirRangeCompareSigned) {
    struct Case {
        const char* name;
        // A pointer to member lets one loop set a different counter in each case.
        std::int16_t league::TeamRecord::*field;
        std::int16_t first, second;  // team 1's value, team 2's
        std::vector<int> expected;
    };
    using R = league::TeamRecord;
    // Comparing by a 16-bit subtraction would fail here: -32768 - 32767 is -65535, which wraps to
    // 1 and makes the smaller value look larger. For games played the smaller number ranks higher,
    // so -32768 comes first.
    const Case cases[] = {
        {"points", &R::points, -32768, 32767, {2, 1}},
        {"points", &R::points, 32767, -1, {1, 2}},
        {"goal difference", &R::goalDifference, -32768, 32767, {2, 1}},
        {"games played", &R::played, 32767, -32768, {2, 1}},
        {"games played", &R::played, -1, 0, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rebuilt teams are level, so the one counter set below decides the order.
        testsupport::BuildLeague(2);
        league::Team(1).*c.field = c.first;
        league::Team(2).*c.field = c.second;
        standings::SortTable();
        EXPECT_EQ(Order(), c.expected);
    }
}

TEST(SortTable, TiesKeepThePreviousOrder) {
    testsupport::BuildLeague(5);
    for (int t = 1; t <= 5; ++t) testsupport::SetRecord(t, 1, 1, 1, 3, 3);
    testsupport::SetRecord(2, 2, 1, 0, 3, 1);
    // Team 2 has the better record and moves from third to first. The other four are level on
    // every key and must stay in the order 5, 3, 1, 4, which is not team order, so falling back on
    // team numbers would show.
    SetOrder({5, 3, 2, 1, 4});
    standings::SortTable();
    EXPECT_EQ(Order(), (std::vector<int>{2, 5, 3, 1, 4}));
}

TEST(SortTable, FullLeagueMatchesAStableSortByTheRankingRule) {
    // A fixed seed makes a failure repeatable with the same standard library. The distributions
    // may give other numbers elsewhere, but the expected order is computed from the same records,
    // so the test still holds.
    std::mt19937 rng(1996);
    for (const bool gdFirst : {true, false}) {
        SCOPED_TRACE(gdFirst ? "difference first" : "goals first");
        testsupport::BuildLeague(
            24, 3, gdFirst ? league::TieBreak::GoalDifference : league::TieBreak::GoalsScored);
        // Small ranges so that many teams tie on one key or more.
        std::uniform_int_distribution<int> small(0, 3);
        for (int t = 1; t <= 24; ++t) {
            testsupport::SetRecord(t, small(rng), small(rng), small(rng), small(rng), small(rng));
        }
        std::vector<int> start(24);
        std::iota(start.begin(), start.end(), 1);
        // A shuffled start makes ties visible: level teams must come out in this order, not by
        // team number.
        std::shuffle(start.begin(), start.end(), rng);
        SetOrder(start);

        std::vector<int> expected = start;
        // Sorts a copy of the same starting order by the rule written out independently. Stability
        // matters, because teams level on all four keys have just one correct order.
        std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
            const auto& x = league::Team(a);
            const auto& y = league::Team(b);
            // k is the first tie-break and j the second; they trade places when goals scored come
            // first.
            const int k1 = gdFirst ? x.goalDifference : x.overall.goalsFor;
            const int k2 = gdFirst ? y.goalDifference : y.overall.goalsFor;
            const int j1 = gdFirst ? x.overall.goalsFor : x.goalDifference;
            const int j2 = gdFirst ? y.overall.goalsFor : y.goalDifference;
            if (x.points != y.points) return x.points > y.points;
            if (k1 != k2) return k1 > k2;
            if (j1 != j2) return j1 > j2;
            // The one key where less is better: a team with games in hand ranks higher.
            return x.played < y.played;
        });
        standings::SortTable();
        EXPECT_EQ(Order(), expected);
    }
}

TEST(SortTable, TeamCountOutsideTheLeagueSizesStops) {
    // Tries both sides of the accepted sizes; other tests sort or query leagues of 2 and of 24
    // teams.
    for (int count : {-1, 0, 1, 25, 26, 200}) {
        SCOPED_TRACE(count);
        testsupport::BuildLeague(4);
        // Overwritten after building with a valid size, so that the stop comes from SortTable and
        // not from the builder.
        league::Current().params.teamCount = static_cast<std::int16_t>(count);
        ExpectRangeStop([] { standings::SortTable(); });
    }
}

TEST(SwapPositions, ExchangesTwoPlacesAndChecksThem) {
    testsupport::BuildLeague(3);
    standings::SwapPositions(1, 3);
    EXPECT_EQ(Order(), (std::vector<int>{3, 2, 1}));
    ExpectRangeStop([] { standings::SwapPositions(0, 1); });
    // One place is valid and the other is past the end of the largest table, so both arguments
    // need checking.
    ExpectRangeStop([] { standings::SwapPositions(2, 25); });
}

TEST(CanStillReach, WorkedNumbersOfATwentyTeamLeague) {
    struct Case {
        int pointsForWin, challengerPlayed, targetPoints;
        bool reachable;
    };
    // With 30 of 38 games played, 8 remain: 40 + 8 * 3 = 64 is just reachable, and at two points a
    // win 40 + 8 * 2 = 56. With one game left the limit is 43. Drawing level is enough while the
    // challenger still has a game to play.
    const Case cases[] = {
        {3, 30, 64, true},
        {3, 30, 65, false},
        {3, 30, 40, true},
        {3, 30, 0, true},
        {2, 30, 56, true},
        {2, 30, 57, false},
        {3, 38, 40, false},  // all games played: drawing
                             // level is not reaching
        {3, 38, 39, true},
        {3, 37, 43, true},
        {3, 37, 44, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pointsForWin) + " a win, played " +
                     std::to_string(c.challengerPlayed) + ", target " +
                     std::to_string(c.targetPoints));
        testsupport::BuildLeague(20, c.pointsForWin);
        // Each team meets the 19 others twice, which makes 38 games.
        EXPECT_EQ(standings::SeasonGames(), 38);
        SetPointsPlayed(1, c.targetPoints, 38);
        SetPointsPlayed(7, 40, c.challengerPlayed);
        EXPECT_EQ(standings::CanStillReach(7, 1), c.reachable);
    }
}

TEST(CanStillReach, AFinishedChallengerLevelOnPointsReachesATargetWithGamesLeft) {
    // 20 teams, 3 relegated: the 18th has finished on 40 points.
    struct Case {
        int targetPoints, targetPlayed;
        bool reachable;
    };
    // Level on 40, the answer depends on the target's games left. One point more, 41, is out of
    // reach for a finished challenger, while 39 is already passed.
    const Case cases[] = {
        {40, 36, true},  // the 17th can lose both its games and fall behind on tie-breaks
        {40, 37, true},  {40, 38, false},  // both finished level: the order stands
        {41, 36, false}, {39, 36, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.targetPoints) + " after " + std::to_string(c.targetPlayed));
        testsupport::BuildLeague(20);
        // 20 - 3 = 17 is the last place that stays up, so the 18th is relegated exactly when it
        // can no longer reach the 17th.
        league::Current().params.relegationPlaces = 3;
        SetPointsPlayed(17, c.targetPoints, c.targetPlayed);
        SetPointsPlayed(18, 40, 38);
        EXPECT_EQ(standings::CanStillReach(18, 17), c.reachable);
        EXPECT_EQ(standings::RelegationDecided(18), !c.reachable);
    }
}

TEST(PositionTests, ALevelFinishedChallengerLeavesChampionsAndPromotionOpen) {
    testsupport::BuildLeague(4);  // six games a season, two promoted
    league::Current().params.promotionPlaces = 2;
    // The leader could lose its last game and stay on 15, level with a second that has finished,
    // and the tie-breaks could then turn against it. Third and fourth are finished on 9 and cannot
    // interfere.
    SetPointsPlayed(1, 15, 5);
    SetPointsPlayed(2, 15, 6);
    SetPointsPlayed(3, 9, 6);
    SetPointsPlayed(4, 9, 6);
    EXPECT_FALSE(standings::ChampionsDecided());
    EXPECT_TRUE(standings::PromotionDecided(1));  // the third cannot reach 15
    SetPointsPlayed(1, 15, 6);                    // once the leader has finished too
    EXPECT_TRUE(standings::ChampionsDecided());

    SetPointsPlayed(2, 10, 5);  // the second with a game left, level with a finished third
    SetPointsPlayed(3, 10, 6);
    EXPECT_FALSE(standings::PromotionDecided(2));
    SetPointsPlayed(2, 10, 6);
    EXPECT_TRUE(standings::PromotionDecided(2));
}

TEST(CanStillReach, LooksUpTeamsByPosition) {
    testsupport::BuildLeague(4);
    SetPointsPlayed(2, 30, 6);
    SetPointsPlayed(4, 10, 6);
    // Positions now differ from team numbers. A lookup by number would set team 4 against team 1,
    // whose points were never set, and not against the 30 points of team 2.
    SetOrder({2, 1, 3, 4});
    EXPECT_FALSE(standings::CanStillReach(4, 1));  // team 4 (finished on 10) vs team 2 (30)
    EXPECT_TRUE(standings::CanStillReach(1, 4));   // team 2 vs team 4
}

TEST(CanStillReach, PositionsOutsideTheTableStop) {
    testsupport::BuildLeague(4);
    ExpectRangeStop([] { standings::CanStillReach(0, 1); });
    ExpectRangeStop([] { standings::CanStillReach(1, 25); });
    ExpectRangeStop([] { standings::TeamsAbleToReach(0); });
    ExpectRangeStop([] { standings::PromotionDecided(-1); });
    // The last place that stays up is teamCount - relegationPlaces, here 4 - 4 = 0, so the
    // position derived from the settings is checked as well as the argument.
    league::Current().params.relegationPlaces = 4;  // names position 0
    ExpectRangeStop([] { standings::RelegationDecided(4); });
}

TEST(PositionTests, NothingIsCertainBeforeAGameIsPlayed) {
    for (int count : {2, 4, 24}) {
        SCOPED_TRACE(count);
        testsupport::BuildLeague(count);
        league::Current().params.promotionPlaces = 1;
        EXPECT_FALSE(standings::ChampionsDecided());
        for (int p = 1; p <= count; ++p) {
            SCOPED_TRACE(p);
            EXPECT_FALSE(standings::PromotionDecided(p));
            EXPECT_FALSE(standings::RelegationDecided(p));
            // All teams are level with games to play, so every team below can catch up: in a
            // league of 24, 23 for the leader and 0 for the bottom team. Teams above are not
            // counted.
            EXPECT_EQ(standings::TeamsAbleToReach(p), count - p);
        }
    }
}

TEST(PositionTests, ChampionsDecidedWhenNobodyCanCatchTheLeader) {
    struct Case {
        int secondPoints, secondPlayed;
        bool decided;
    };
    // The leader has 80. The second can get 77 + 3 = 80 or 71 + 9 = 80, level and still open, but
    // from 76 only 79.
    const Case cases[] = {
        {77, 37, false}, {76, 37, true},  {79, 38, true},
        {71, 35, false}, {80, 38, false},  // level, and the leader can still lose its last game
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.secondPoints) + " after " + std::to_string(c.secondPlayed));
        testsupport::BuildLeague(20);
        // Finished on 30, the rest are far out of reach, so the second alone decides each case.
        for (int t = 3; t <= 20; ++t) SetPointsPlayed(t, 30, 38);
        SetPointsPlayed(1, 80, 37);
        SetPointsPlayed(2, c.secondPoints, c.secondPlayed);
        EXPECT_EQ(standings::ChampionsDecided(), c.decided);
    }
}

TEST(PositionTests, PromotionAndRelegationInAFourTeamLeague) {
    // Six games a season, two promoted, one relegated (position 3 is the safe place).
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> pointsPlayed;  // by position
        int teamsAbleToReach2;
        std::vector<bool> promoted;
        bool bottomRelegated;
    };
    // In the second case the third can get 9 + 3 = 12, above 10. The bottom team has two games
    // left and can reach 3 + 6 = 9: level with a third on 9, so open, but short of a third on 10.
    // Positions 3 and 4 lie outside the two promotion places and are never promoted, however
    // settled the table is.
    const Case cases[] = {
        {"settled", {{18, 6}, {10, 5}, {9, 6}, {3, 6}}, 0, {true, true, false, false}, true},
        {"third can still catch second",
         {{18, 6}, {10, 5}, {9, 5}, {3, 6}},
         1,
         {true, false, false, false},
         true},
        {"bottom can draw level with third",
         {{18, 6}, {10, 5}, {9, 6}, {3, 4}},
         0,
         {true, true, false, false},
         false},
        {"bottom one point short, finished third level with second",
         {{18, 6}, {10, 5}, {10, 6}, {3, 4}},
         1,  // second can lose its last game and fall behind third
         {true, false, false, false},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::BuildLeague(4);
        league::Current().params.promotionPlaces = 2;
        league::Current().params.relegationPlaces = 1;
        // The table is still in team order after building, so the position counter serves as the
        // team number.
        for (int p = 1; const auto& [points, played] : c.pointsPlayed) {
            SetPointsPlayed(p++, points, played);
        }
        EXPECT_EQ(standings::TeamsAbleToReach(2), c.teamsAbleToReach2);
        // Nobody stands below the bottom team, so the count is zero whatever games remain.
        EXPECT_EQ(standings::TeamsAbleToReach(4), 0);
        for (int p = 1; const bool promoted : c.promoted) {
            SCOPED_TRACE(p);
            EXPECT_EQ(standings::PromotionDecided(p), promoted);
            ++p;
        }
        EXPECT_EQ(standings::RelegationDecided(4), c.bottomRelegated);
    }
}

}  // namespace
