// The pop-up menu for picking a team, shared by every screen that works on one team.
#pragma once

#include <string>

#include "league/league_data.h"

namespace teamchooser {

// Opens "Choose Team" with its top-left corner at (column, row), listing every team but
// `excluded` (0 for none) in team-number order. The team clicked is stored in `team`; a
// menu closed by its close mark leaves `team` as it was. F1 shows the help of `helpContext`,
// the screen under the menu.
void ChooseTeam(int column, int row, league::TeamNumber& team, int excluded,
                const std::string& helpContext);

}  // namespace teamchooser
