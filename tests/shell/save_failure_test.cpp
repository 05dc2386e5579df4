// The whole program, headless, when the save at the exit or at a change of league fails: the
// save-failure box, its Try Again and its Return to Main Menu, and a signal's single try.
// The failure is one file operation of the save failing through the file services' seam,
// so that the fault is gone when the save is tried again.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "league/league_data.h"
#include "platform/dos_file.h"
#include "platform/headless.h"
#include "platform/video.h"
#include "shell/startup.h"
#include "support/league_check.h"
#include "support/program.h"
#include "support/temp_dir.h"

using namespace testsupport;
using dosfile::testseam::Operation;

namespace {

using Files = std::map<std::string, std::vector<std::uint8_t>>;

// The change journal keeps the session's changes until a save succeeds, so it is expected
// beside a failed save; these compare the save's own files.
bool IsChangeJournal(const std::string& name) {
    return name.ends_with(".changes");
}

Files Snapshot() {
    Files files;
    for (const auto& name : DirectoryNames()) {
        if (!IsChangeJournal(name)) files[name] = ReadBytes(name);
    }
    return files;
}

void Continue() {
    headless::QueueClick(40, 33);  // the About box
}
void Exit() {
    headless::QueueClick(70, 12);
}
void TryAgain() {
    headless::QueueClick(26, 28);
}
void ReturnToMainMenu() {
    headless::QueueClick(45, 28);
}
// Resets the season from the League menu: a change to every team's record, in memory only.
void ResetSeason() {
    headless::QueueClick(15, 1);   // League
    headless::QueueClick(10, 7);   // Reset league & scores
    headless::QueueClick(26, 27);  // Yes
}
void ChangeToNcl() {
    headless::QueueClick(15, 1);   // League
    headless::QueueClick(10, 9);   // Change to a different league
    headless::QueueClick(30, 13);  // Northern Counties League
}

// Runs the program until the script ends, leaving the screen as it was then; it must not end.
void RunProgramUntilScriptEnds() {
    try {
        shell::Run();
        ADD_FAILURE() << "the program ended";
    } catch (const headless::ScriptExhausted&) {
    }
}

bool NoDotFiles() {
    for (const auto& name : DirectoryNames()) {
        if (name[0] == '.' && !IsChangeJournal(name)) return false;
    }
    return true;
}

class SaveFailure : public ::testing::Test {
  protected:
    void SetUp() override {
        FreshProcess();
        CopySample();
    }
    void TearDown() override { dosfile::testseam::seam = {}; }

    // Arms the seam to fail, once, the first write of the save that `script` leads to, found
    // by a run of the same script without failures on a copy of the sample.
    void FailFirstWrite(const std::function<void()>& script, int err) {
        dosfile::testseam::seam = {true, 0, 0, 0, 0, {}};
        script();
        testsupport::RunUntilScriptEnds([] { shell::Run(); });
        const auto& log = dosfile::testseam::seam.log;
        long first = 0;
        for (std::size_t i = 0; i < log.size() && first == 0; ++i) {
            if (log[i].operation == Operation::Write) first = static_cast<long>(i) + 1;
        }
        ASSERT_GT(first, 0) << "the script saved nothing";
        FreshProcess();
        for (const auto& name : DirectoryNames()) std::filesystem::remove(name);
        CopySample();
        before = Snapshot();
        dosfile::testseam::seam = {true, first, err, 0, 0, {}};
    }

