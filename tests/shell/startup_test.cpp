// The whole program, headless: start-up order and its stops, and the shut-down.
#include "shell/startup.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "league/league_data.h"
#include "league/settings.h"
#include "platform/dos_file.h"
#include "platform/headless.h"
#include "platform/video.h"
#include "support/fatal.h"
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
    EXPECT_EQ(headless::NormalScreenText(),
              "Mouse driver not installed\n"
              "Start it as \"pitchkeeper --keyboard\" to use it with the keyboard alone.\n");
    EXPECT_GE(headless::BellCount(), 1);
    EXPECT_EQ(video::TextMode(), 3);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(StartUp, WithoutAMouseASecondLineSaysWhichTerminalWasNotUsable) {
    // The line naming --keyboard comes only where the flag would help.
    struct Case {
        const char* reason;
        const char* screenMissing;
    };
    const Case cases[] = {
        {"TERM is not set.", "TERM is not set."},
        {"Terminal type \"nosuchterm\" has no terminfo entry.",
         "Terminal type \"nosuchterm\" has no terminfo entry."},
        {"Terminal type \"dumb\" has no mouse.", "Terminal type \"dumb\" cannot move its cursor."},
        {"Terminal type \"vt100\" has no mouse.", ""},
    };
    for (const Case& c : cases) {
        const char* reason = c.reason;
        SCOPED_TRACE(reason);
        FreshProcess();
        headless::SetMouseMissing(reason);
        headless::SetScreenMissing(c.screenMissing);
        EXPECT_EQ(shell::Run(), 0);
        const std::string hint =
            *c.screenMissing == '\0'
                ? "Start it as \"pitchkeeper --keyboard\" to use it with the keyboard alone.\n"
                : "";
        EXPECT_EQ(headless::NormalScreenText(),
                  std::string("Mouse driver not installed\n") + reason + "\n" + hint);
        EXPECT_EQ(headless::BellCount(), 1);
        EXPECT_EQ(headless::PausedMilliseconds(), 1000);
        EXPECT_EQ(video::TextMode(), 3);
    }
}

TEST_F(StartUp, WithKeyboardAloneTheProgramRunsWithoutAMouse) {
    headless::SetMouseMissing("Terminal type \"vt100\" has no mouse.");
    headless::QueueKeys("\r");                              // the About box's Continue
    headless::QueueKeysTogether(std::string("\0\x0F", 2));  // Shift-Tab: Exit, last in order
    headless::QueueKeys("\r");
    EXPECT_EQ(shell::Run(true), 0);
    EXPECT_EQ(headless::NormalScreenText(), "");
    EXPECT_EQ(headless::PendingEvents(), 0);
    EXPECT_EQ(video::TextMode(), 3);  // shut down as the exit button does
}

TEST_F(StartUp, WithKeyboardAloneAMouseStillWorks) {
    headless::QueueClick(ContinueColumn, ContinueRow);
    headless::QueueKeysTogether(std::string("\0\x0F", 2));
    headless::QueueKeys("\r");
    EXPECT_EQ(shell::Run(true), 0);
    EXPECT_EQ(headless::PendingEvents(), 0);
}

