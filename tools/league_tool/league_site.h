// A small static web site of the league in memory: the table, the results and the fixtures
// by date, a page per team with its form, and the results grid; HTML5 and one style sheet,
// no scripts and nothing from elsewhere. Written all or nothing into a directory of its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "season_archive.h"
#include "team_names.h"

namespace leaguesite {

// The pages (index.html, results.html, fixtures.html, grid.html, team-N.html) and
// style.css, every name in them escaped. Teams appear under their full names.
std::vector<seasonarchive::File> Pages(const teamnames::Names& names);

// The file every site holds, naming its league: a directory is replaced only when it holds
// this and nothing but a site's pages (or nothing at all).
inline constexpr std::string_view Marker = ".pitchkeeper-site";

// Writes the pages and the marker into `directory` through outputdirectory::Replace: all or
// nothing, an earlier site there swapped out and removed; refused (73) for the league
// directory and for a directory holding anything but an earlier site.
void Write(const std::string& directory, const std::vector<seasonarchive::File>& pages);

}  // namespace leaguesite
