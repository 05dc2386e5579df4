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

// What no league can hold, whatever its results, in the order found: a score outside 0..99
// other than not played (-1 -1) and postponed (-2 -2), a team with no name, two names the
// same ignoring case, and bytes after the last record of the table file, which has
// `tableFileBytes` bytes. Each is one sentence naming the file.
std::vector<std::string> Impossibilities(std::size_t tableFileBytes);

// True when a match of the scores file has a score that Impossibilities reports.
bool HasImpossibleScore();

// A team's name as a report shows it: UTF-8, a control byte as "?".
std::string ShownName(int team);

// Puts Recomputed() in memory and sorts the table.
void Repair();

}  // namespace leaguecheck
