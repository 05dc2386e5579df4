// The whole program, headless: start-up order and its stops, and the shut-down.
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "league/league_data.h"
#include "platform/headless.h"
#include "platform/video.h"
#include "support/program.h"
#include "support/temp_dir.h"

using namespace testsupport;

namespace {

constexpr int ContinueColumn = 40, ContinueRow = 33;  // the About box's button
constexpr int ExitColumn = 70, ExitRow = 12;          // the main menu's exit button

std::map<std::string, std::vector<std::uint8_t>> Snapshot() {
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const auto& name : DirectoryNames()) files[name] = ReadBytes(name);
    return files;
}

class StartUp : public ::testing::Test {
  protected:
    void SetUp() override {
        FreshProcess();
        CopySample();
    }
    TempDir dir;
};

TEST_F(StartUp, WithoutAMouseTheProgramRefusesToStartAndTouchesNoFile) {
    std::filesystem::remove("Settings.REC");
    const auto before = Snapshot();
    headless::SetMousePresent(false);
    EXPECT_EQ(shell::Run(), 0);
    EXPECT_EQ(headless::NormalScreenText(), "Mouse driver not installed\n");
    EXPECT_GE(headless::BellCount(), 1);
    EXPECT_EQ(video::TextMode(), 3);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(StartUp, WithoutAMouseASecondLineSaysWhichTerminalWasNotUsable) {
    const char* const reasons[] = {
        "TERM is not set.",
        "Terminal type \"nosuchterm\" has no terminfo entry.",
        "Terminal type \"dumb\" has no mouse.",
    };
    for (const char* reason : reasons) {
        SCOPED_TRACE(reason);
        FreshProcess();
        headless::SetMouseMissing(reason);
        EXPECT_EQ(shell::Run(), 0);
        EXPECT_EQ(headless::NormalScreenText(),
                  std::string("Mouse driver not installed\n") + reason + "\n");
        EXPECT_EQ(headless::BellCount(), 1);
        EXPECT_EQ(headless::PausedMilliseconds(), 1000);
        EXPECT_EQ(video::TextMode(), 3);
    }
}

TEST_F(StartUp, QuittingAtOnceLeavesEveryFileAsItWas) {
    const auto before = Snapshot();
    headless::QueueClick(ContinueColumn, ContinueRow);
    headless::QueueClick(ExitColumn, ExitRow);
    EXPECT_EQ(shell::Run(), 0);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(video::TextMode(), 3);
    EXPECT_EQ(headless::NormalScreenText(), "");
}

TEST_F(StartUp, CurrentTeamComesFromTheLeagueInfoFileAndIsSavedInTheSettings) {
    auto settingsBytes = ReadBytes("Settings.REC");
    settingsBytes[0] = 7;  // the sample league's information file says team 1
    WriteBytes("Settings.REC", settingsBytes);
    headless::QueueClick(ContinueColumn, ContinueRow);
    headless::QueueClick(ExitColumn, ExitRow);
    EXPECT_EQ(shell::Run(), 0);
    EXPECT_EQ(league::Current().currentTeam, 1);
    EXPECT_EQ(ReadBytes("Settings.REC")[0], 1);
}

TEST_F(StartUp, KeysTypedDuringTheRunAreNotLeftWaiting) {
    headless::QueueKeys("abc");
    headless::QueueClick(ContinueColumn, ContinueRow);
    headless::QueueClick(ExitColumn, ExitRow);
    EXPECT_EQ(shell::Run(), 0);
    EXPECT_EQ(headless::PendingEvents(), 0);
}

TEST_F(StartUp, ClicksAwayFromTheButtonsDoNothing) {
    const auto before = Snapshot();
    headless::QueueClick(ContinueColumn, ContinueRow);
    headless::QueueClick(40, 1);   // title line, right of the menu buttons
    headless::QueueClick(12, 1);   // between Fixtures and League
    headless::QueueClick(40, 30);  // the work area
    headless::QueueClick(ExitColumn, ExitRow);
    EXPECT_EQ(shell::Run(), 0);
    EXPECT_EQ(Snapshot(), before);
}

// A stop while loading: the report's code is the exit status, the line is shown on the normal
// screen, and no file is written.
struct LoadFailure {
    const char* label;
    const char* file;  // removed, or replaced by `content` when that is set
    const char* content;
    int code;
    const char* place;
    bool screenSwitched;  // the stop came after the switch to the program's screen
};

void PrintTo(const LoadFailure& c, std::ostream* os) {
    *os << c.label;
}

class StartUpStops : public StartUp, public ::testing::WithParamInterface<LoadFailure> {};

TEST_P(StartUpStops, WithTheReportAndItsStatus) {
    const LoadFailure& f = GetParam();
    if (f.content == nullptr) {
        std::filesystem::remove(f.file);
    } else {
        WriteText(f.file, f.content);
    }
    const auto before = Snapshot();
    headless::QueueClick(ContinueColumn, ContinueRow);
    headless::QueueClick(ExitColumn, ExitRow);
    EXPECT_EQ(shell::Run(), f.code);
    EXPECT_EQ(headless::NormalScreenText(),
              "Runtime error " + std::to_string(f.code) + " at " + f.place + ".\n");
    EXPECT_EQ(video::TextMode() == 259, f.screenSwitched);
    EXPECT_EQ(Snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartUpStops,
                         ::testing::Values(LoadFailure{"NoSettings", "Settings.REC", nullptr, 2,
                                                       "ReadSettings Settings.REC", false},
                                           LoadFailure{"NoLeagueInfo", "LeagInfo.PRM", nullptr, 2,
                                                       "ReadLeagueInfo LeagInfo.PRM", false},
                                           LoadFailure{"OneTeam", "LeagInfo.PRM",
                                                       "One\r\n2026 1 3 0 0 0 0 1\r\n1\r\n", 201,
                                                       "CheckLeagueShape LeagInfo.PRM", false},
                                           LoadFailure{"RelegationCoversLeague", "LeagInfo.PRM",
                                                       "All down\r\n2026 20 3 0 0 20 0 1\r\n1\r\n",
                                                       201, "CheckLeagueShape LeagInfo.PRM", false},
                                           LoadFailure{"NoTable", "LeagTabl.PRM", nullptr, 2,
                                                       "ReadLeagueTable LeagTabl.PRM", true},
                                           LoadFailure{"NoFixtures", "Fixtures.PRM", nullptr, 2,
                                                       "ReadFixturesAndScores Fixtures.PRM", true},
                                           LoadFailure{"BadScore", "Scores.PRM", "1 x", 106,
                                                       "ReadFixturesAndScores Scores.PRM", true}),
                         [](const auto& param) { return std::string(param.param.label); });

TEST_F(StartUp, ASignalEndsTheRunAsTheExitButtonDoes) {
    auto settingsBytes = ReadBytes("Settings.REC");
    settingsBytes[0] = 7;
    WriteBytes("Settings.REC", settingsBytes);
    headless::QueueClick(ContinueColumn, ContinueRow);
    headless::QueueQuit(15);
    EXPECT_EQ(shell::Run(), 0);
    EXPECT_EQ(ReadBytes("Settings.REC")[0], 1);  // the settings were written
    EXPECT_EQ(video::TextMode(), 3);
}

TEST_F(StartUp, AFailedWriteAtShutDownStopsWithTheReportAndKeepsTheOldFile) {
    const auto oldScores = ReadBytes("Scores.PRM");
    std::filesystem::permissions(
        "Scores.PRM", std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    headless::QueueClick(ContinueColumn, ContinueRow);
    headless::QueueClick(ExitColumn, ExitRow);
    EXPECT_EQ(shell::Run(), 5);
    EXPECT_EQ(headless::NormalScreenText(), "Runtime error 5 at WriteScores Scores.PRM.\n");
    EXPECT_EQ(ReadBytes("Scores.PRM"), oldScores);
}

}  // namespace
