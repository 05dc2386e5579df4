#include "league/team_chooser.h"

#include <string>

#include "help/help.h"
#include "ui/popup_menu.h"

namespace teamchooser {

namespace {

// Each item is named by its team's number, never by its name: two names may agree in every
// character that fits an identifier, and an empty name would make an empty identifier, which
// the menu takes for a separator.
const std::string ItemPrefix = "TEAM";

std::string ItemIdentifier(int team) {
    return "team" + std::to_string(team);
}

// The team an item's identifier names, or 0 when it names none (the close mark's "CANCEL").
int TeamOfItem(const std::string& identifier, int teamCount) {
    if (identifier.size() <= ItemPrefix.size() || identifier.size() > ItemPrefix.size() + 2 ||
        identifier.compare(0, ItemPrefix.size(), ItemPrefix) != 0)
        return 0;
    int team = 0;
    for (std::size_t i = ItemPrefix.size(); i < identifier.size(); ++i) {
        const char c = identifier[i];
        if (c < '0' || c > '9') return 0;
        team = team * 10 + (c - '0');
    }
    return team >= 1 && team <= teamCount ? team : 0;
}

}  // namespace

void ChooseTeam(int column, int row, league::TeamNumber& team, int excluded,
                const std::string& helpContext) {
    const int teamCount = league::Current().params.teamCount;
    popup::PopupMenu menu;
    popup::InitPopupMenu(column, row, "Choose Team", menu);
    for (int i = 1; i <= teamCount; ++i) {
        if (i == excluded) continue;
        popup::AddMenuItem(ItemIdentifier(i), league::Team(i).name.Text(), menu);
    }
    const std::string choice = help::RunMenu(menu, helpContext);
    popup::FreePopupMenu(menu);
    const int chosen = TeamOfItem(choice, teamCount);
    if (chosen != 0) team = static_cast<league::TeamNumber>(chosen);
}

}  // namespace teamchooser
