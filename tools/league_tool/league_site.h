// The static web site of the leagues: HTML5 and one style sheet, no scripts and nothing from
// elsewhere, written all or nothing into a directory of its own. One league's site holds its
// pages at the top; the whole competition's an index of the divisions at the top and each
// division's pages in a folder of its own (sitenames::DivisionFolder). Both hold the
// division's archived seasons, its all-time table, a page per club with its seasons and one
// per pair of clubs that met (site/).
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "league/league_data.h"
#include "season_archive.h"
#include "team_names.h"

namespace leaguesite {

// The site of the league in memory alone, no archive read: index.html, results.html,
// fixtures.html, grid.html, team-N.html, team-N.ics, calendar.ics, league.json,
// history.html, clubs.html, club-*.html, h2h-*.html and style.css, every name escaped.
// Teams appear under their full names.
std::vector<seasonarchive::File> Pages(const teamnames::Names& names);

// The site read from the current directory: the league `code` with the seasons of it that
// archive/ keeps, or with no code every league of the directory and every archived season.
// Each league is read with its journal's changes put back (what that says goes to `said`)
// when withJournal, else as its files hold it. Refuses (66) a directory with no league.
std::vector<seasonarchive::File> Read(const std::optional<league::LeagueCode>& code,
                                      bool withJournal, std::ostream& said);

// The file every site holds, naming its leagues: a directory is replaced only when it holds
// this and nothing but a site's pages and folders (or nothing at all).
inline constexpr std::string_view Marker = ".pitchkeeper-site";

// Writes the pages and the marker into `directory` through outputdirectory::Replace: all or
// nothing, an earlier site there swapped out and removed; refused (73) for the league
// directory and for a directory holding anything but an earlier site. `leagues` names them
// in the marker ("CH" or "CH, L1").
void Write(const std::string& directory, const std::vector<seasonarchive::File>& pages,
           const std::string& leagues);
// The same, naming the league in memory.
void Write(const std::string& directory, const std::vector<seasonarchive::File>& pages);

}  // namespace leaguesite
