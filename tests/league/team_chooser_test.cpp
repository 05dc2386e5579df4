// The team chooser: the menu at the caller's cell, the excluded team left out, the team
// clicked is the team chosen, and a cancelled menu keeps the team as it was.
#include "league/team_chooser.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless.h"
#include "platform/video.h"
#include "support/league_builder.h"
#include "support/program.h"
#include "ui/mouse.h"
#include "ui/screen.h"

using namespace testsupport;

namespace {

class TeamChooser : public ::testing::Test {
  protected:
    void SetUp() override {
        FreshProcess();
        mouse::MousePresent();
        mouse::SetMouseRows(50);
    }
    void Build(std::initializer_list<const char*> names) {
        BuildLeague(static_cast<int>(names.size()));
        int team = 1;
        for (const char* name : names) league::Team(team++).name.Assign(name);
        screen::ResetScreen();
    }
};

// With the menu at column 25, row 10, item k sits on row 12 + k, its text from column 27.
constexpr int MenuColumn = 25, MenuRow = 10;
int ItemRow(int k) {
    return MenuRow + 2 + k;
}

TEST_F(TeamChooser, EachItemChoosesItsOwnTeamEvenWhenNamesCannotBeToldApartByTheirStart) {
    // The two long names agree in every character that fits an identifier; the third has
    // no name at all.
    Build({"Wolverhampton A", "Wolverhampton B", "", "Team 4"});
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        league::TeamNumber team = 0;
        headless::QueueClick(30, ItemRow(k));
        teamchooser::ChooseTeam(MenuColumn, MenuRow, team, 0, "pointdeduc");
        EXPECT_EQ(team, k);
    }
}

TEST_F(TeamChooser, ListsTheTeamsInTeamNumberOrderUnderItsTitle) {
    Build({"Wolverhampton A", "", "Hull"});
    league::Current().tableOrder = {0, 3, 1, 2};  // the standings play no part
    league::TeamNumber team = 0;
    EXPECT_THROW(teamchooser::ChooseTeam(MenuColumn, MenuRow, team, 0, "pointdeduc"),
                 headless::ScriptExhausted);
    EXPECT_EQ(RowText(11).substr(26, 15), "  Choose Team  ");
    EXPECT_EQ(RowText(13).substr(25, 17), "\xB3Wolverhampton A\xB3");
    // An empty name is an item with a blank caption, not a separator.
    EXPECT_EQ(RowText(14).substr(25, 17), "\xB3" + std::string(15, ' ') + "\xB3");
    EXPECT_EQ(RowText(15).substr(25, 17), "\xB3Hull           \xB3");
    EXPECT_EQ(video::CharAt(26, 16), 0xC0);  // the bottom border follows
}

TEST_F(TeamChooser, TheExcludedTeamIsLeftOutAndTheOthersKeepTheirNumbers) {
    Build({"Alpha", "Bravo", "Charlie"});
    league::TeamNumber team = 0;
    headless::QueueClick(30, ItemRow(2));  // the second item is now Charlie
    teamchooser::ChooseTeam(MenuColumn, MenuRow, team, 2, "pointdeduc");
    EXPECT_EQ(team, 3);

    Build({"Alpha", "Bravo"});
    EXPECT_THROW(teamchooser::ChooseTeam(MenuColumn, MenuRow, team, 1, "pointdeduc"),
                 headless::ScriptExhausted);
    EXPECT_EQ(RowText(13).substr(26, 5), "Bravo");
    EXPECT_EQ(video::CharAt(26, 14), 0xC0);  // only one item
}

TEST_F(TeamChooser, ACancelledMenuLeavesTheTeamAndTheScreenAsTheyWere) {
    Build({"Alpha", "Bravo", "Charlie"});
    const video::Memory before = video::Screen();
    league::TeamNumber team = 2;
    headless::QueueClick(MenuColumn + 2, MenuRow);  // the close mark
    teamchooser::ChooseTeam(MenuColumn, MenuRow, team, 0, "pointdeduc");
    EXPECT_EQ(team, 2);
    EXPECT_EQ(video::Screen(), before);
}

}  // namespace
