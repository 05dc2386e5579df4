// The head-to-head tie-break (rule 2): the order of teams level on points, and marks that
// stay certain when a mini-table can still change.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "league/league_data.h"
#include "league/league_table_screen.h"
#include "league/standings.h"
#include "matches/posting.h"
#include "support/league_builder.h"

namespace {

using league::TieBreak;

std::vector<int> Order() {
    std::vector<int> order;
    for (int p = 1; p <= league::Current().params.teamCount; ++p) {
        order.push_back(league::TeamAt(p));
    }
    return order;
}

struct Match {
    int home, away, homeGoals, awayGoals;
};

struct Record {
    int won, drawn, lost, goalsFor, goalsAgainst;
};

// The records decide the points and the overall keys; the matches, set in the cells alone,
// decide the mini-tables. Each case is sorted under head-to-head and under goal difference.
TEST(HeadToHead, RanksTeamsLevelOnPointsByTheMatchesBetweenThem) {
    constexpr int NP = league::NotPlayed;
    constexpr int PP = league::Postponed;
    struct Case {
        const char* name;
        std::vector<Record> records;  // teams 1..4
        std::vector<Match> matches;
        std::vector<int> headToHead, goalDifference;
    };
    const Case cases[] = {
        {"two level: a win and a draw between them beat a better goal difference",
         {{2, 1, 1, 5, 4}, {2, 1, 1, 9, 2}, {4, 0, 0, 8, 0}, {0, 0, 4, 0, 9}},
         {{1, 2, 1, 0}, {2, 1, 1, 1}},
         {3, 1, 2, 4},
         {3, 2, 1, 4}},
        {"level on head-to-head points: their goal difference decides",
         {{2, 1, 1, 9, 2}, {2, 1, 1, 5, 4}, {4, 0, 0, 8, 0}, {0, 0, 4, 0, 9}},
         {{1, 2, 1, 0}, {2, 1, 3, 1}},
         {3, 2, 1, 4},
         {3, 1, 2, 4}},
        {"level in head-to-head too, more away goals for 1: overall goal difference decides",
         {{2, 1, 1, 5, 4}, {2, 1, 1, 9, 2}, {4, 0, 0, 8, 0}, {0, 0, 4, 0, 9}},
         {{1, 2, 2, 1}, {2, 1, 3, 2}},
         {3, 2, 1, 4},
         {3, 2, 1, 4}},
        {"level in everything between them and overall: goals scored, then games played",
         {{2, 1, 1, 6, 4}, {2, 1, 1, 7, 5}, {2, 1, 1, 7, 5}, {2, 1, 0, 7, 5}},
         {{1, 2, 1, 1}, {3, 4, 0, 0}},
         {4, 2, 3, 1},
         {4, 2, 3, 1}},
        {"return match not played: the first one decides",
         {{2, 1, 1, 9, 2}, {2, 1, 1, 5, 4}, {4, 0, 0, 8, 0}, {0, 0, 4, 0, 9}},
         {{1, 2, 0, 1}, {2, 1, NP, NP}},
         {3, 2, 1, 4},
         {3, 1, 2, 4}},
        {"return match postponed: the first one decides",
         {{2, 1, 1, 9, 2}, {2, 1, 1, 5, 4}, {4, 0, 0, 8, 0}, {0, 0, 4, 0, 9}},
         {{1, 2, 0, 1}, {2, 1, PP, PP}},
         {3, 2, 1, 4},
         {3, 1, 2, 4}},
        {"no match between them played yet: overall goal difference",
         {{2, 1, 1, 5, 4}, {2, 1, 1, 9, 2}, {4, 0, 0, 8, 0}, {0, 0, 4, 0, 9}},
         {},
         {3, 2, 1, 4},
         {3, 2, 1, 4}},
        // The mini-table of 2, 3 and 1: 2 on 6 points, 3 and 1 on 3 points and -2 each;
        // between 3 and 1 alone, 3 won.
        {"three level, the mini-table parts one from two, their own match parts the two",
         {{3, 1, 0, 12, 2}, {3, 1, 0, 8, 8}, {3, 1, 0, 7, 8}, {4, 1, 0, 9, 0}},
         {{3, 1, 1, 0}, {2, 3, 3, 0}, {1, 2, 1, 0}, {2, 1, 2, 0}},
         {4, 2, 3, 1},
         {4, 1, 2, 3}},
        {"three level, each beat one of the others alike: overall goal difference",
         {{3, 1, 0, 8, 8}, {3, 1, 0, 12, 2}, {3, 1, 0, 7, 8}, {0, 0, 5, 0, 9}},
         {{1, 2, 1, 0}, {2, 3, 1, 0}, {3, 1, 1, 0}},
         {2, 1, 3, 4},
         {2, 1, 3, 4}},
        {"four level, two pairs of two level in the mini-table, each pair parted by its own",
         {{2, 0, 2, 4, 4}, {2, 0, 2, 5, 4}, {2, 0, 2, 4, 5}, {2, 0, 2, 6, 4}},
         {{1, 2, 1, 0}, {3, 4, 1, 0}, {1, 3, 0, 1}, {2, 4, 1, 0}, {4, 1, 1, 0}, {3, 2, 0, 1}},
         // Mini-table: 2 and 3 on 6 points and +1, 1 and 4 on 3 and -1; 2 beat 3, 4 beat 1.
         {2, 3, 4, 1},
         {4, 2, 1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const TieBreak rule : {TieBreak::HeadToHead, TieBreak::GoalDifference}) {
            SCOPED_TRACE(rule == TieBreak::HeadToHead ? "head-to-head" : "goal difference");
            testsupport::BuildLeague(4, 3, rule);
            for (int t = 1; t <= 4; ++t) {
                const Record& r = c.records[static_cast<std::size_t>(t - 1)];
                testsupport::SetRecord(t, r.won, r.drawn, r.lost, r.goalsFor, r.goalsAgainst);
            }
            for (const Match& m : c.matches) {
                league::Cell(m.home, m.away).homeGoals = static_cast<std::int16_t>(m.homeGoals);
                league::Cell(m.home, m.away).awayGoals = static_cast<std::int16_t>(m.awayGoals);
            }
            standings::SortTable();
            EXPECT_EQ(Order(), rule == TieBreak::HeadToHead ? c.headToHead : c.goalDifference);
        }
    }
}

// The rule written out plainly, to check the sort against: a stable sort by points, goal
// difference, goals scored and games played, then each group level on points ranked by its
// mini-table (points, then goal difference, from the matches played among the group), a
// group still level in it ranked again by its own, until a mini-table parts no one.
struct MiniRow {
    long points = 0, difference = 0;
    bool operator==(const MiniRow&) const = default;
};

void RankByMatchesBetween(std::vector<int>::iterator first, std::vector<int>::iterator last) {
    const league::League& lg = league::Current();
    std::array<MiniRow, league::MaxTeams + 1> mini{};
    for (auto a = first; a != last; ++a) {
        for (auto b = first; b != last; ++b) {
            if (a == b) continue;
            const league::FixtureCell& cell =
                lg.fixtures[static_cast<std::size_t>(*a)][static_cast<std::size_t>(*b)];
            if (cell.homeGoals == league::NotPlayed || cell.homeGoals == league::Postponed)
                continue;
            MiniRow& home = mini[static_cast<std::size_t>(*a)];
            MiniRow& away = mini[static_cast<std::size_t>(*b)];
            const int difference = cell.homeGoals - cell.awayGoals;
            home.difference += difference;
            away.difference -= difference;
            if (difference > 0) home.points += lg.params.pointsForWin;
            if (difference < 0) away.points += lg.params.pointsForWin;
            if (difference == 0) ++home.points, ++away.points;
        }
    }
    const auto row = [&](int team) { return mini[static_cast<std::size_t>(team)]; };
    std::stable_sort(first, last, [&](int a, int b) {
        if (row(a).points != row(b).points) return row(a).points > row(b).points;
        return row(a).difference > row(b).difference;
    });
    if (row(*first) == row(*(last - 1))) return;
    for (auto from = first; from != last;) {
        auto to = std::find_if(from, last, [&](int t) { return !(row(t) == row(*from)); });
        if (to - from > 1) RankByMatchesBetween(from, to);
        from = to;
    }
}

std::vector<int> PlainHeadToHeadOrder() {
    std::vector<int> order = Order();
    const auto team = [](int t) -> const league::TeamRecord& { return league::Team(t); };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const league::TeamRecord& x = team(a);
        const league::TeamRecord& y = team(b);
        if (x.points != y.points) return x.points > y.points;
        if (x.goalDifference != y.goalDifference) return x.goalDifference > y.goalDifference;
        if (x.overall.goalsFor != y.overall.goalsFor)
            return x.overall.goalsFor > y.overall.goalsFor;
        return x.played < y.played;
    });
    for (auto from = order.begin(); from != order.end();) {
        auto to = std::find_if(from, order.end(),
                               [&](int t) { return team(t).points != team(*from).points; });
        if (to - from > 1) RankByMatchesBetween(from, to);
        from = to;
    }
    return order;
}

