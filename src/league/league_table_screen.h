// The league table screen: the standings in one 76-column box with their marks, optional
// stripes and boundary lines, and the key to the marks.
#pragma once

namespace leaguetable {

// The screen loop of "View league table"; returns on "Return to Main Menu".
void LeagueTableScreen();

// Draws the table with its top-left corner at the given screen cell, in TableOrder as it is.
// The cursor is left at the start of the row below the bottom line.
void DrawLeagueTable(int column, int row, bool divisionLines, bool stripes);

// Writes the two-character mark or position number of one row at the cursor.
void RowMark(int position);

// The "Key to symbols" box; returns when it is hidden again.
void ShowSymbolKey();

}  // namespace leaguetable
