/*
 * Runs the drop-down menus of the title line and the About box. TitleMenus opens one menu after
 * another while the answer is a sideways move, then hands the final choice to ActOn, which starts
 * the matching screen. Each menu is a table of items paired with an ActOn function, and the two
 * are tied together only by the identifier strings. The tables hold these in small letters, but
 * the choices are compared in capitals.
 */
#include "shell/menus.h"

#include <string>

#include "help/help.h"
#include "league/deductions_screen.h"
#include "league/league_data.h"
#include "league/league_info.h"
#include "league/league_table_screen.h"
#include "league/season_reset.h"
#include "matches/correct_results_screen.h"
#include "matches/date_fixtures_screen.h"
#include "matches/fixture_pages_screen.h"
#include "matches/team_fixtures_screen.h"
#include "platform/video.h"
#include "ui/button_bar.h"
#include "ui/popup_menu.h"
#include "ui/screen.h"
#include "ui/text.h"

namespace shell {
namespace {

struct Item {
    const char* identifier;  // "" for a separator
    const char* caption;
};

// N is deduced from the table, so a table can grow without a count to keep in step.
template <std::size_t N>
std::string RunMenu(int column, const char* title, const Item (&items)[N]) {
    popup::PopupMenu menu;
    popup::InitPopupMenu(column, 1, title, menu);
    // TitleMenus depends on the MoveLeft and MoveRight answers to reach the neighbouring menu.
    popup::AllowSideKeys(menu);
    for (const Item& item : items) popup::AddMenuItem(item.identifier, item.caption, menu);
    std::string choice = help::RunMenu(menu, "mainscreen");
    // The menu is freed before the choice is returned, so it no longer exists when the chosen
    // screen starts.
    popup::FreePopupMenu(menu);
    return choice;
}

// A new item needs a branch in ActOnFixtures with its identifier in capitals: "teamfixtrs" here is
// "TEAMFIXTRS" there. Without one, choosing the item closes the menu and does nothing.
constexpr Item FixturesItems[] = {
    {"teamfixtrs", "View a team's fixtures"},
    {"datefixtrs", "View fixtures for a date"},
    {"ppndfixtrs", "View postponed fixtures"},
    {"unpfixtrs", "View matches with no score entered"},
    {"", ""},
    {"changeres", "Correct individual results"},
};

constexpr Item LeagueItems[] = {
    {"leagtable", "View league table"},
    {"", ""},
    {"pointdeduc", "Deduct league points"},
    {"leagreset", "Reset league & scores"},
    {"", ""},
    {"changeleag", "Change to a different league"},
};

constexpr Item HelpItems[] = {
    {"help", "Pitchkeeper Help"},
    {"whatsnew", "What's new in this version"},
    {"aboutprog", "About Pitchkeeper"},
};

std::string ChooseFrom(TitleMenu menu) {
    switch (menu) {
        case TitleMenu::Fixtures:
            return RunMenu(1, "Fixtures", FixturesItems);
        case TitleMenu::League:
            return RunMenu(5, "League", LeagueItems);
        case TitleMenu::Help:
            return RunMenu(15, "Help", HelpItems);
    }
    // Reached only for a value outside the enumeration. No ActOn branch knows this word, so
    // TitleMenus would simply return.
    return "CANCEL";
}

// Each item runs its screen, which returns here; a cancelled menu returns at once.
void ActOnFixtures(const std::string& choice) {
    if (choice == "TEAMFIXTRS") {
        teamfixtures::TeamFixturesScreen();
    } else if (choice == "DATEFIXTRS") {
        datefixtures::FixturesForDateScreen();
    } else if (choice == "PPNDFIXTRS") {
        // Postponed and unplayed matches share one screen and differ only in the state asked for.
        fixturepages::ShowFixturesByState(league::Postponed);
    } else if (choice == "UNPFIXTRS") {
        fixturepages::ShowFixturesByState(league::NotPlayed);
    } else if (choice == "CHANGERES") {
        correctresults::CorrectResultsScreen();
    }
}

void ActOnLeague(const std::string& choice) {
    if (choice == "LEAGTABLE") {
        leaguetable::LeagueTableScreen();
    } else if (choice == "POINTDEDUC") {
        deductions::DeductionsScreen();
    } else if (choice == "LEAGRESET") {
        seasonreset::ResetSeason();
    } else if (choice == "CHANGELEAG") {
        leagueinfo::ChangeLeagueMenu();
    }
}

void ActOnHelp(const std::string& choice) {
    if (choice == "HELP") {
        help::ShowHelp("mainscreen");
    } else if (choice == "WHATSNEW") {
        help::ShowHelp("whatsnew");
    } else if (choice == "ABOUTPROG") {
        AboutBox();
    }
}

void ActOn(TitleMenu menu, const std::string& choice) {
    switch (menu) {
        case TitleMenu::Fixtures:
            ActOnFixtures(choice);
            break;
        case TitleMenu::League:
            ActOnLeague(choice);
            break;
        case TitleMenu::Help:
            ActOnHelp(choice);
            break;
    }
}

// Relies on the TitleMenu values running from 0 without gaps, and Count must equal their number.
// Adding Count keeps the sum from going negative, since % would keep the minus sign: left of
// Fixtures is (0 - 1 + 3) % 3 = 2, Help, and right of Help is (2 + 1 + 3) % 3 = 0, Fixtures.
TitleMenu Beside(TitleMenu menu, int step) {
    constexpr int Count = 3;
    return static_cast<TitleMenu>((static_cast<int>(menu) + step + Count) % Count);
}

}  // namespace

void TitleMenus(TitleMenu first) {
    TitleMenu menu = first;
    for (;;) {
        const std::string choice = ChooseFrom(menu);
        if (choice == popup::MoveLeft) {
            menu = Beside(menu, -1);
        } else if (choice == popup::MoveRight) {
            menu = Beside(menu, 1);
        } else {
            // Any answer but a sideways move ends the loop, a cancelled menu included. Once an
            // item's screen closes, control goes back to the caller and the menu is not opened
            // again.
            ActOn(menu, choice);
            return;
        }
    }
}

void FixturesMenu() {
    TitleMenus(TitleMenu::Fixtures);
}

void LeagueMenu() {
    TitleMenus(TitleMenu::League);
}

void HelpMenu() {
    TitleMenus(TitleMenu::Help);
}

void AboutBox() {
    // Run shows this box at start-up and the Help menu shows it on request, so the caller's text
    // state is saved here and put back after the last line is written.
    const screen::TextState saved = screen::SaveTextState();
    video::TextColor(4);
    video::TextBackground(3);
    screen::DrawFramedBox(15, 13, 49, 25);
    // Each centred line fills the box's inside, so writing it already moves the cursor on to
    // the next row; the rows are set explicitly to keep the name on the box's first row, the
    // version on the second and nothing skipped in between.
    video::TextColor(15);
    // The width given to CentreText has to stay equal to the 49 passed to DrawFramedBox, or the
    // text no longer fills the row.
    video::Write(text::CentreText("Pitchkeeper", 49));
    video::TextColor(4);
    video::GotoXY(1, 2);
    video::TextColor(8);
    video::Write(text::CentreText("Version 1.2 (July 1995)", 49));
    video::TextColor(4);
    video::GotoXY(1, 3);
    // The invitation line, from the inside's left edge, half way down the box.
    screen::SkipLines(6);
    video::Write("Please send us your comments and questions.");
    screen::RestoreTextState(saved);

    buttons::ButtonBar bar;
    buttons::InitButtonBar(bar);
    buttons::AddButton("continue", 36, 32, -1, 3, "Continue", -1, -1, bar);
    // The answer is not looked at, as the bar has a single button.
    buttons::WaitForClick(bar);
    buttons::FreeButtonBar(bar);
    screen::ClearArea(0, 0, 0, 0);
}

}  // namespace shell
