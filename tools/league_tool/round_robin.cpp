#include "round_robin.h"

#include <algorithm>

namespace roundrobin {
namespace {

// The circle method for an even number of places 0..places-1: place places-1 stays fixed
// and meets place r in round r; the others pair off across the circle. Grounds alternate
// with the round for the fixed place and with the distance across the circle for the
// others, which leaves each team at most one break in the half.
std::vector<Round> SingleRoundRobin(int places) {
    const int circle = places - 1;
    std::vector<Round> rounds;
    for (int r = 0; r < circle; ++r) {
        Round round;
        round.push_back(r % 2 == 0 ? Match{r, places - 1} : Match{places - 1, r});
        for (int k = 1; k < places / 2; ++k) {
            const int a = (r + k) % circle;
            const int b = (r - k + circle) % circle;
            round.push_back(k % 2 == 1 ? Match{a, b} : Match{b, a});
        }
        rounds.push_back(round);
    }
    // The breaks of the circle fall on every other change of round, the two break-free teams
    // on the change from the last round to the first. Starting the half two rounds on puts
    // no break next to either end of it, so none meets the break where the halves join.
    if (circle > 2) std::rotate(rounds.begin(), rounds.begin() + 2, rounds.end());
    return rounds;
}

}  // namespace

int RoundCount(int teams) {
    return teams % 2 == 0 ? 2 * (teams - 1) : 2 * teams;
}

std::vector<Round> DoubleRoundRobin(int teams) {
    // An odd number of teams plays as one more, whose opponent in each round rests.
    const int places = teams % 2 == 0 ? teams : teams + 1;
    const std::vector<Round> half = SingleRoundRobin(places);
    std::vector<Round> rounds;
    for (int pass = 0; pass < 2; ++pass) {
        for (const Round& round : half) {
            Round out;
            for (const Match& m : round) {
                if (m.home >= teams || m.away >= teams) continue;  // the rest
                out.push_back(pass == 0 ? Match{m.home + 1, m.away + 1}
                                        : Match{m.away + 1, m.home + 1});
            }
            rounds.push_back(out);
        }
    }
    return rounds;
}

}  // namespace roundrobin
