// A whole session by the keys alone, headless and without a mouse (--keyboard): results of a
// date entered and the run ended early, one result corrected, points deducted, the table
// printed, help read and paged, a change of league and Exit; then the files on disk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "league/league_data.h"
#include "platform/headless.h"
#include "platform/key_codes.h"
#include "shell/startup.h"
#include "support/league_check.h"
#include "support/program.h"
#include "support/temp_dir.h"

using namespace testsupport;

namespace {

// Typed keys, each arriving at a wait of its own.
void Type(const std::string& keys) {
    headless::QueueKeys(keys);
}
// A function, cursor or Alt key: the zero byte and its scan code arrive together.
void Press(std::uint8_t scan) {
    headless::QueueKeysTogether(std::string{'\0', static_cast<char>(scan)});
}
void Alt(char letter) {
    Press(keycode::AltScan(static_cast<std::uint8_t>(letter)));
}

std::string FileText(const std::string& name) {
    const std::vector<std::uint8_t> bytes = ReadBytes(name);
    return {bytes.begin(), bytes.end()};
}

class KeyboardSession : public ::testing::Test {
  protected:
    void SetUp() override {
        FreshProcess();
        CopySample();
        headless::SetMouseMissing("Terminal type \"vt100\" has no mouse.");
    }
    TempDir dir;
};

TEST_F(KeyboardSession, EveryStepByKeysAloneReachesTheFiles) {
    Type("\r");  // the About box
    // Fixtures, "View fixtures for a date": a menu opened by a key has item 1 highlighted.
    Alt('f');
    Press(keycode::Down);
    Type("\r");
    // Enter Results for Saturday 19 December: 2-1, postponed, then Ctrl-X ends the run.
    Type("e");
    Type("21");
    Type("p");
    Type("\x18");
    Type("\x1b");  // back to the main menu
    // Fixtures, "Correct individual results" (the last item): home Ashbury Town (team 1),
    // away chosen by its first letter; 4, Backspace, then 3-0.
    Press(keycode::F10);
    Press(keycode::End);
    Type("\r");
    Type("a");
    Type("b");
    Type("\r");
    Type("r");
    Type("4\b30");
    Type("\x1b");
    // League, "Deduct league points": Kingsmead loses 4 points.
    Alt('l');
    Type("d");
    Type("\r");
    Type("c");
    Type("k");
    Type("\r");
    Type("4\r");
    Type("\x1b");
    // League, "View league table": Enter chooses the first item, highlighted as it opens.
    Alt('l');
    Type("\r");
    Type("p");
    Type("\x1b");
    // The main screen's help: a page down, a wheel notch, Escape.
    Press(keycode::F1);
    Press(keycode::PageDown);
    Press(keycode::WheelDown);
    Type("\x1b");
    // Escape, then l: the League menu; End: its last item, the change of league.
    Type("\x1b");
    Type("l");
    Press(keycode::End);
    Type("\r");
    Type("\r");  // Northern Counties League, highlighted as the menu opens
    // Exit: the last button in reading order.
    Press(keycode::BackTab);
    Type("\r");

    ASSERT_EQ(shell::Run(true), 0);
    EXPECT_EQ(headless::PendingEvents(), 0);
    EXPECT_EQ(headless::NormalScreenText(), "");

    // Settings.REC names the league changed to.
    const std::string settings = FileText("Settings.REC");
    EXPECT_EQ(settings.substr(5), "\x03NCL");
    // The printed table shows Kingsmead with its deduction mark.
    const std::string printed = FileText("LPT1");
    EXPECT_NE(printed.find(" *\xB3Kingsmead"), std::string::npos) << printed;

    // Kingsmead (team 10) has 4 points deducted: the last word of its 54-byte record.
    const std::string table = FileText("LeagTabl.PRM");
    ASSERT_EQ(table.size(), 20u * 54u);
    EXPECT_EQ(table.substr(10 * 54 - 2, 2), std::string("\x04\x00", 2));
    // The league left was saved whole at the change, its table agreeing with its scores.
    EXPECT_EQ(LeagueProblems("PRM"), std::vector<std::string>{});
    EXPECT_EQ(league::Cell(1, 2).homeGoals, 3);  // entered 2-1, corrected to 3-0
    EXPECT_EQ(league::Cell(1, 2).awayGoals, 0);
    EXPECT_EQ(league::Cell(4, 19).homeGoals, league::Postponed);
    EXPECT_EQ(league::Cell(6, 17).homeGoals, league::NotPlayed);  // Ctrl-X left the rest
    EXPECT_EQ(league::Cell(8, 15).homeGoals, league::NotPlayed);
    EXPECT_EQ(LeagueProblems("NCL"), std::vector<std::string>{});
}

}  // namespace

