#include "league/league_table_screen.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "help/help.h"
#include "league/change_journal.h"
#include "league/league_data.h"
#include "league/settings.h"
#include "league/standings.h"
#include "league/team_texts.h"
#include "platform/video.h"
#include "print/reports.h"
#include "ui/button_bar.h"
#include "ui/colours.h"
#include "ui/glyphs.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/text.h"

namespace leaguetable {

namespace {

// Colours of the marks; above 15 the text blinks.
using colour::Black;
using colour::LightGrey;
using colour::White;
constexpr int DeductedColour = 141;   // blinking light magenta
constexpr int ChampionsColour = 143;  // blinking white
constexpr int RelegatedColour = 12;   // light red
constexpr int PromotedColour = 10;    // light green

// Code page 437 line characters.
using glyph::Horizontal;
using glyph::Vertical;

// The widths of the table's seven columns, between the vertical lines.
const std::vector<int> ColumnWidths = {2, 15, 2, 14, 14, 14, 7};

// A ruled line of the box: each column filled with `fill`, joined by `join`, with its two ends.
std::string RuledLine(char left, char fill, char join, char right) {
    std::string line(1, left);
    for (std::size_t i = 0; i < ColumnWidths.size(); ++i) {
        if (i > 0) line += join;
        line += text::RepeatChar(fill, ColumnWidths[i]);
    }
    return line + right;
}

// A line of the box's heading: one text for each column.
std::string HeadingLine(const std::vector<std::string>& cells) {
    std::string line(1, Vertical);
    for (const std::string& cell : cells) line += cell + Vertical;
    return line;
}

std::vector<std::string> Heading() {
    return {
        RuledLine('\xDA', Horizontal, '\xC2', '\xBF'),
        HeadingLine({"  ", "               ", "  ", "  Home Record ", "  Away Record ",
                     "    Overall   ", "       "}),
        HeadingLine({"Ps", "     Team      ", " P", " W  D  L  F  A", " W  D  L  F  A",
                     " W  D  L  F  A", " Gd Pts"}),
        RuledLine('\xC3', Horizontal, '\xC5', '\xB4'),
    };
}

std::string BlockText(const league::ResultBlock& b) {
    return text::IntToText(b.won, 2) + " " + text::IntToText(b.drawn, 2) + " " +
           text::IntToText(b.lost, 2) + " " + text::IntToText(b.goalsFor, 2) + " " +
           text::IntToText(b.goalsAgainst, 2);
}

// The sign in a column of its own, then the size of the difference.
std::string GoalDifferenceText(std::int16_t difference) {
    const char sign = difference > 0 ? '+' : (difference < 0 ? '-' : ' ');
    return sign + text::IntToText(std::labs(difference), 2);
}

void WriteMark(const char* mark, int colour) {
    video::TextColor(colour);
    video::Write(mark);
    video::TextColor(LightGrey);
}

void DrawTeamRow(int position, bool stripes) {
    const league::TeamNumber number = league::TeamAt(position);
    const league::TeamRecord& team = league::Team(number);
    video::Write(std::string(1, Vertical));
    const bool striped = stripes && !text::IsEven(position);
    video::TextBackground(striped ? settings::Current().stripeColour : Black);
    const int stripeRow = video::CursorRow();
    const int stripeFrom = video::CursorColumn();
    RowMark(position);
    video::Write(Vertical + teamtext::PaddedTeamName(number) + Vertical +
                 text::IntToText(team.played, 2) + Vertical);
    for (const league::ResultBlock* block : {&team.home, &team.away, &team.overall}) {
        video::Write(BlockText(*block) + Vertical);
    }
    video::Write(GoalDifferenceText(team.goalDifference) + " " + text::IntToText(team.points, 3));
    // Without colours a stripe is underlined.
    if (striped)
        for (int c = stripeFrom; c < video::CursorColumn(); ++c)
            video::SetRole(c, stripeRow, video::Role::Stripe);
    video::TextBackground(Black);
    video::Write(std::string(1, Vertical));
    video::WriteLn();
}

// A stored Boolean byte counts as true unless it is 0; turned over it becomes 0 or 1.
void TurnOver(std::uint8_t& flag) {
    flag = flag != 0 ? 0 : 1;
}

// The four stripe colours, in the order of the "»" button: blue, red, magenta, brown.
constexpr std::array<std::uint8_t, 4> StripeColours = {1, 4, 5, 6};

// "»" gives the first of the four above the colour, round to blue; "«" the last below it,
// round to brown. Within the four that is their cycle; a stored colour outside them lands in
// it at the first click (a plain step back from 0 would give 255: light grey on light grey).
std::uint8_t NextStripeColour(std::uint8_t colour) {
    for (const std::uint8_t c : StripeColours)
        if (c > colour) return c;
    return StripeColours.front();
}

std::uint8_t PreviousStripeColour(std::uint8_t colour) {
    for (auto c = StripeColours.rbegin(); c != StripeColours.rend(); ++c)
        if (*c < colour) return *c;
    return StripeColours.back();
}

// Run after every click: the four tests that once folded the buttons' steps back into the
// cycle, with "7 becomes 1" widened to every colour whose stripe shows light grey, the colour
// of the text, so that no click leaves rows that cannot be read. Other stored colours stay.
std::uint8_t KeptInCycle(std::uint8_t colour) {
    if (colour == 2) colour = 4;
    if ((colour & 0x07) == LightGrey) colour = 1;
    if (colour == 0) colour = 6;
    if (colour == 3) colour = 1;
    return colour;
}

void AddScreenButtons(buttons::ButtonBar& bar) {
    buttons::AddButton("stripes", 10, 40, -1, -1, "Alternate~Teams on~Stripes", -1, -1, bar);
    buttons::AddButton("division", 33, 40, -1, -1, "Show~Promotion &~Relegation~Positions", -1, -1,
                       bar);
    buttons::AddButton("mainmenu", 65, 41, -1, 6, "Return to~Main Menu", -1, 3, bar);
    buttons::AddButton("prevcol", 10, 46, -1, 3, "\xAE", -1, -1, bar);  // a left guillemet
    buttons::AddButton("nextcol", 18, 46, -1, 3, "\xAF", -1, -1, bar);  // a right guillemet
    buttons::AddButton("printleag", 32, 45, -1, 4, "Print~League Table", 4, 7, bar);
    buttons::AddButton("showkey", 55, 42, -1, 4, "Show~Key", 7, 4, bar);
    buttons::AddHelpButton(bar);
    // The screen's keys; the colour arrows take "<" and ">", and the same keys unshifted.
    buttons::AddKey(keys::Char('a'), "stripes", bar);
    buttons::AddKey(keys::Char('r'), "division", bar);
    buttons::AddKey(keys::Char('<'), "prevcol", bar);
    buttons::AddKey(keys::Char(','), "prevcol", bar);
    buttons::AddKey(keys::Char('>'), "nextcol", bar);
    buttons::AddKey(keys::Char('.'), "nextcol", bar);
    buttons::AddKey(keys::Char('p'), "printleag", bar);
    buttons::AddKey(keys::Char('k'), "showkey", bar);
    buttons::SetKeyBar(
        {{"A", "stripes"}, {"R", "lines"}, {"< >", "colour"}, {"K", "key"}, {"P", "print"}}, bar);
}

// The caption of the colour sample and the small frame it sits in, between the arrows.
void DrawSampleFrame() {
    video::GotoXY(9, 45);
    video::Write("Stripe Colour");
    video::GotoXY(13, 46);
    video::Write("\xC9\xCD\xCD\xCD\xBB");
    video::GotoXY(13, 47);
    video::Write("\xBA   \xBA");
    video::GotoXY(13, 48);
    video::Write("\xC8\xCD\xCD\xCD\xBC");
}

void WriteTick(int column, int row, std::uint8_t on) {
    video::GotoXY(column, row);
    video::Write(on != 0 ? "[\xFB]" : "[ ]");
}

void DrawScreen(const screen::TextState& standard) {
    const settings::Settings& s = settings::Current();
    video::GotoXY(14, 47);
    video::TextBackground(s.stripeColour);
    video::Write("   ");
    screen::RestoreTextState(standard);
    // Without colours the sample says its colour under it.
    if (video::Colourless()) {
        video::GotoXY(9, 49);
        video::Write(text::CentreText(colour::BackgroundNames[s.stripeColour & 7], 13));
    }
    WriteTick(23, 41, s.stripesOn);
    WriteTick(47, 41, s.showDivisionLines);
    DrawLeagueTable(3, 7, s.showDivisionLines != 0, s.stripesOn != 0);
    if (s.showDivisionLines == 0) {
        // An earlier drawing with the lines on may have left up to four rows below this
        // shorter table: its boundary lines and its bottom line.
        for (int i = 0; i < 4; ++i) {
            video::ClrEol();
            video::WriteLn();
        }
    }
}

void Act(const std::string& choice) {
    settings::Settings& s = settings::Current();
    if (choice == "DIVISION") {
        TurnOver(s.showDivisionLines);
    } else if (choice == "STRIPES") {
        TurnOver(s.stripesOn);
    } else if (choice == "NEXTCOL") {
        s.stripeColour = NextStripeColour(s.stripeColour);
    } else if (choice == "PREVCOL") {
        s.stripeColour = PreviousStripeColour(s.stripeColour);
    } else if (choice == "PRINTLEAG") {
        reports::PrintLeagueTable(s.showDivisionLines != 0);
    } else if (choice == "HELP") {
        help::ShowHelp("viewleague");
    } else if (choice == "SHOWKEY") {
        ShowSymbolKey();
    }
    s.stripeColour = KeptInCycle(s.stripeColour);
}

}  // namespace

void LeagueTableScreen() {
    screen::ClearArea(0, 0, 0, 0);
    const screen::TextState standard = screen::SaveTextState();
    buttons::ButtonBar bar;
    buttons::InitButtonBar(bar);
    AddScreenButtons(bar);
    DrawSampleFrame();
    std::string choice;
    buttons::EarlierInput earlier = buttons::EarlierInput::Skip;
    do {
        DrawScreen(standard);
        choice = buttons::WaitForClick(bar, earlier);
        Act(choice);
        if (choice == "MAINMENU") {
            changejournal::NoteSettings();
            break;
        }
        // A changed choice shows before the disk has it: drawn, its record written and the
        // screen shown, then what came before that dropped, then the flush, so that a click
        // made while the disk flushes is taken on the screen it was made on.
        DrawScreen(standard);
        changejournal::NoteSettingsShown();
        earlier = changejournal::FlushShown();
    } while (true);
    buttons::FreeButtonBar(bar);
    screen::RestoreTextState(standard);
}

void DrawLeagueTable(int column, int row, bool divisionLines, bool stripes) {
    const screen::TextState saved = screen::SaveTextState();
    video::Window(column, row, video::Columns, video::Rows);
    video::TextBackground(Black);
    video::TextColor(LightGrey);
    for (const std::string& line : Heading()) {
        video::Write(line);
        video::WriteLn();
    }
    const int count = league::Current().params.teamCount;
    for (int p = 1; p <= count; ++p) {
        DrawTeamRow(p, stripes);
        if (divisionLines && BoundaryAfter(p)) {
            video::Write(RuledLine(Vertical, '-', Vertical, Vertical));
            video::WriteLn();
        }
    }
    video::Write(RuledLine('\xC0', Horizontal, '\xC1', '\xD9'));
    video::WriteLn();
    screen::RestoreTextState(saved);
}

bool BoundaryAfter(int position) {
    const league::LeagueParameters& p = league::Current().params;
    const int safe = p.teamCount - p.relegationPlaces;
    return position == safe || position == safe - p.relegationZoneExtra ||
           position == p.promotionPlaces || position == p.promotionPlaces + p.promotionZoneExtra;
}

Mark MarkAt(int position) {
    if (league::Team(league::TeamAt(position)).pointsDeducted != 0) return Mark::Deducted;
    return FateAt(position);
}

Mark FateAt(int position) {
    const league::LeagueParameters& p = league::Current().params;
    if (position == 1 && standings::ChampionsDecided()) return Mark::Champions;
    if (position > p.teamCount - p.relegationPlaces && standings::RelegationDecided(position))
        return Mark::Relegated;
    if (position <= p.promotionPlaces && standings::PromotionDecided(position))
        return Mark::Promoted;
    return Mark::Position;
}

void RowMark(int position) {
    switch (MarkAt(position)) {
        case Mark::Deducted:
            WriteMark(" *", DeductedColour);
            return;
        case Mark::Champions:
            WriteMark("Ch", ChampionsColour);
            return;
        case Mark::Relegated:
            WriteMark(" R", RelegatedColour);
            return;
        case Mark::Promoted:
            WriteMark(" P", PromotedColour);
            return;
        case Mark::Position:
            break;
    }
    WriteMark(text::IntToText(position, 2).c_str(), LightGrey);
}

void ShowSymbolKey() {
    screen::SavedScreen shot = screen::SaveScreen();
    const screen::TextState saved = screen::SaveTextState();
    video::TextColor(LightGrey);
    video::TextBackground(Black);
    screen::DrawFramedBox(40, 35, 23, 14);
    video::TextColor(White);
    video::Write(text::CentreText("Key to symbols", 23));
    // The title fills the box's width, so the rows are placed explicitly: a blank row under
    // the title, then one row for each mark.
    struct Entry {
        const char* symbol;
        int colour;
        const char* meaning;
    };
    static constexpr Entry entries[] = {{" Ch  ", ChampionsColour, "- Champions"},
                                        {"  P  ", PromotedColour, "- Promoted"},
                                        {"  R  ", RelegatedColour, "- Relegated"},
                                        {"  * ", DeductedColour, " - Points deducted"}};
    int row = 3;
    for (const Entry& e : entries) {
        video::GotoXY(1, row++);
        WriteMark(e.symbol, e.colour);
        video::Write(e.meaning);
    }
    // Goal difference and goals scored show in the table's own columns; the matches between
    // level teams do not, so a head-to-head league names its rule in the two rows left.
    if (league::Current().params.tieBreak == league::TieBreak::HeadToHead) {
        video::GotoXY(1, row);
        video::Write(" Level on points:");
        video::GotoXY(1, row + 1);
        video::Write("  head-to-head first");
    }

    buttons::ButtonBar bar;
    buttons::InitButtonBar(bar);
    buttons::AddButton("continue", 48, 44, -1, 3, "Hide Key", -1, -1, bar);
    buttons::WaitForClick(bar);
    buttons::FreeButtonBar(bar);
    screen::RestoreTextState(saved);
    screen::RestoreScreen(shot);
}

}  // namespace leaguetable
