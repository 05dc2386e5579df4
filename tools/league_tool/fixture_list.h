// A published fixture list read from CSV: the plain layout Date,Home,Away (an optional
// heading; further columns ignored, so that the fixtures export reads back) or the
// football-data fixtures layout (a heading naming Date, HomeTeam and AwayTeam among others).
// Checked as a whole: every ordered pair of teams exactly once, every date real and within
// one season from August to the next July.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "civil_date.h"
#include "line_fault.h"
#include "team_names.h"

namespace fixturelist {

struct Row {
    int line = 0;
    civildate::Date date;
    std::string home;  // UTF-8, as the file spells it
    std::string away;
};

struct Rows {
    std::vector<Row> rows;
    std::vector<leaguetool::LineFault> faults;  // in line order
};

// The rows of the file, each date a real date; faults for a line with too few fields, an
// empty team or a date that is not one (2026-08-15, 15/08/2026 or 15/08/26).
Rows ReadRows(std::string_view utf8);

// The season the dates lie in: the one most of them belong to. Faults for every row whose
// date lies outside it (or outside the season `seasonYear`, when given).
int SeasonOfRows(const Rows& rows, std::optional<int> seasonYear,
                 std::vector<leaguetool::LineFault>& faults);

struct Match {
    int home = 0;  // team numbers, 1..teams
    int away = 0;
    civildate::Date date;
    int line = 0;
};

struct League {
    std::vector<std::string> teams;  // UTF-8 table names, in team-number order
    std::vector<Match> matches;
    int seasonYear = 0;
    std::vector<std::string> faults;  // in line order; nothing may be made unless empty
    std::vector<std::string> notes;   // a team twice on one date: allowed, but worth a look
};

// The league a fixture list describes. Its teams are those of `teamList` (table names, in
// that order) when given, which the file must name exactly, else the file's own in
// alphabetical order. `names` maps the file's spellings to table names in any letter case.
League ReadLeague(std::string_view utf8, const std::optional<std::vector<std::string>>& teamList,
                  const teamnames::Names& names, std::optional<int> seasonYear);

// Puts the list's dates into the league in memory, whose teams are those of the list, and
// makes its first and last match days the season's first and last dates; nothing played.
void PutDates(const League& list);

}  // namespace fixturelist
