// Shared texts over the league data: padded names, score texts, outcomes, team stepping.
#pragma once

#include <string>

#include "league/league_data.h"

namespace teamtext {

std::string PaddedTeamName(int team);
std::string TeamKey(int team);  // the part of the name that fits a menu identifier
std::string ScoreText(int home, int away);
std::string ScoreTextAwayFirst(int home, int away);
int MatchOutcome(int home, int away);  // 0 home win, 1 draw, 2 away win
void NextTeam(league::TeamNumber& team);
void PreviousTeam(league::TeamNumber& team);

}  // namespace teamtext
