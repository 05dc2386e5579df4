#include "league/deductions_screen.h"

#include <string>

#include "help/help.h"
#include "league/change_journal.h"
#include "league/league_data.h"
#include "league/standings.h"
#include "league/team_chooser.h"
#include "league/team_texts.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "ui/button_bar.h"
#include "ui/colours.h"
#include "ui/glyphs.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/text.h"

namespace deductions {

namespace {

// Single-line box characters of code page 437.
using glyph::BottomLeft;
using glyph::BottomRight;
using glyph::Horizontal;
using glyph::TeeDown;
using glyph::TeeLeft;
using glyph::TeeRight;
using glyph::TeeUp;
using glyph::TopLeft;
using glyph::TopRight;
using glyph::Vertical;
constexpr char InputMark = glyph::LowerHalfBlock;

using colour::DarkGrey;
using colour::LightGrey;
using colour::White;
constexpr int BlinkingLightGreen = 138;

constexpr std::uint8_t Enter = 13;
constexpr std::uint8_t Escape = 27;
constexpr std::uint8_t NoKey = 0;  // a function or cursor key: nothing that the box takes

// The entry box: columns 25 to 50, rows 20 to 30; digits go on its ninth row.
constexpr int BoxLeft = 25, BoxTop = 20, BoxRight = 50, BoxBottom = 30;
constexpr int EntryRow = 9;
constexpr int EntryColumn = 12;

// The list's top-left corner on the screen.
constexpr int ListLeft = 15, ListTop = 8;

std::string Rule(int n) {
    return text::RepeatChar(Horizontal, n);
}

void ListRow(int team) {
    const bool deducted = league::Team(team).pointsDeducted != 0;
    video::Write(std::string(" ") + Vertical);
    video::TextColor(deducted ? White : LightGrey);
    video::Write(teamtext::PaddedTeamName(team));
    video::TextColor(LightGrey);
    video::WriteChar(static_cast<std::uint8_t>(Vertical));
    if (deducted) video::TextColor(White);
    video::Write(text::IntToText(league::Team(team).pointsDeducted, 2));
    video::TextColor(LightGrey);
    video::WriteChar(static_cast<std::uint8_t>(Vertical));
    video::WriteLn();
}

// One key as the box sees it: a function or cursor key arrives as a zero byte and its scan
// code, and both bytes together are one key that the box ignores, so a scan code can never
// be taken for a digit.
std::uint8_t ReadOneKey() {
    const std::uint8_t key = keyboard::ReadKey();
    if (key != 0) return key;
    keyboard::ReadKey();
    return NoKey;
}

bool IsDigit(std::uint8_t key) {
    return key >= '0' && key <= '9';
}

// A digit or Escape, which closes the box.
std::uint8_t ReadDigit() {
    for (;;) {
        const std::uint8_t key = ReadOneKey();
        if (IsDigit(key) || key == Escape) return key;
    }
}

std::uint8_t ReadDigitOrEnter() {
    for (;;) {
        const std::uint8_t key = ReadOneKey();
        if (IsDigit(key) || key == Enter || key == Escape) return key;
    }
}

void WriteMark(int column) {
    video::GotoXY(column, EntryRow);
    video::TextColor(BlinkingLightGreen);
    video::WriteChar(static_cast<std::uint8_t>(InputMark));
    video::TextColor(DarkGrey);
}

void WriteDigit(int column, std::uint8_t digit) {
    video::GotoXY(column, EntryRow);
    video::WriteChar(digit);
}

void DrawEntryBox(int team) {
    video::Window(BoxLeft, BoxTop, BoxRight, BoxBottom);
    video::TextBackground(LightGrey);
    video::TextColor(4);  // red
    video::ClrScr();
    video::WriteLn();
    video::Write("  " + teamtext::PaddedTeamName(team));
    video::WriteLn();
    video::Write("  " + Rule(static_cast<int>(league::Team(team).name.Text().size())));
    video::WriteLn();
    video::WriteLn();
    video::TextColor(DarkGrey);
    video::Write(" Deduct how many points?");
    video::WriteLn();
    // This line fills the box's width, so the cursor has already wrapped to the next row
    // when the line break comes: the entry row is the box's ninth.
    video::Write(" (Type 0 for no deduction)");
    video::WriteLn();
    video::WriteLn();
    WriteMark(EntryColumn);
}

}  // namespace

void DrawDeductionsList(int column, int row) {
    const screen::TextState saved = screen::SaveTextState();
    const int teamCount = league::Current().params.teamCount;
    video::Window(column, row, column + 21, row + teamCount + 3);
    video::TextColor(LightGrey);
    video::TextBackground(0);
    video::ClrScr();
    video::Write(std::string(" ") + TopLeft + Rule(18) + TopRight);
    video::WriteLn();
    video::Write(std::string(" ") + Vertical + text::CentreText("Points Deducted", 18) + Vertical);
    video::WriteLn();
    video::Write(std::string(" ") + TeeRight + Rule(15) + TeeDown + Rule(2) + TeeLeft);
    video::WriteLn();
    for (int team = 1; team <= teamCount; ++team) ListRow(team);
    // No line break after the bottom border: the window must not scroll.
    video::Write(std::string(" ") + BottomLeft + Rule(15) + TeeUp + Rule(2) + BottomRight);
    screen::RestoreTextState(saved);
}

std::int16_t AskDeduction(int team) {
    screen::SavedScreen savedScreen = screen::SaveScreen();
    const screen::TextState savedState = screen::SaveTextState();
    // Keys typed before the box was there, while a screen waited for the mouse, were not
    // meant as a deduction.
    keyboard::FlushKeys();
    DrawEntryBox(team);

    int entry = KeepDeduction;
    const std::uint8_t first = ReadDigit();
    if (first != Escape) {
        WriteDigit(EntryColumn, first);
        WriteMark(EntryColumn + 1);
        entry = first - '0';
        const std::uint8_t second = ReadDigitOrEnter();
        if (second == Escape) {
            entry = KeepDeduction;
        } else if (second != Enter) {
            WriteDigit(EntryColumn + 1, second);
            entry = entry * 10 + (second - '0');
        }
    }

    screen::RestoreTextState(savedState);
    screen::RestoreScreen(savedScreen);
    return static_cast<std::int16_t>(entry);
}

league::TeamNumber ChangeDeduction() {
    league::TeamNumber team = 0;
    teamchooser::ChooseTeam(25, 10, team, 0, "pointdeduc");
    if (team == 0) return 0;
    const std::int16_t deduction = AskDeduction(team);
    if (deduction == KeepDeduction) return 0;
    league::SetDeduction(team, deduction);
    return team;
}

void DeductionsScreen() {
    screen::ClearArea(0, 0, 0, 0);
    buttons::ButtonBar bar;
    buttons::InitButtonBar(bar);
    buttons::AddButton("alter", 40, 10, -1, 5, "Change Number~of Points~Deducted", -1, -1, bar);
    buttons::AddButton("mainmenu", 42, 29, -1, 4, "Return to~Main Menu", -1, 3, bar);
    buttons::AddHelpButton(bar);
    buttons::AddKey(keys::Char('c'), "alter", bar);
    buttons::SetKeyBar({{"C", "change"}}, bar);
    std::string choice;
    buttons::EarlierInput earlier = buttons::EarlierInput::Skip;
    do {
        DrawDeductionsList(ListLeft, ListTop);
        choice = buttons::WaitForClick(bar, earlier);
        earlier = buttons::EarlierInput::Skip;
        if (choice == "ALTER") {
            // A new deduction shows before the disk has it: the list drawn, its record
            // written and the screen shown, then what came before that dropped, then the
            // flush, so that a click made while the disk flushes is taken on this screen.
            if (const league::TeamNumber team = ChangeDeduction(); team != 0) {
                DrawDeductionsList(ListLeft, ListTop);
                changejournal::NoteDeductionShown(team);
                earlier = changejournal::FlushShown();
            }
        } else if (choice == "HELP") {
            help::ShowHelp("pointdeduc");
        }
    } while (choice != "MAINMENU");
    buttons::FreeButtonBar(bar);
    // Deductions move teams in the standings; the table is put in order once, on the way out.
    standings::SortTable();
    screen::ClearArea(0, 0, 0, 0);
}

}  // namespace deductions
