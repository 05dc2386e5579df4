#include "shell/main_menu.h"

#include <string>

#include "help/help.h"
#include "shell/menus.h"
#include "ui/button_bar.h"
#include "ui/keys.h"

namespace shell {

void MainMenuBar() {
    std::string choice;
    do {
        buttons::ButtonBar bar;
        buttons::InitButtonBar(bar);
        buttons::AddButton("fixturmenu", 2, 1, -1, -1, "Fixtures", -1, -1, bar);
        buttons::AddButton("leaguemenu", 13, 1, -1, -1, "League", -1, -1, bar);
        buttons::AddButton("helpmenu", 22, 1, -1, -1, "Help", -1, -1, bar);
        buttons::AddButton("exitprog", 67, 10, -1, 6, "Exit~Pitchkeeper", -1, -1, bar);
        buttons::AddHelpButton(bar);
        // Keys: F10 opens the first menu, Alt with a menu's first letter (or Escape, then the
        // letter) that menu; F1 presses HELP. Escape alone presses nothing: Exit stays a
        // deliberate choice.
        buttons::AddKey(keys::Scan(keycode::F10), "fixturmenu", bar);
        buttons::AddAltKey('F', "fixturmenu", bar);
        buttons::AddAltKey('L', "leaguemenu", bar);
        buttons::AddAltKey('H', "helpmenu", bar);
        buttons::SetKeyBar({{"F10", "menu"}, {"Alt-F/L/H", "a menu"}, {"Enter", "press"}}, bar);
        choice = buttons::WaitForClick(bar);
        buttons::FreeButtonBar(bar);
        if (choice == "FIXTURMENU") {
            FixturesMenu();
        } else if (choice == "LEAGUEMENU") {
            LeagueMenu();
        } else if (choice == "HELPMENU") {
            HelpMenu();
        } else if (choice == "HELP") {
            help::ShowHelp("mainscreen");
        }
    } while (choice != "EXITPROG");
}

}  // namespace shell
