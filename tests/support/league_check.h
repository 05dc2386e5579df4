// Whether a league on disk is whole and its table agrees with its scores.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// Loads league `code` of the current directory with the program's own readers, then posts
// every result of its scores file to a zeroed table (keeping each team's points deducted)
// and compares that with the league table file. The problems found, empty when there are
// none; a stop while loading is one problem. Leaves the league in memory.
std::vector<std::string> LeagueProblems(const std::string& code);

}  // namespace testsupport