// Many tables of every size, most teams level on points with others, and mini-tables full
// of ties (few goals, matches not played or postponed, now and then a huge score), each
// from a shuffled order: the sort gives the plain rule's order every time.
TEST(HeadToHead, ManyLevelTablesMatchThePlainRule) {
    std::mt19937 rng(20270102);
    const auto uniform = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng);
    };
    for (int table = 0; table < 4000; ++table) {
        const int count = uniform(2, league::MaxTeams);
        testsupport::BuildLeague(count, uniform(1, 4), TieBreak::HeadToHead);
        const int spread = uniform(0, 3);  // 0: every team on the same record but goals
        for (int t = 1; t <= count; ++t) {
            testsupport::SetRecord(t, uniform(0, spread), uniform(0, spread), uniform(0, 2),
                                   uniform(0, 3), uniform(0, 3), uniform(0, 5) == 0);
        }
        for (int h = 1; h <= count; ++h) {
            for (int a = 1; a <= count; ++a) {
                if (h == a) continue;
                const int kind = uniform(0, 19);
                if (kind < 5) {
                    testsupport::SetScore(h, a, league::NotPlayed, league::NotPlayed);
                } else if (kind < 7) {
                    testsupport::SetScore(h, a, league::Postponed, league::Postponed);
                } else if (kind == 7) {
                    testsupport::SetScore(h, a, uniform(0, 32767), uniform(0, 32767));
                } else {
                    testsupport::SetScore(h, a, uniform(0, 2), uniform(0, 2));
                }
            }
        }
        std::vector<int> start(static_cast<std::size_t>(count));
        std::iota(start.begin(), start.end(), 1);
        std::shuffle(start.begin(), start.end(), rng);
        for (std::size_t p = 0; p < start.size(); ++p)
            league::Current().tableOrder[p + 1] = static_cast<league::TeamNumber>(start[p]);
        const std::vector<int> expected = PlainHeadToHeadOrder();
        standings::SortTable();
        ASSERT_EQ(Order(), expected) << "table " << table << " of " << count << " teams";
    }
}

