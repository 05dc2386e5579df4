// The league table against the scores: every team's record recomputed from the results of
// the fixture list, with the points deducted kept, and compared field by field.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "league/league_data.h"

namespace leaguecheck {

struct Difference {
    int team = 0;
    std::string field;  // "home won", "overall goals against", "points", ...
    int inTable = 0;
    int fromScores = 0;
};

// The records that posting every result of the fixture matrix gives, each team's deduction
// taken from the records in memory; the league in memory is left as it was.
std::array<league::TeamRecord, league::MaxTeams + 1> Recomputed();

// Where the records in memory differ from Recomputed(), in team-number and field order.
std::vector<Difference> Compare();

// Puts Recomputed() in memory and sorts the table.
void Repair();

}  // namespace leaguecheck
