// The end of a season: next season's league made from a finished one, the year one more,
// the same points, tie-break and zones, every record and deduction cleared; with a lower
// division, the relegated teams of the upper one and the promoted of the lower change
// places. The finished seasons are archived first.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "civil_date.h"
#include "league/league_data.h"
#include "new_league.h"

namespace newseason {

struct Division {
    league::LeagueCode code;
    std::optional<std::string> fixtures;           // a fixture list's text, UTF-8 CSV
    std::optional<civildate::Date> firstMatchDay;  // else the old one, a year on, same weekday
    std::optional<std::string> name;  // UTF-8; else the old name, a season in it moved on
    // Teams from a league kept elsewhere, UTF-8: a table name or "Full Name=Table Name".
    std::vector<std::string> arriving;
};

struct Request {
    Division upper;
    std::optional<Division> lower;
    bool force = false;  // roll over a season not finished
    int daysBetweenRounds = 7;
    std::vector<newleague::DateRange> skips;
    bool divisionLines = true;  // for the archived printed table
    // Teams of either division by any of their names, UTF-8: the play-off winners and
    // play-out losers (one a division), the decisions that replace a division's zones, and
    // the teams leaving for a league kept elsewhere (by default, when a division has teams
    // arriving, those its zones send out of the directory's divisions).
    std::vector<std::string> playOffWinners, playOutLosers, up, down, leaving;
};

// True when every match of the league in memory has a result.
bool Finished();

// The teams of the league in memory that go down and up: the last relegation places and the
// first promotion places of the table, in table order (certain marks, once the season is
// finished; ties of certainty resolved by the table order).
std::vector<int> Relegated();
std::vector<int> Promoted();

// The first match day a year on: the same weekday, 52 weeks later, or 53 when that would
// fall before August.
civildate::Date NextFirstMatchDay(civildate::Date old);

struct Done {
    std::vector<std::string> lines;  // what was done, for the user
};

// Reads the leagues from the current directory, checks them, archives them with a record of
// who went up and down and why, and writes next season's leagues over them in one save, each
// division's teams numbered in alphabetical order. Refuses, before anything is written, a
// season not finished (unless forced), divisions whose teams going down and up do not match
// in number, arrivals that do not match the teams leaving, and a fixture list that is not
// sound (one naming other teams than next season's with those teams alone).
Done Run(const Request& request);

}  // namespace newseason