// The final fallback, as under the other rules: teams level on every step keep the order
// the table had, whatever it was.
TEST(HeadToHead, LevelOnEveryStepKeepsThePresentOrder) {
    testsupport::BuildLeague(4, 3, TieBreak::HeadToHead);
    for (int t = 1; t <= 4; ++t) testsupport::SetRecord(t, 1, 1, 1, 3, 3);
    league::Cell(1, 2) = {1, 8, 1, 1};
    league::Cell(4, 3) = {1, 8, 2, 2};
    for (const std::vector<int>& start : {std::vector<int>{3, 1, 4, 2}, {2, 4, 1, 3}}) {
        for (std::size_t p = 0; p < start.size(); ++p)
            league::Current().tableOrder[p + 1] = static_cast<league::TeamNumber>(start[p]);
        standings::SortTable();
        EXPECT_EQ(Order(), start);
    }
}

void Play(const std::vector<Match>& matches) {
    for (const Match& m : matches) {
        posting::PostResult(m.home, m.away, static_cast<std::int16_t>(m.homeGoals),
                            static_cast<std::int16_t>(m.awayGoals));
    }
    standings::SortTable();
}

std::vector<leaguetable::Mark> Marks() {
    std::vector<leaguetable::Mark> marks;
    for (int p = 1; p <= league::Current().params.teamCount; ++p)
        marks.push_back(leaguetable::MarkAt(p));
    return marks;
}

