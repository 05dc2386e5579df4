// A small static web site of the league in memory: the table, the results and the fixtures
// by date, a page per team with its form, and the results grid; HTML5 and one style sheet,
// no scripts and nothing from elsewhere. Written all or nothing into a directory of its own.
#pragma once

#include <string>
#include <vector>

#include "season_archive.h"
#include "team_names.h"

namespace leaguesite {

// The pages (index.html, results.html, fixtures.html, grid.html, team-N.html) and
// style.css, every name in them escaped. Teams appear under their full names.
std::vector<seasonarchive::File> Pages(const teamnames::Names& names);

// Writes the pages into `directory` (absolute, or relative to the current directory): all
// of them are written and flushed under a hidden name beside it, then put in its place in
// one step, an earlier site there swapped out and removed. Refuses (73) a directory that is
// the league directory or holds anything but an earlier site (.html and .css files).
void Write(const std::string& directory, const std::vector<seasonarchive::File>& pages);

}  // namespace leaguesite
