// The standings order and the tests for certain champions, promotion and relegation.
#pragma once

#include <cstdint>

namespace standings {

void SortTable();  // reorders league::Current().tableOrder
void SwapPositions(int a, int b);
int SeasonGames();  // 2 x (teamCount - 1)
bool CanStillReach(int challenger, int target);
bool ChampionsDecided();
std::uint8_t TeamsAbleToReach(int position);
bool RelegationDecided(int position);
bool PromotionDecided(int position);

}  // namespace standings
