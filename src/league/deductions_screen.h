// Points deductions: the screen that lists every team's deduction and changes one at a time.
#pragma once

#include <cstdint>

#include "league/league_data.h"

namespace deductions {

void DeductionsScreen();  // the screen loop, from the League menu
// The framed list of every team's deduction, in team-number order, its top-left corner at
// (column, row).
void DrawDeductionsList(int column, int row);
// Picks a team, asks for its new deduction and applies it: the old deduction is given back
// and the new one taken off its points. The team changed, for the screen to show the change
// and keep it in the change journal; 0 when none was.
league::TeamNumber ChangeDeduction();
// The entry box for one team: one or two digits, 0..99, or KeepDeduction when Escape closed
// the box (before the first digit or after it).
inline constexpr std::int16_t KeepDeduction = -1;
std::int16_t AskDeduction(int team);

}  // namespace deductions