// Teams 1 to 4, one champion, two relegated. Teams 2 and 3 finish their season level on 7
// points: 2 won the matches between them, 3 has the better goal difference. Team 4 is on 6
// with one match left, at 1.
//   mini-table of 2 and 3: 2 on 4 points, 3 on 1;
//   mini-table of 2, 3 and 4, should 4 draw its last match: 3 on 7, 4 on 6, 2 on 4.
const std::vector<Match> AllButTheLast = {
    {2, 3, 1, 0}, {3, 2, 0, 0},  // 2 and 3
    {3, 4, 3, 0}, {4, 3, 0, 3},  // 3 beats 4 twice
    {4, 2, 1, 0}, {2, 4, 0, 1},  // 4 beats 2 twice
    {2, 1, 1, 0}, {1, 2, 2, 0},  // against 1: 2 wins one, 3 and 4 lose
    {3, 1, 0, 1}, {1, 3, 1, 0}, {1, 4, 1, 0},
};

using leaguetable::Mark;

TEST(HeadToHead, MarksStayCertainWhenAThirdTeamCanStillJoinTheLevelTeams) {
    testsupport::BuildLeague(4, 3, TieBreak::HeadToHead);
    league::Current().params.promotionPlaces = 1;
    league::Current().params.relegationPlaces = 2;
    Play(AllButTheLast);
    ASSERT_EQ(league::Team(2).points, 7);
    ASSERT_EQ(league::Team(3).points, 7);
    ASSERT_EQ(league::Team(4).points, 6);
    ASSERT_EQ(league::Team(4).played, 5);
    ASSERT_GT(league::Team(3).goalDifference, league::Team(2).goalDifference);
    // 2 above 3 by their matches. 3 has finished level with 2, but 4 can still draw level
    // with both, and then the three-team mini-table puts 3 first: no mark for 3 yet.
    EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Marks(),
              (std::vector<Mark>{Mark::Champions, Mark::Position, Mark::Position, Mark::Position}));
}

// A finished season: the last match decides whether two or three teams end level, and every
// mark follows the final order.
TEST(HeadToHead, AFinishedSeasonMarksTheTeamsHeadToHeadPutsDown) {
    struct Case {
        const char* name;
        TieBreak rule;
        Match last;
        std::vector<int> order;
    };
    const Case cases[] = {
        {"two level, parted by head-to-head", TieBreak::HeadToHead, {4, 1, 0, 2}, {1, 2, 3, 4}},
        {"two level, parted by goal difference",
         TieBreak::GoalDifference,
         {4, 1, 0, 2},
         {1, 3, 2, 4}},
        {"three level, parted by their mini-table",
         TieBreak::HeadToHead,
         {4, 1, 1, 1},
         {1, 3, 4, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::BuildLeague(4, 3, c.rule);
        league::Current().params.promotionPlaces = 1;
        league::Current().params.relegationPlaces = 2;
        Play(AllButTheLast);
        Play({c.last});
        EXPECT_EQ(Order(), c.order);
        EXPECT_EQ(Marks(), (std::vector<Mark>{Mark::Champions, Mark::Position, Mark::Relegated,
                                              Mark::Relegated}));
    }
}

}  // namespace
