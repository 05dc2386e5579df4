// A season as the site's pages across seasons need it, taken from the league in memory
// while it is read: the teams with their names and final (or present) record, the table
// order with its marks, and every match by date. Many seasons are kept at once, which the
// league in memory, one at a time, cannot be.
#pragma once

#include <string>
#include <vector>

#include "civil_date.h"
#include "team_names.h"

namespace siterecord {

struct Team {
    std::string table;  // UTF-8, control bytes as "?"
    std::string full;   // UTF-8, control bytes as "?"; the table name when there is none
    std::string key;    // sitenames::ClubKey(full)
    int position = 0;
    std::string mark;  // "Ch", "P", "R" or "", then "*" for points deducted
    int won = 0, drawn = 0, lost = 0, goalsFor = 0, goalsAgainst = 0;
    int points = 0;  // after any deduction
};

struct Match {
    int home = 0, away = 0;
    civildate::Date date;
    long day = 0;  // civildate::DayNumber(date)
    int homeGoals = -1, awayGoals = -1;
    bool postponed = false;
    bool Played() const { return homeGoals >= 0 && awayGoals >= 0; }
};

struct Season {
    std::string code;        // the league's code
    std::string folder;      // its division's folder, sitenames::DivisionFolder(code)
    std::string place;       // from the site's top to the division's pages: "CH/", or "" alone
    std::string name;        // UTF-8, control bytes as "?"
    std::string seasonText;  // "2004-05"
    std::string title;       // the name with the season, once
    int startYear = 0;
    int pointsForWin = 3;
    bool archived = false;
    std::vector<Team> teams;     // by team number, from 1
    std::vector<int> order;      // team numbers in table order
    std::vector<Match> matches;  // by date, then home and away team number

    const Team& TeamOf(int number) const { return teams.at(static_cast<std::size_t>(number - 1)); }
};

// The league in memory, its teams under `names`.
Season OfLeague(const teamnames::Names& names, bool archived);

// Every match of the league in memory by date, then home and away team number.
std::vector<Match> MatchesByDate();

}  // namespace siterecord
