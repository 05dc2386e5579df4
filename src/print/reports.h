// The printed reports: the fixtures of a date, a team's fixtures by opponent and by date,
// the league table and a list of matches, boxed in the characters of code page 437 as on
// the screens. Each report goes to the printer channel in one go and ends with an empty
// line; a printer fault drops the rest and shows the "Information" box once.
#pragma once

#include <string>

#include "league/league_data.h"
#include "matches/fixture_pages_screen.h"

namespace reports {

void PrintDateFixtures(league::SeasonDate date);
// A team's matches, one line per opponent with the home and the away meeting. A team
// outside 1..teamCount has no fixtures to print: nothing is sent.
void PrintTeamFixtureGrid(int team);
// A team's matches in date order, from the day before the season's first date to its last.
void PrintTeamFixturesByDate(int team);
// The standings, with one dividing line above the relegation places when asked for.
void PrintLeagueTable(bool divisionLines);
// The bytes PrintLeagueTable sends to the printer: its lines with CR LF, then the empty line.
std::string LeagueTableText(bool divisionLines);
// Every entry of the list, in list order, under the title "Postponed Fixtures".
void PrintFixtureList(const fixturepages::FixtureList& list);

}  // namespace reports
