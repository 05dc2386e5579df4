// "LeagInfo." + code: the league's name, season, size, zones and tie-break rule; and the
// change from one league to another.
#pragma once

#include <string>

#include "league/league_data.h"

namespace leagueinfo {

std::string InfoFileName(const league::LeagueCode& code);  // "LeagInfo." + code

void ReadLeagueInfo(const league::LeagueCode& code);
void WriteLeagueInfo();
// Stops with 201 when the league just read cannot be held: teamCount outside 2..24, or
// relegationPlaces not less than teamCount.
void CheckLeagueShape();
void LoadLeague(const league::LeagueCode& code);    // steps 1 to 4, then the screen redraw
void SwitchLeague(const league::LeagueCode& code);  // saves the current league, loads code
void ChangeLeagueMenu();

}  // namespace leagueinfo