    Files before;
    TempDir dir;
};

const auto AtExit = [] {
    Continue();
    ResetSeason();
    Exit();
};

TEST_F(SaveFailure, TheBoxSaysWhatFailedAndTouchesNoFile) {
    FailFirstWrite(AtExit, ENOSPC);
    Continue();
    ResetSeason();
    Exit();
    RunProgramUntilScriptEnds();
    EXPECT_EQ(Cells(16, 10, 20), "Information");
    EXPECT_EQ(Cells(19, 16, 63), "The league could not be saved: the disk is full.");
    EXPECT_EQ(Cells(20, 14, 64), "Runtime error 101 at WriteLeagueTable LeagTabl.PRM.");
    EXPECT_EQ(Cells(22, 8, 35), "Free some space on the disk,");
    EXPECT_EQ(Cells(28, 23, 31), "Try Again");
    EXPECT_EQ(Cells(28, 38, 56), "Return to Main Menu");
    EXPECT_EQ(video::AttributeAt(7, 15), 0x34);  // red on cyan, as the printer's box
    EXPECT_EQ(video::AttributeAt(73, 31), 0x34);
    EXPECT_EQ(video::AttributeAt(16, 19), 0x38);  // the words in dark grey
    EXPECT_EQ(video::AttributeAt(6, 15), 0x17);   // outside it the cleared work area
    EXPECT_EQ(video::AttributeAt(74, 31), 0x17);
    EXPECT_EQ(video::AttributeAt(22, 28), 0x20);  // the buttons black on green
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(NoDotFiles());
}

TEST_F(SaveFailure, TryAgainAfterTheFaultIsGoneSavesAndEnds) {
    FailFirstWrite(AtExit, ENOSPC);
    Continue();
    ResetSeason();
    Exit();
    TryAgain();
    EXPECT_EQ(shell::Run(), 0);
    EXPECT_EQ(video::TextMode(), 3);
    EXPECT_EQ(headless::NormalScreenText(), "");
    EXPECT_EQ(LeagueProblems("PRM"), std::vector<std::string>{});
    EXPECT_EQ(league::Team(1).played, 0);  // the reset season was saved
    EXPECT_TRUE(NoDotFiles());
}

TEST_F(SaveFailure, ReturnToMainMenuKeepsTheSessionForTheNextExit) {
    FailFirstWrite(AtExit, EACCES);
    Continue();
    ResetSeason();
    Exit();
    ReturnToMainMenu();
    RunProgramUntilScriptEnds();
    EXPECT_EQ(Cells(12, 71, 74), "Exit");  // the main menu is back, the box gone
    EXPECT_EQ(video::CharAt(40, 19), ' ');
    EXPECT_EQ(Snapshot(), before);

    // Again, and on to a second exit: the season reset before the first one is saved.
    FailFirstWrite(AtExit, EACCES);
    Continue();
    ResetSeason();
    Exit();
    ReturnToMainMenu();
    Exit();
    EXPECT_EQ(shell::Run(), 0);
    EXPECT_NE(ReadBytes("LeagTabl.PRM"), before.at("LeagTabl.PRM"));
    EXPECT_EQ(LeagueProblems("PRM"), std::vector<std::string>{});
    EXPECT_EQ(league::Team(1).played, 0);
}

const auto AtChange = [] {
    Continue();
    ResetSeason();
    ChangeToNcl();
};

TEST_F(SaveFailure, ReturnAtAChangeOfLeagueKeepsTheLeagueLeftOpenAndReadsNothingOfTheNew) {
    FailFirstWrite(AtChange, EACCES);
    Continue();
    ResetSeason();
    ChangeToNcl();
    RunProgramUntilScriptEnds();
    EXPECT_EQ(Cells(19, 8, 71), "The league could not be saved: LeagTabl.PRM may not be replaced.");
    EXPECT_EQ(Snapshot(), before);

    FailFirstWrite(AtChange, EACCES);
    Continue();
    ResetSeason();
    ChangeToNcl();
    ReturnToMainMenu();
    Exit();
    EXPECT_EQ(shell::Run(), 0);
    // Ended in the league left: its table, scores and settings saved, its information file
    // (written only by a change) untouched, and the other league never read.
    const league::League& lg = league::Current();
    EXPECT_EQ(lg.params.leagueCode, "PRM");
    EXPECT_EQ(lg.params.leagueName, "Wessex Premier League");
    EXPECT_EQ(ReadBytes("LeagInfo.PRM"), before.at("LeagInfo.PRM"));
    EXPECT_EQ(ReadBytes("Settings.REC")[6], 'P');
    for (const char* file : {"LeagInfo.NCL", "LeagTabl.NCL", "Scores.NCL", "Fixtures.NCL"}) {
        EXPECT_EQ(ReadBytes(file), before.at(file)) << file;
    }
    EXPECT_EQ(LeagueProblems("PRM"), std::vector<std::string>{});
    EXPECT_EQ(league::Team(1).played, 0);
}

TEST_F(SaveFailure, TryAgainAtAChangeOfLeagueSavesTheLeagueLeftAndOpensTheNew) {
    FailFirstWrite(AtChange, ENOSPC);
    Continue();
    ResetSeason();
    ChangeToNcl();
    TryAgain();
    Exit();
    EXPECT_EQ(shell::Run(), 0);
    EXPECT_EQ(league::Current().params.leagueCode, "NCL");
    EXPECT_EQ(ReadBytes("Settings.REC")[6], 'N');
    EXPECT_NE(ReadBytes("LeagTabl.PRM"), before.at("LeagTabl.PRM"));
    EXPECT_EQ(LeagueProblems("PRM"), std::vector<std::string>{});
    EXPECT_EQ(league::Team(1).played, 0);  // the reset season went with the league left
    EXPECT_TRUE(NoDotFiles());
}

// Nobody need be there to answer a signal: its save is tried once, and a failure ends the
// program with the report, its plain line and its status, every old file kept.
TEST_F(SaveFailure, ASignalTriesTheSaveOnceWithoutTheBox) {
    FailFirstWrite(AtExit, ENOSPC);
    Continue();
    ResetSeason();
    headless::QueueQuit(15);
    EXPECT_EQ(shell::Run(), 101);
    EXPECT_EQ(headless::NormalScreenText(),
              "Runtime error 101 at WriteLeagueTable LeagTabl.PRM.\n"
              "The disk is full: free some space on the disk.\n");
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(NoDotFiles());
}

TEST_F(SaveFailure, ASignalWhileTheBoxWaitsSavesOnceMore) {
    FailFirstWrite(AtExit, ENOSPC);
    Continue();
    ResetSeason();
    Exit();
    headless::QueueQuit(1);
    EXPECT_EQ(shell::Run(), 0);
    EXPECT_EQ(LeagueProblems("PRM"), std::vector<std::string>{});
    EXPECT_EQ(league::Team(1).played, 0);
}

}  // namespace
