// The pages of the league in memory, this season's: the table with the latest results, the
// results and the fixtures by date, the results grid, a page per team with its form, its
// calendar (team-N.ics) and its meetings with each opponent; and the league's calendar and
// JSON document as files beside them.
#pragma once

#include <string>
#include <vector>

#include "season_archive.h"
#include "site/frame.h"
#include "site/season_record.h"
#include "team_names.h"

namespace leaguepages {

inline constexpr const char* Calendar = "calendar.ics";
inline constexpr const char* Data = "league.json";

std::string TeamPage(int team);  // "team-N.html"

// The division's links to the pages below, for the frame.
std::vector<siteframe::Link> Navigation(bool withHistory);

// index.html, results.html, fixtures.html, grid.html, team-N.html, team-N.ics, calendar.ics
// and league.json, named within the division's folder. `season` is the league in memory's.
std::vector<seasonarchive::File> Pages(const siteframe::Frame& frame,
                                       const siterecord::Season& season,
                                       const teamnames::Names& names);

// The results grid of the league in memory, each team a link to hrefs[team - 1].
std::string GridSection(const teamnames::Names& names, const std::vector<std::string>& hrefs);

seasonarchive::File Text(const std::string& name, const std::string& text);

}  // namespace leaguepages
