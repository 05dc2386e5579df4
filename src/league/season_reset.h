// The season reset: clears the league's table and scores, keeping its teams and dates.
#pragma once

namespace seasonreset {

// Asks first; on "Yes" zeroes every team record (deductions too), puts the table back in
// team-number order and marks every match not played. Nothing is written to disk here: the
// cleared league replaces the old one when the league is next put away.
void ResetSeason();
// The "Are you sure?" dialog with its top-left corner at (column, row): true for "Yes".
bool ConfirmSeasonReset(int column, int row);

}  // namespace seasonreset
