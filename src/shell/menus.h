#pragma once

namespace shell {

// The menus of the title line, first to last.
enum class TitleMenu : int { Fixtures, League, Help };

// Opens `first`; Left and Right in an open menu open its neighbour (wrapping round), until an
// item is chosen (and its action run) or the menu is closed.
void TitleMenus(TitleMenu first);
void FixturesMenu();
void LeagueMenu();
void HelpMenu();
void AboutBox();

}  // namespace shell
