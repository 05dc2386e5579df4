// The league table screen: the standings in one 76-column box with their marks, optional
// stripes and boundary lines, and the key to the marks.
#pragma once

namespace leaguetable {

// The screen loop of "View league table"; returns on "Return to Main Menu".
void LeagueTableScreen();

// Draws the table with its top-left corner at the given screen cell, in TableOrder as it is.
// The cursor is left at the start of the row below the bottom line.
void DrawLeagueTable(int column, int row, bool divisionLines, bool stripes);

// What a row shows in its first column: its position number, or a mark.
enum class Mark { Position, Deducted, Champions, Relegated, Promoted };
Mark MarkAt(int position);
// The mark the row would have without a points deduction: what the season decided for it.
Mark FateAt(int position);
// Writes the two-character mark or position number of one row at the cursor.
void RowMark(int position);
// True when a boundary line follows the position: after the last promotion place, after the
// zone below it, above the zone over the relegation places and above the relegation places.
bool BoundaryAfter(int position);

// The "Key to symbols" box; returns when it is hidden again.
void ShowSymbolKey();

}  // namespace leaguetable
