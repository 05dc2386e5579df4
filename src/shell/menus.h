#pragma once

namespace shell {

void FixturesMenu();
void LeagueMenu();
void HelpMenu();
void AboutBox();

}  // namespace shell
