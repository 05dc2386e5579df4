// Rearranged matches: a match of the league in memory moved to a new date, one by one or from
// a file of new dates. A played match keeps its result; the season's first and last dates
// widen when a match moves outside them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "civil_date.h"
#include "line_fault.h"

namespace reschedule {

struct Move {
    int line = 0;  // 0 for one given on the command line
    int home = 0;
    int away = 0;
    civildate::Date date;
};

// The faults of moving the match to `date`: a date outside the league's season (August to
// July) or a team that cannot play itself. Empty when the move is sound.
std::vector<std::string> Faults(const Move& move);

// A file of new dates in the fixture list's layouts (Date,Home,Away or football-data's
// Date, HomeTeam, AwayTeam columns), matched to the league's teams through its names.
struct Reading {
    std::vector<Move> moves;
    std::vector<leaguetool::LineFault> faults;  // in line order
};
Reading ReadMoves(std::string_view utf8);

struct Applied {
    int moved = 0;         // matches whose date changed
    int unchanged = 0;     // on that date already
    bool widened = false;  // the season's first or last date changed
};
// Puts every move into the league in memory; the scores are left alone.
Applied Apply(const std::vector<Move>& moves);

}  // namespace reschedule