namespace {

// A help file of its own: a main section of 60 numbered lines, so the viewer's top line tells
// where the keys took it.
void WriteHelpFile() {
    std::string text = "..MAINSCREEN\r\n";
    for (int line = 1; line <= 60; ++line) text += "Help line " + std::to_string(line) + "\r\n";
    for (const char* name : {"FIXSFRTEAM", "SURERESET", "FIXSFRDATE"})
        text += std::string("..") + name + "\r\nThe " + name + " section.\r\n";
    WriteText("LeagHelp.TXT", text + "..END\r\n");
}

// The keys where a keyboard user expects them: the help viewer's line and end keys and q, F1
// in an open menu, V and N on a screen that steps, the reset's keys starting on "No", and a
// paste right after E taken by the run's first box.
TEST_F(KeyboardSession, TheKeysWhereAKeyboardUserExpectsThem) {
    WriteHelpFile();
    Type("\r");  // the About box
    // Help: End to the last page (line 31 on top), Up a line, Home, then two lines down.
    Press(keycode::F1);
    Press(keycode::End);
    Press(keycode::Up);
    Press(keycode::Home);
    Press(keycode::Down);
    Press(keycode::Down);
    ASSERT_THROW(shell::Run(true), headless::ScriptExhausted);
    EXPECT_EQ(RowText(5).substr(5, 12), "Help line 3 ");

    FreshProcess();
    headless::SetMouseMissing("Terminal type \"vt100\" has no mouse.");
    Type("\r");
    Press(keycode::F1);
    Type("q");  // q leaves the help as Escape does
    // F1 in the open Fixtures menu: the main screen's help over it; q, and the menu is back
    // on its first item, so Enter opens a team's fixtures.
    Press(keycode::F10);
    Press(keycode::F1);
    Type("q");
    Type("\r");
    Type("n");  // N: the next team, twice; V: back one
    Type("n");
    Type("v");
    Type("\x1b");
    // The reset's question: Tab from "No" reaches HELP, not "Yes"; Enter then presses "No".
    Alt('l');
    Type("r");
    Type("\r");
    Type("\t");
    Type("\r");
    Type("q");
    Press(keycode::BackTab);  // back on "No"
    Type("\r");
    // The fixtures for a date: E and the scores pasted at once, then Ctrl-X.
    Alt('f');
    Press(keycode::Down);
    Type("\r");
    headless::QueueKeysTogether("e2110\x18");
    Type("\x1b");
    Press(keycode::BackTab);  // Exit
    Type("\r");
    ASSERT_EQ(shell::Run(true), 0);
    EXPECT_EQ(headless::PendingEvents(), 0);
    EXPECT_EQ(league::Current().currentTeam, 2);
    // Not reset: the sample's results stand, not only the two entered here.
    EXPECT_EQ(LeagueProblems("PRM"), std::vector<std::string>{});
    int played = 0;
    for (int home = 1; home <= 20; ++home)
        for (int away = 1; away <= 20; ++away) played += league::Cell(home, away).homeGoals >= 0;
    EXPECT_GT(played, 2);
    // The pasted keys went to the run's boxes in turn: 2-1, then 1-0.
    EXPECT_EQ(league::Cell(1, 2).homeGoals, 2);
    EXPECT_EQ(league::Cell(1, 2).awayGoals, 1);
    EXPECT_EQ(league::Cell(4, 19).homeGoals, 1);
    EXPECT_EQ(league::Cell(4, 19).awayGoals, 0);
    EXPECT_EQ(league::Cell(6, 17).homeGoals, league::NotPlayed);
}

}  // namespace
