#include "league/season_reset.h"

#include <string>

#include "help/help.h"
#include "league/change_journal.h"
#include "league/fixture_files.h"
#include "league/league_data.h"
#include "platform/video.h"
#include "ui/button_bar.h"
#include "ui/colours.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/text.h"

namespace seasonreset {

namespace {

using colour::Cyan;
using colour::DarkGrey;
using colour::Red;
using colour::White;

// The dialog is 34 columns wide and wraps its text at the right edge. The runs of blanks
// inside the texts are sized so that every wrap falls between two words and each visible
// line starts one column in.
void DrawDialog(int x, int y) {
    // Both corners are inside the window: x to x + 33 is 34 columns, y to y + 15 is 16 rows.
    video::Window(x, y, x + 33, y + 15);
    video::TextBackground(Cyan);
    video::ClrScr();
    video::TextColor(Red);
    video::WriteLn();
    video::Write("   Are you sure?");
    video::WriteLn();
    video::Write("   " + text::RepeatChar('\xC4', 13));
    video::WriteLn();
    video::TextColor(DarkGrey);
    video::WriteLn();
    // The text up to "the" fills 32 columns; two of the three blanks complete the line and the
    // third indents "league".
    video::Write(" Do you really want to reset the   league table");
    video::Write(" and all the scores   you have entered this season?");
    video::WriteLn();
    video::WriteLn();
    video::Write(" (All points deductions will also  be reset)");
}

}  // namespace

bool ConfirmSeasonReset(int column, int row) {
    screen::SavedScreen savedScreen = screen::SaveScreen();
    const screen::TextState savedState = screen::SaveTextState();
    DrawDialog(column, row);

    buttons::ButtonBar bar;
    buttons::InitButtonBar(bar);
    const int buttonRow = row + 11;
    buttons::AddButton("yes", column + 3, buttonRow, -1, 3, "Yes", -1, -1, bar);
    buttons::AddButton("no", column + 12, buttonRow, -1, 3, "No", -1, -1, bar);
    buttons::AddButton("help", column + 24, buttonRow, -1, 3, "HELP", White, Red, bar);
    buttons::AddKey(keys::Char('y'), "yes", bar);
    buttons::AddKey(keys::Char('n'), "no", bar);
    buttons::SetEscapeButton("no", bar);
    // The keys start on "No": Enter, or Tab then Enter, never resets by accident.
    buttons::SetStartFocus("no", bar);
    buttons::SetKeyBar({{"Y", "yes"}, {"N/Esc", "no"}}, bar);
    screen::RestoreTextState(savedState);

    std::string choice;
    do {
        choice = buttons::WaitForClick(bar);
        if (choice == "HELP") help::ShowHelp("surereset");
    } while (choice != "YES" && choice != "NO");

    buttons::FreeButtonBar(bar);
    screen::RestoreScreen(savedScreen);
    return choice == "YES";
}

void ResetSeason() {
    // "No", which Escape also gives, leaves before anything is changed.
    if (!ConfirmSeasonReset(22, 15)) return;
    league::ResetTeamRecords();
    fixturefiles::ClearAllScores();
    changejournal::NoteReset();
}

}  // namespace seasonreset
