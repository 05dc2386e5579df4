// Sentences that more than one command of the tool says.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "line_fault.h"
#include "reschedule.h"

namespace toolmessages {

// "1 team", "3 teams".
std::string Counted(std::size_t n, const char* one, const char* many);

// "CODE, Name 2026-2027": the league in memory.
std::string LeagueTitle();

// How many matches moved, and the season's dates when they widened.
std::string MovedText(const reschedule::Applied& applied);

// "Nothing imported: N lines to mend first.": the lines with a fault, however many each has.
std::string FaultSummary(const std::vector<leaguetool::LineFault>& faults);

// Refuses (65) with the faults of a file, each after the file's name, and `last` to end.
[[noreturn]] void RefuseFaults(const std::string& shown, const std::vector<std::string>& faults,
                               const std::string& last);
[[noreturn]] void RefuseFaults(const std::string& shown,
                               const std::vector<leaguetool::LineFault>& faults,
                               const std::string& last);

}  // namespace toolmessages
