// The league in memory as files for other programs and for the web: the table as CSV, as
// the printed league table and as one HTML page; the fixtures and results as CSV.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "team_names.h"

namespace leagueexport {

// A heading line, then one line per position in table order: the position, its mark ("Ch",
// "P", "R", "*" or empty, as the table screen shows them), the team and its record.
std::string TableCsv(const teamnames::Names* fullNames = nullptr);

// The printed league table, byte for byte as it goes to the printer: code page 437 with
// CR LF line ends and the empty line after it.
std::string TableText(bool divisionLines);

// One self-contained page: the standings with their marks, boundary lines and key.
std::string TableHtml(const teamnames::Names* fullNames = nullptr);

// The parts of that page, for the league's web site: the table and its key (each team's
// name a link to teamLink(team) when given), the page style, the season line, and text
// escaped for HTML.
std::string TableHtmlSection(const teamnames::Names* fullNames, std::string (*teamLink)(int));
// The same with each team's link from `hrefs` (by team number from 1).
std::string TableHtmlSection(const teamnames::Names& fullNames,
                             const std::vector<std::string>& hrefs);
std::string Style();
std::string SeasonLine();
std::string HtmlText(std::string_view utf8);

// A heading line, then every match in date order (home team, then away team, by team
// number): its date, the two teams and the score; "P" for a postponed match, nothing for one
// not played yet. The import reads it back.
std::string FixturesCsv(const teamnames::Names* fullNames = nullptr);
// With fullNames, the full names of the names file stand for the table's in the CSV and HTML.

}  // namespace leagueexport
