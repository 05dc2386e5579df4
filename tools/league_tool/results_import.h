// Results from a CSV file into the league in memory, through the program's own posting.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "line_fault.h"

namespace resultsimport {

// plain: date, home team, away team, home goals, away goals ("P" for postponed), with or
// without a heading line that starts with "Date". football-data: the heading names the
// columns Date, HomeTeam, AwayTeam, FTHG and FTAG (HG and AG in some files) among others.
// Auto takes football-data when the first line names HomeTeam and AwayTeam.
enum class Layout { Auto, Plain, FootballData };

struct Result {
    int line = 0;
    int home = 0;
    int away = 0;
    std::int16_t homeGoals = 0;  // 0..99, or league::Postponed in both
    std::int16_t awayGoals = 0;
};

struct Reading {
    Layout layout = Layout::Plain;  // the layout read
    std::vector<Result> results;
    std::vector<leaguetool::LineFault> faults;  // in line order
    int resultLines = 0;  // lines read as results (not a heading), sound or not
};

// True for text saved as UTF-16, which the import cannot read.
bool IsUtf16(std::string_view text);

// Reads every line against the league in memory, which it leaves alone. Team names match
// the league's ignoring letter case. A result's date must be its match's date in the
// fixture list unless `anyDate`; it must be a real date either way. A line whose two goal
// fields are both empty (a match not played yet, as the fixtures export writes it) is
// checked in full and then passed over.
Reading ReadResults(std::string_view text, Layout layout, bool anyDate);

struct Posted {
    int added = 0;      // results where there was none
    int changed = 0;    // a different result or state replaced
    int unchanged = 0;  // the league had this result already
    int postponed = 0;  // of all three, the matches now postponed
};

// Posts every result as score entry does (the old one taken out first), then sorts.
Posted PostResults(const std::vector<Result>& results);

}  // namespace resultsimport
