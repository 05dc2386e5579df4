#include "shell/main_menu.h"

#include <string>

#include "help/help.h"
#include "shell/menus.h"
#include "ui/button_bar.h"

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