TEST_F(StartUp, WithKeyboardAloneATerminalThatCannotShowTheScreenIsNamed) {
    const auto before = Snapshot();
    headless::SetMouseMissing("Terminal type \"dumb\" has no mouse.");
    headless::SetScreenMissing("Terminal type \"dumb\" cannot move its cursor.");
    EXPECT_EQ(shell::Run(true), 0);
    EXPECT_EQ(headless::NormalScreenText(),
              "This terminal cannot show the program's screen.\n"
              "Terminal type \"dumb\" cannot move its cursor.\n");
    EXPECT_EQ(headless::BellCount(), 1);
    EXPECT_EQ(Snapshot(), before);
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
// screen with what it means under it, broken at a blank to fit 80 columns, and no file is
// written.
struct LoadFailure {
    const char* label;
    const char* file;  // removed, or replaced by `content` when that is set
    const char* content;
    int code;
    const char* place;
    bool screenSwitched;  // the stop came after the switch to the program's screen
    const char* plain;    // the lines under the report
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
    EXPECT_EQ(headless::NormalScreenText(), "Runtime error " + std::to_string(f.code) + " at " +
                                                f.place + ".\n" + f.plain + "\n");
    // Each line fits an 80-column terminal.
    std::istringstream lines(headless::NormalScreenText());
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
    EXPECT_EQ(video::TextMode() == 259, f.screenSwitched);
    EXPECT_EQ(Snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartUpStops,
    ::testing::Values(
        LoadFailure{"NoSettings", "Settings.REC", nullptr, 2, "ReadSettings Settings.REC", false,
                    "There is no league here yet: make one with \"pitchkeeper-league new\" (see\n"
                    "pitchkeeper-league new --help)."},
        LoadFailure{"NoLeagueInfo", "LeagInfo.PRM", nullptr, 2, "ReadLeagueInfo LeagInfo.PRM",
                    false,
                    "LeagInfo.PRM was not found: put it back, or make the league again with\n"
                    "pitchkeeper-league new."},
        LoadFailure{"OneTeam", "LeagInfo.PRM",
                    "One\r\n2026 1 3 0 0 0 0 1\r\n1\r\n"
                    "19 12\r\n1 8\r\n31 5\r\n",
                    201, "CheckLeagueShape LeagInfo.PRM", false,
                    "LeagInfo.PRM holds 1 as the number of teams, which is outside 2..24."},
        LoadFailure{"RelegationCoversLeague", "LeagInfo.PRM",
                    "All down\r\n2026 20 3 0 0 20 0 1\r\n1\r\n"
                    "19 12\r\n1 8\r\n31 5\r\n",
                    201, "CheckLeagueShape LeagInfo.PRM", false,
                    "LeagInfo.PRM holds 20 relegation places, which is outside -4..19."},
        LoadFailure{"NoTable", "LeagTabl.PRM", nullptr, 2, "ReadLeagueTable LeagTabl.PRM", true,
                    "LeagTabl.PRM was not found: put it back, or make the league again with\n"
                    "pitchkeeper-league new."},
        LoadFailure{"NoFixtures", "Fixtures.PRM", nullptr, 2, "ReadFixturesAndScores Fixtures.PRM",
                    true,
                    "Fixtures.PRM was not found: put it back, or make the league again with\n"
                    "pitchkeeper-league new."},
        LoadFailure{"BadScore", "Scores.PRM", "1 x", 106, "ReadFixturesAndScores Scores.PRM", true,
                    "Scores.PRM holds \"x\", which is not a whole number."},
        LoadFailure{"LastDateNoStepReaches", "LeagInfo.PRM",
                    "June\r\n2026 20 3 2 2 3 0 1\r\n1\r\n"
                    "19 12\r\n1 8\r\n31 6\r\n",
                    201, "ReadLeagueInfo LeagInfo.PRM", false,
                    "LeagInfo.PRM holds 31 6, which is not a date."},
        LoadFailure{"FixtureInMonth13", "Fixtures.PRM", "19 12 24 13", 201,
                    "ReadFixturesAndScores Fixtures.PRM", true,
                    "Fixtures.PRM holds 24 13, which is not a date."},
        LoadFailure{"ShortScores", "Scores.PRM", "-1 -1 3", 100, "ReadFixturesAndScores Scores.PRM",
                    true,
                    "Scores.PRM ends too early: it is damaged or not a scores file\n"
                    "(pitchkeeper-league check can tell)."}),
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

// A file that a save will replace is checked at start: a read-only one stops the program
// before the About box, not at the end of the session.
TEST_F(StartUp, AFileThatCouldNotBeSavedStopsTheStart) {
    for (const char* file : {"LeagTabl.PRM", "Scores.PRM", "Settings.REC", "LeagInfo.PRM"}) {
        SCOPED_TRACE(file);
        FreshProcess();
        ASSERT_EQ(chmod(file, 0444), 0);
        const auto before = Snapshot();
        headless::QueueClick(ContinueColumn, ContinueRow);
        headless::QueueClick(ExitColumn, ExitRow);
        EXPECT_EQ(shell::Run(), 5);
        EXPECT_EQ(headless::NormalScreenText(),
                  std::string("Runtime error 5 at CheckSaveFiles ") + file + ".\n" + file +
                      " may not be replaced: make it and its directory writable.\n");
        EXPECT_EQ(Snapshot(), before);
        ASSERT_EQ(chmod(file, 0644), 0);
    }
}

// Runs the program in a child process as an ordinary user; gives back its exit status, or
// 99 when its report was not `report`, 98 when the user could not be taken on.
int RunAsOrdinaryUser(const std::string& report) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(98);
        headless::QueueClick(ContinueColumn, ContinueRow);
        headless::QueueClick(ExitColumn, ExitRow);
        const int status = shell::Run();
        _exit(headless::NormalScreenText() == report ? status : 99);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

TEST_F(StartUp, ADirectoryTheUserMayNotWriteStopsTheStart) {
    // Readable and searchable by everyone, writable by its owner only.
    ASSERT_EQ(chmod(".", 0755), 0);
    for (const auto& name : DirectoryNames()) ASSERT_EQ(chmod(name.c_str(), 0644), 0);
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run as another user";
    const auto before = Snapshot();
    const int status = RunAsOrdinaryUser(
        "Runtime error 5 at CheckSaveFiles LeagTabl.PRM.\n"
        "LeagTabl.PRM may not be replaced: make it and its directory writable.\n");
    if (status == 98) GTEST_SKIP() << "cannot become an ordinary user";
    EXPECT_EQ(status, 5);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(StartUp, AReadOnlyFileSystemStopsTheStartWith150) {
    ASSERT_EQ(mkdir("ro", 0755), 0);
    if (mount("tmpfs", "ro", "tmpfs", 0, "size=1m") != 0) GTEST_SKIP() << "cannot mount";
    ASSERT_EQ(chdir("ro"), 0);
    CopySample();
    const bool remounted = mount("tmpfs", ".", "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    int status = -1;
    std::string report;
    if (remounted) {
        headless::QueueClick(ContinueColumn, ContinueRow);
        headless::QueueClick(ExitColumn, ExitRow);
        status = shell::Run();
        report = headless::NormalScreenText();
    }
    ASSERT_EQ(chdir(".."), 0);
    umount("ro");
    if (!remounted) GTEST_SKIP() << "cannot remount read-only";
    EXPECT_EQ(status, 150);
    EXPECT_EQ(report,
              "Runtime error 150 at CheckSaveFiles LeagTabl.PRM.\n"
              "The file system is read-only: make it writable again.\n");
}

// The shut-down writes the table, the scores and the settings all or none: a result posted
// to the table but missing from the scores would be counted twice when entered again.
TEST_F(StartUp, AShutDownThatCannotSaveEveryFileChangesNone) {
    const std::pair<const char*, const char*> failures[] = {
        {"LeagTabl.PRM", "WriteLeagueTable"},
        {"Scores.PRM", "WriteScores"},
        {"Settings.REC", "WriteSettings"},
    };
    for (const auto& [file, operation] : failures) {
        SCOPED_TRACE(file);
        FreshProcess();
        settings::ReadSettings();
        shell::StartUp();
        // A result as score entry leaves it: in the table and in the scores.
        league::Cell(1, 2).homeGoals = 9;
        league::Cell(1, 2).awayGoals = 0;
        ++league::Team(1).played;
        settings::Current().stripesOn ^= 1;
        const auto before = Snapshot();
        ASSERT_EQ(chmod(file, 0444), 0);
        const auto e = Stops(shell::ShutDown);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->code, 5);
        EXPECT_EQ(e->place, (rt::Place{operation, file}));
        EXPECT_EQ(Snapshot(), before);  // every old file, and no temporary one
        ASSERT_EQ(chmod(file, 0644), 0);
    }
    const auto before = Snapshot();
    shell::ShutDown();
    for (const char* file : {"LeagTabl.PRM", "Scores.PRM", "Settings.REC"}) {
        EXPECT_NE(ReadBytes(file), before.at(file)) << file;
    }
}

// One copy of the program per directory: a second is refused before it reads any file, in
// words that say whether a copy of the program or a command of the league tool holds it.
TEST_F(StartUp, ASecondCopyInTheSameDirectoryIsRefused) {
    std::filesystem::remove("Settings.REC");  // refused before the settings are read
    pid_t holder = 0;
    for (const bool tool : {true, false}) {
        SCOPED_TRACE(tool ? "held by the tool" : "held by the program");
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        holder = fork();
        if (holder == 0) {
            const dosfile::DirectoryLock lock;
            if (tool && dosfile::MarkHeldByTool() < 0) _exit(1);
            char ready = 1;
            if (write(fds[1], &ready, 1) != 1) _exit(1);
            pause();
            _exit(0);
        }
        char ready = 0;
        const bool holding = read(fds[0], &ready, 1) == 1;
        close(fds[0]);
        close(fds[1]);
        if (!holding) {
            kill(holder, SIGKILL);
            waitpid(holder, nullptr, 0);
            FAIL() << "the first copy could not take the lock";
        }

        const pid_t second = fork();
        if (second == 0) {
            const int status = shell::Run();
            const std::string said =
                tool ? "pitchkeeper-league is working on the leagues in this directory.\n"
                     : "Pitchkeeper is already running on the leagues in this directory.\n";
            const bool refused = headless::NormalScreenText() == said && video::TextMode() == 3;
            _exit(refused ? status : 99);
        }
        int status = 0;
        waitpid(second, &status, 0);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 5);
        if (tool) {
            kill(holder, SIGKILL);
            waitpid(holder, nullptr, 0);
        }
    }

    // The lock goes with the process that held it, however it ends, and leaves no file.
    kill(holder, SIGKILL);
    int status = 0;
    waitpid(holder, &status, 0);
    CopySample();
    headless::QueueClick(ContinueColumn, ContinueRow);
    headless::QueueClick(ExitColumn, ExitRow);
    EXPECT_EQ(shell::Run(), 0);
    // And this process gave it back in turn.
    EXPECT_NO_THROW(dosfile::DirectoryLock{});
    for (const auto& name : DirectoryNames()) EXPECT_NE(name[0], '.') << name;
}

}  // namespace
