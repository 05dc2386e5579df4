// The fixture list of a season: a balanced double round robin.
#pragma once

#include <vector>

namespace roundrobin {

struct Match {
    int home = 0;
    int away = 0;
};
using Round = std::vector<Match>;

// The rounds for teams 1..teams (2..24). Every team plays once in every round; with an odd
// number of teams one team rests in each round, every team twice a season. The second half
// is the first with the grounds swapped, round for round. Home and away alternate but for
// the breaks the method cannot avoid: with an even number of teams two teams have none and
// every other team three (one in each half and one where the halves meet); with an odd number
// every team has one, rests not counted. From six teams on no team plays more than two
// matches in a row at the same ground.
std::vector<Round> DoubleRoundRobin(int teams);

// 2 x (teams - 1) rounds for an even number of teams, 2 x teams for an odd number.
int RoundCount(int teams);

}  // namespace roundrobin
