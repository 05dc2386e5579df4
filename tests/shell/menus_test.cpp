// The main menu bar, the three menus, the About box and the change of league, headless.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "league/league_data.h"
#include "platform/headless.h"
#include "platform/video.h"
#include "shell/startup.h"
#include "support/program.h"
#include "support/temp_dir.h"
#include "ui/mouse.h"

using namespace testsupport;

namespace {

class Menus : public ::testing::Test {
  protected:
    void SetUp() override {
        FreshProcess();
        CopySample();
    }
    void Continue() { headless::QueueClick(40, 33); }
    void Exit() { headless::QueueClick(70, 12); }
    int Run() { return shell::Run(); }
    TempDir dir;
};

// The main screen's work area holds nothing but the exit and help buttons.
bool WorkAreaIsBlankBesideTheButtons() {
    for (int row = 2; row <= 49; ++row) {
        for (int col = 1; col <= 80; ++col) {
            const bool exitButton = col >= 67 && col <= 79 && row >= 10 && row <= 15;
            const bool helpButton = col >= 74 && col <= 79 && row >= 3 && row <= 5;
            if (exitButton || helpButton) continue;
            if (video::CharAt(col, row) != ' ' || video::AttributeAt(col, row) != 0x17)
                return false;
        }
    }
    return true;
}

TEST_F(Menus, AboutBoxShowsNameAndVersionAndWaitsForContinue) {
    headless::QueueClick(10, 10);  // outside the box's button: ignored
    headless::QueueClick(20, 33);  // inside the box, outside the button: ignored
    // The script ends while the box still waits.
    RunUntilScriptEnds([] { shell::Run(); });
    const std::string name = RowText(14);
    EXPECT_EQ(name.substr(16, 49).find("Pitchkeeper"), 19u);
    EXPECT_EQ(video::AttributeAt(36, 14), 0x3F);  // white on cyan
    EXPECT_NE(RowText(15).find("Version 1.2 (July 1995)"), std::string::npos);
    EXPECT_EQ(video::AttributeAt(36, 15), 0x38);  // dark grey on cyan
    EXPECT_EQ(RowText(16).substr(16, 49), std::string(49, ' '));
    EXPECT_EQ(RowText(22).substr(16, 43), "Please send us your comments and questions.");
    EXPECT_EQ(video::CharAt(16, 13), 201);  // the frame's top-left corner
    EXPECT_EQ(video::CharAt(66, 37), 188);  // and its bottom-right one
    EXPECT_EQ(RowText(33).substr(35, 10), " Continue ");
    EXPECT_EQ(video::AttributeAt(36, 33), 0x20);  // black on green
}

TEST_F(Menus, AfterTheAboutBoxTheMainScreenShowsItsFiveButtons) {
    Continue();
    RunUntilScriptEnds([] { shell::Run(); });
    EXPECT_EQ(RowText(1).substr(1, 10), " Fixtures ");
    EXPECT_EQ(RowText(1).substr(12, 8), " League ");
    EXPECT_EQ(RowText(1).substr(21, 6), " Help ");
    EXPECT_EQ(RowText(12).substr(70, 4), "Exit");
    EXPECT_EQ(RowText(13).substr(67, 11), "Pitchkeeper");
    EXPECT_EQ(RowText(4).substr(73, 6), " HELP ");
    EXPECT_EQ(video::AttributeAt(75, 4), 0x4F);  // white on red
    EXPECT_EQ(video::AttributeAt(67, 10), 0x20);
    EXPECT_TRUE(WorkAreaIsBlankBesideTheButtons());
    // The title line: the league and its season, right-aligned, ending in column 79.
    const std::string title = "Wessex Premier League, Season 2026-27.";
    EXPECT_EQ(RowText(1).substr(79 - title.size(), title.size()), title);
}

struct MenuCase {
    const char* label;
    int buttonColumn;
    int closeColumn;
    int lastRow;      // the menu's bottom border
    int rightColumn;  // its right margin
    const char* firstItem;
};

void PrintTo(const MenuCase& c, std::ostream* os) {
    *os << c.label;
}

class EachMenu : public Menus, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(EachMenu, OpensAtTheTitleLineAndClosesWithItsMarkChangingNothing) {
    const MenuCase& m = GetParam();
    Continue();
    headless::QueueClick(m.buttonColumn, 1);
    RunUntilScriptEnds([] { shell::Run(); });
    EXPECT_EQ(video::CharAt(m.closeColumn, 1), 127);  // the close mark
    EXPECT_NE(RowText(4).find(m.firstItem), std::string::npos);
    EXPECT_EQ(video::AttributeAt(m.rightColumn, m.lastRow), 0x70);  // light grey margin
    EXPECT_EQ(video::AttributeAt(m.rightColumn + 1, m.lastRow), 0x17);

