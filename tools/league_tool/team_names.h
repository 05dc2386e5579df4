// The names file of a league, "Names." + code: for every team its name as the table holds
// it, its full name and any other names it goes by (in results files, on the web), so that
// files from elsewhere match the league's teams and a name longer than the table's 15
// characters is kept.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "league/league_data.h"

namespace teamnames {

struct Team {
    std::string table;                // UTF-8, as the league table holds it
    std::string full;                 // UTF-8; the table name when none is given
    std::vector<std::string> others;  // UTF-8
};

struct Names {
    std::vector<Team> teams;
};

std::string FileName(const league::LeagueCode& code);  // "Names." + code

// UTF-8 CSV, one team a line: table name, full name, then the other names. Faults ("line N:
// ...") for a line without a table name and for a name that two teams share, ignoring case.
Names Parse(std::string_view utf8, std::vector<std::string>& faults);
// The names that stand for two teams, ignoring case: "\"X\" names both A and B".
std::vector<std::string> Clashes(const Names& names);
std::string Text(const Names& names);

// The team (index into names.teams) that `name` names: its table, full or other name in any
// letter case.
std::optional<std::size_t> Find(const Names& names, std::string_view name);
// " (did you mean X?)" with the full names of the nearest known teams, or "" when none is
// near.
std::string Suggestion(const Names& names, std::string_view name);

// The names of the league in memory: its names file when it has one, and every team of the
// table that the file leaves out under its table name alone; in team-number order. For
// matching a file's names to teams (Use::Matching), a names file in which one name stands
// for two teams is refused (65), each such line named with the line it clashes with.
enum class Use { Showing, Matching };
Names ForLeague(Use use);
// The team number in the league in memory named `utf8` in any of its names, or 0.
int TeamNamed(const Names& names, std::string_view utf8);
// The full name of team `team` (1..teamCount) of the league in memory, UTF-8.
std::string FullName(const Names& names, int team);

// A team list whose lines may read "Full Name=Table Name": the list with each such line
// replaced by its table name (line numbers kept), and the names file it gives.
struct SplitList {
    std::string tableNames;
    Names names;
};
SplitList SplitTeamList(std::string_view utf8);

}  // namespace teamnames
