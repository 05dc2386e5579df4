// The standings order and the tests for certain champions, promotion and relegation.
#pragma once

#include <cstdint>
#include <string_view>

#include "league/league_data.h"

namespace standings {

void SortTable();  // reorders league::Current().tableOrder
void SwapPositions(int a, int b);
int SeasonGames();  // 2 x (teamCount - 1)
bool CanStillReach(int challenger, int target);
bool ChampionsDecided();
std::uint8_t TeamsAbleToReach(int position);
bool RelegationDecided(int position);
bool PromotionDecided(int position);

// The line that names the rule under the key and above the printed table and the exports'
// tables; empty for goal difference and goals scored, whose order the table's own columns
// show.
std::string_view TieBreakNote(league::TieBreak rule);

}  // namespace standings