    FreshProcess();
    const auto before = DirectoryNames();
    Continue();
    headless::QueueClick(m.buttonColumn, 1);
    headless::QueueClick(m.closeColumn, 1);
    Exit();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(DirectoryNames(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, EachMenu,
                         ::testing::Values(MenuCase{"Fixtures", 5, 3, 10, 38,
                                                    "View a team's fixtures"},
                                           MenuCase{"League", 15, 7, 10, 36, "View league table"},
                                           MenuCase{"Help", 24, 17, 7, 44, "Pitchkeeper Help"}),
                         [](const auto& param) { return std::string(param.param.label); });

TEST_F(Menus, AboutFromTheHelpMenuShowsTheBoxAgainAndLeavesTheWorkAreaEmpty) {
    Continue();
    headless::QueueClick(24, 1);  // Help
    headless::QueueClick(20, 6);  // About Pitchkeeper
    RunUntilScriptEnds([] { shell::Run(); });
    EXPECT_NE(RowText(15).find("Version 1.2 (July 1995)"), std::string::npos);

    FreshProcess();
    Continue();
    headless::QueueClick(24, 1);
    headless::QueueClick(20, 6);
    Continue();
    RunUntilScriptEnds([] { shell::Run(); });
    EXPECT_TRUE(WorkAreaIsBlankBesideTheButtons());
    EXPECT_EQ(RowText(12).substr(70, 4), "Exit");
}

TEST_F(Menus, APressOnASeparatorKeepsTheMenuOpen) {
    Continue();
    headless::QueueClick(15, 1);  // League
    headless::QueueClick(10, 5);  // the separator under "View league table"
    RunUntilScriptEnds([] { shell::Run(); });
    EXPECT_EQ(video::CharAt(7, 1), 127);  // still open
}

void OpenChangeLeague() {
    headless::QueueClick(15, 1);  // League
    headless::QueueClick(10, 9);  // Change to a different league
}

TEST_F(Menus, ChangeLeagueOffersTheOtherLeaguesOnly) {
    std::filesystem::copy_file("LeagInfo.NCL", "LeagInfo.BAK");
    std::filesystem::create_directory("LeagInfo.OLD");  // not a league: left out
    Continue();
    OpenChangeLeague();
    RunUntilScriptEnds([] { shell::Run(); });
    EXPECT_NE(RowText(11).find("Change to a different league"), std::string::npos);
    EXPECT_NE(RowText(13).find("Northern Counties League"), std::string::npos);
    EXPECT_EQ(video::CharAt(27, 14), 196);  // the separator
    EXPECT_NE(RowText(15).find("CANCEL"), std::string::npos);
    EXPECT_EQ(video::CharAt(27, 17), ' ');  // nothing after the bottom border
    EXPECT_EQ(video::AttributeAt(27, 17), 0x17);
}

TEST_F(Menus, CancelChangesNothingAndWritesNoFile) {
    const auto info = ReadBytes("LeagInfo.PRM");
    Continue();
    OpenChangeLeague();
    headless::QueueClick(30, 15);  // CANCEL
    Exit();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(ReadBytes("LeagInfo.PRM"), info);
    EXPECT_EQ(league::Current().params.leagueCode, "PRM");
}

TEST_F(Menus, ChoosingALeagueSavesTheOldOneLoadsTheNewAndTheNextStartOpensIt) {
    std::filesystem::rename("LeagInfo.NCL", "leaginfo.ncl");  // any letter case will do
    Continue();
    OpenChangeLeague();
    headless::QueueClick(30, 13);  // Northern Counties League
    RunUntilScriptEnds([] { shell::Run(); });
    EXPECT_EQ(league::Current().params.leagueCode, "NCL");
    EXPECT_EQ(league::Current().params.teamCount, 12);
    const std::string title = "Northern Counties League, Season 2026-27.";
    EXPECT_EQ(RowText(1).substr(79 - title.size(), title.size()), title);
    EXPECT_EQ(RowText(1).substr(1, 10), " Fixtures ");  // the main menu is back

    FreshProcess();
    Continue();
    OpenChangeLeague();
    headless::QueueClick(30, 13);
    Exit();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(ReadBytes("Settings.REC")[6], 'N');
    EXPECT_FALSE(Exists("LeagInfo.NCL"));  // the same file was kept, not a second one made

    // The next start opens the new league, whose menu offers the first one again.
    FreshProcess();
    Continue();
    OpenChangeLeague();
    headless::QueueClick(30, 13);  // Wessex Premier League
    Exit();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(league::Current().params.leagueCode, "PRM");
    // Switching away wrote today's day and month into the league left behind.
    EXPECT_NE(ReadText("leaginfo.ncl").find("\r\n19 12\r\n"), std::string::npos);
}

}  // namespace
