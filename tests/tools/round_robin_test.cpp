// The fixture list of a new league: a balanced, mirrored double round robin.
#include "round_robin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Each team's grounds in round order, 'H' or 'A', rests left out.
std::vector<std::string> Grounds(const std::vector<roundrobin::Round>& rounds, int teams) {
    std::vector<std::string> grounds(static_cast<std::size_t>(teams) + 1);
    for (const auto& round : rounds) {
        for (const auto& m : round) {
            grounds[static_cast<std::size_t>(m.home)] += 'H';
            grounds[static_cast<std::size_t>(m.away)] += 'A';
        }
    }
    return grounds;
}

int Breaks(const std::string& grounds) {
    int breaks = 0;
    for (std::size_t i = 1; i < grounds.size(); ++i) breaks += grounds[i] == grounds[i - 1];
    return breaks;
}

std::size_t LongestRun(const std::string& grounds) {
    std::size_t longest = 0, run = 0;
    for (std::size_t i = 0; i < grounds.size(); ++i) {
        run = (i > 0 && grounds[i] == grounds[i - 1]) ? run + 1 : 1;
        longest = std::max(longest, run);
    }
    return longest;
}

TEST(DoubleRoundRobin, HoldsForEveryLeagueSize) {
    for (int n = 2; n <= 24; ++n) {
        SCOPED_TRACE("teams " + std::to_string(n));
        const auto rounds = roundrobin::DoubleRoundRobin(n);
        ASSERT_EQ(static_cast<int>(rounds.size()), roundrobin::RoundCount(n));

        std::set<std::pair<int, int>> pairs;
        std::vector<int> rests(static_cast<std::size_t>(n) + 1, 0);
        for (const auto& round : rounds) {
            EXPECT_EQ(static_cast<int>(round.size()), n / 2);
            std::set<int> playing;
            for (const auto& m : round) {
                ASSERT_TRUE(m.home >= 1 && m.home <= n && m.away >= 1 && m.away <= n);
                EXPECT_NE(m.home, m.away);
                EXPECT_TRUE(playing.insert(m.home).second) << "team " << m.home << " twice";
                EXPECT_TRUE(playing.insert(m.away).second) << "team " << m.away << " twice";
                EXPECT_TRUE(pairs.insert({m.home, m.away}).second)
                    << m.home << " v " << m.away << " twice";
            }
            for (int t = 1; t <= n; ++t) rests[static_cast<std::size_t>(t)] += !playing.count(t);
        }
        EXPECT_EQ(static_cast<int>(pairs.size()), n * (n - 1));  // every ordered pair, once
        for (int t = 1; t <= n; ++t) EXPECT_EQ(rests[static_cast<std::size_t>(t)], n % 2 ? 2 : 0);

        // The second half is the first, round for round, with the grounds swapped.
        const std::size_t half = rounds.size() / 2;
        for (std::size_t r = 0; r < half; ++r) {
            ASSERT_EQ(rounds[r].size(), rounds[r + half].size());
            for (std::size_t m = 0; m < rounds[r].size(); ++m) {
                EXPECT_EQ(rounds[r][m].home, rounds[r + half][m].away);
                EXPECT_EQ(rounds[r][m].away, rounds[r + half][m].home);
            }
        }

        // Breaks: none or three with an even number of teams (two teams without), one each
        // with an odd number; three in a row at one ground only in a league of four.
        const auto grounds = Grounds(rounds, n);
        int unbroken = 0;
        for (int t = 1; t <= n; ++t) {
            const std::string& g = grounds[static_cast<std::size_t>(t)];
            EXPECT_EQ(std::count(g.begin(), g.end(), 'H'), n - 1);
            const int breaks = Breaks(g);
            if (n % 2 == 0) {
                EXPECT_TRUE(breaks == 0 || breaks == 3) << "team " << t << ": " << g;
            } else {
                EXPECT_EQ(breaks, 1) << "team " << t << ": " << g;
            }
            unbroken += breaks == 0;
            EXPECT_LE(LongestRun(g), n == 4 ? 3u : 2u) << "team " << t << ": " << g;
        }
        EXPECT_EQ(unbroken, n % 2 == 0 ? 2 : 0);
    }
}

}  // namespace
