// A new league: its team list, its parameters and a season of fixtures on the calendar,
// written as the four league files (and the settings file when there is none).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "civil_date.h"
#include "league/league_data.h"

namespace newleague {

inline constexpr int MaxNameLength = 30;
inline constexpr int MaxTeamNameLength = 15;
inline constexpr int MinSeasonYear = 1900;
inline constexpr int MaxSeasonYear = 2999;
inline constexpr int MaxPointsForWin = 9;
inline constexpr int MaxDaysBetweenRounds = 28;

struct DateRange {
    civildate::Date first;
    civildate::Date last;  // on or after first
};

struct Plan {
    std::string leagueName;          // code page 437
    league::LeagueCode code;         // letters and digits, upper case
    std::vector<std::string> teams;  // code page 437, in team-number order
    int seasonStartYear = 0;         // 0: the season of the first match day
    int pointsForWin = 3;
    league::TieBreak tieBreak = league::TieBreak::GoalDifference;
    int promotionPlaces = 0;
    int promotionZoneExtra = 0;
    int relegationPlaces = 0;
    int relegationZoneExtra = 0;
    civildate::Date firstMatchDay;
    int daysBetweenRounds = 7;
    std::vector<DateRange> skips;  // no round is played on these days
};

// The plan a league's parameters describe: its name, code, season, points, tie-break, zones
// and first match day; no teams (the caller names them).
Plan PlanOf(const league::LeagueParameters& p);

// The other way: the plan's name, points for a win, tie-break and zones put in `p`, as new
// makes them and set changes them.
void ApplySettings(const Plan& plan, league::LeagueParameters& p);

// The names of a team list in UTF-8, one a line, blanks around a name and blank lines
// ignored. Refuses with every fault found, each with its line number: a name too long, a
// character code page 437 lacks, a name given twice (ignoring case), fewer than 2 or more
// than 24 teams.
std::vector<std::string> ReadTeamList(std::string_view utf8);

// A league code as the user typed it, upper-cased; refused unless it is 1 to 3 letters or
// digits other than "BAK".
league::LeagueCode CheckedCode(std::string_view code);

// Refuses a plan the program could not keep: the name, the zones, the points for a win, the
// season year against the first match day.
void CheckPlan(Plan& plan);

// The dates of the rounds: every daysBetweenRounds days from the first match day, passing
// over the skipped days and 29 February (which the program's calendar has only in runs
// started in a leap year). Refuses when the last round would fall after 31 July of the
// season's second year.
std::vector<civildate::Date> RoundDates(const Plan& plan, int rounds);

// Puts the planned league in memory: its parameters, the team records with their names and
// nothing played, the fixture list dated round by round.
void BuildLeague(const Plan& plan);
// Its first part: the parameters and the team records, nothing played and no fixture dated.
void SetUpLeague(const Plan& plan);

// The league files of `code` that exist already, in any letter case.
std::vector<std::string> ExistingFiles(const league::LeagueCode& code);

// Writes the league in memory: its information, table, fixtures and scores files, and
// "Settings.REC" naming it when there is no settings file, all in one save; `extra` files
// (name and bytes) go into the same save. Returns true when the settings file was written.
struct ExtraFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
};
bool WriteLeague(const std::vector<ExtraFile>& extra);

}  // namespace newleague
