// pitchkeeper-league with a league's data at stake: a save broken off by a kill is made good
// by the next command, an export never lands on a file the directory keeps, a failed write
// is reported, and a league the tool only reads need not be writable.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "civil_date.h"
#include "league/league_data.h"
#include "league/league_info.h"
#include "matches/calendar.h"
#include "platform/dos_file.h"
#include "refusal.h"
#include "support/league_check.h"
#include "support/program.h"
#include "support/temp_dir.h"
#include "tool_cli.h"
#include "tool_lock.h"
#include "tools/tool_run.h"

using namespace testsupport;

namespace {

class ToolSafety : public ::testing::Test {
  protected:
    void SetUp() override {
        FreshProcess();
        ASSERT_EQ(MakeTestLeague(6).status, 0);
        ASSERT_EQ(RunTool({"export", "fixtures", "-o", "all.csv"}).status, 0);
        // Every match of the season with a score: the import rewrites the whole table.
        const std::string all = ReadText("all.csv");
        std::string text;
        std::size_t pos = 0;
        for (int k = 0; pos < all.size(); ++k) {
            const std::size_t end = all.find('\n', pos);
            const std::string line = all.substr(pos, end - pos);
            text += k == 0 ? line + "\n"
                           : line.substr(0, line.size() - 1) + std::to_string(k % 4) + ",1\n";
            pos = end + 1;
        }
        WriteText("results.csv", text);
    }

    std::vector<std::string> DotFiles() {
        std::vector<std::string> dots;
        for (const std::string& n : DirectoryNames())
            if (n.front() == '.') dots.push_back(n);
        return dots;
    }

    TempDir dir;
};

// A stream whose every write fails, as standard output on a full disk does.
struct FullBuffer : std::streambuf {
    int overflow(int) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST_F(ToolSafety, AFailedWriteToStandardOutputEndsWith74) {
    for (const std::vector<std::string_view>& args :
         {std::vector<std::string_view>{"export", "fixtures"},
          {"check"},
          {"--help"},
          {"export", "--help"}}) {
        SCOPED_TRACE(std::string(args.front()));
        FullBuffer full;
        std::ostream out(&full);
        std::istringstream in;
        std::ostringstream err;
        EXPECT_EQ(toolcli::Run(args, in, out, err), leaguetool::IoStatus);
        EXPECT_EQ(err.str(), "pitchkeeper-league: cannot write to standard output\n");
    }
}

TEST_F(ToolSafety, AnOutputFileIsNeverAFileTheLeagueDirectoryKeeps) {
    std::filesystem::create_symlink("LeagTabl.TST", "link.csv");
    std::filesystem::create_hard_link("Scores.TST", "hard.csv");
    WriteText("LPT1", "");
    WriteText(".LeagTabl.TST.a1B2c3", "");
    const std::vector<std::string> kept = {"LeagTabl.TST",
                                           "leagtabl.tst",
                                           "LEAGINFO.TST",
                                           "LeagInfo.NEW",
                                           "Scores.TST",
                                           "Fixtures.tst",
                                           "Settings.REC",
                                           "settings.rec",
                                           "LPT1",
                                           "lpt1",
                                           ".Pitchkeeper.save",
                                           ".LeagTabl.TST.a1B2c3",
                                           ".Scores.TST.zzzzzz.old",
                                           "link.csv",
                                           "hard.csv",
                                           "./sub/../LeagTabl.TST"};
    std::filesystem::create_directory("sub");
    const auto before = DirectoryNames();
    std::vector<std::vector<std::uint8_t>> bytes;
    for (const std::string& name : before) bytes.push_back(ReadBytes(name));
    for (const std::string& name : kept) {
        SCOPED_TRACE(name);
        const ToolRun run = RunTool({"export", "table", "-o", name});
        EXPECT_EQ(run.status, leaguetool::CannotCreate);
        EXPECT_NE(run.err.find("will not write the output to \"" + name + "\": it is "),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("name another file with -o"), std::string::npos) << run.err;
    }
    EXPECT_EQ(DirectoryNames(), before);
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(ReadBytes(before[i]), bytes[i]) << before[i];
    // A name that only looks like a league's is free while there is no such league.
    EXPECT_EQ(RunTool({"export", "fixtures", "-o", "fixtures.csv"}).status, 0);
}

// A file-size limit stands for a full disk: the earlier output file stays whole.
TEST_F(ToolSafety, AnOutputFileIsWrittenAllOrNothing) {
    ASSERT_EQ(RunTool({"export", "table", "-o", "table.csv"}).status, 0);
    const std::string earlier = ReadText("table.csv");
    ASSERT_GT(earlier.size(), 200u);
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{200, 200};
        setrlimit(RLIMIT_FSIZE, &limit);
        const ToolRun run = RunTool({"export", "table", "--format", "html", "-o", "table.csv"});
        const bool said =
            run.err.find("cannot write \"") != std::string::npos &&
            run.err.find("any earlier file of that name is as it was") != std::string::npos;
        _exit(said ? run.status : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), leaguetool::IoStatus);
    EXPECT_EQ(ReadText("table.csv"), earlier);
    EXPECT_EQ(DotFiles(), std::vector<std::string>{});
    // A device is written straight into, and its failure reported the same way.
    if (std::filesystem::exists("/dev/full")) {
        std::filesystem::create_symlink("/dev/full", "full.csv");
        EXPECT_EQ(RunTool({"export", "table", "-o", "full.csv"}).status, leaguetool::IoStatus);
        EXPECT_TRUE(std::filesystem::is_symlink("full.csv"));
    }
}

// Reading never asks whether the league could be saved: a table file without write bits
// stops a command that changes the league (5), not one that reads it.
TEST_F(ToolSafety, ALeagueThatCannotBeSavedCanStillBeRead) {
    ::chmod("LeagTabl.TST", 0444);
    EXPECT_EQ(RunTool({"check"}).status, 0);
    EXPECT_EQ(RunTool({"export", "table"}).status, 0);
    EXPECT_EQ(RunTool({"export", "table", "--format", "text"}).status, 0);
    const ToolRun import = RunTool({"import", "results.csv"});
    EXPECT_EQ(import.status, 5);
    EXPECT_NE(import.err.find("CheckSaveFiles LeagTabl.TST"), std::string::npos) << import.err;
    ::chmod("LeagTabl.TST", 0644);
}

// Another command of the tool holding the directory is named as such.
TEST_F(ToolSafety, ADirectoryHeldByAnotherToolCommandSaysSo) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        // Stands for an import under way: the tool's lock, held until it is killed.
        const toollock::ToolLock lock;
        [[maybe_unused]] const ssize_t said = write(ready[1], "x", 1);
        pause();
        _exit(0);
    }
    char x = 0;
    ASSERT_EQ(read(ready[0], &x, 1), 1);
    const ToolRun run = RunTool({"import", "results.csv"});
    EXPECT_EQ(run.status, leaguetool::InUseStatus);
    EXPECT_EQ(run.err,
              "pitchkeeper-league: another pitchkeeper-league command is working on the leagues "
              "in this directory; try again when it has ended.\n");
    EXPECT_EQ(RunTool({"check"}).status, 0);  // reading needs no lock
    // Unless the other command is saving: then nothing is read half-way.
    WriteText(".Scores.TST.a1b2c3", "");
    const ToolRun reading = RunTool({"check"});
    EXPECT_EQ(reading.status, leaguetool::InUseStatus);
    EXPECT_EQ(reading.err,
              "pitchkeeper-league: the leagues in this directory are being saved (by another "
              "pitchkeeper-league command); try again in a moment.\n");
    EXPECT_TRUE(Exists(".Scores.TST.a1b2c3"));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
}

// Runs the import in a child process, killed with SIGKILL just before file operation `killAt`
// (0: never) or after `delay`; true when it was killed.
bool KilledImport(long killAt, std::chrono::microseconds delay = {}) {
    const pid_t child = fork();
    if (child == 0) {
        dosfile::testseam::seam = {};
        dosfile::testseam::seam.active = killAt != 0;
        dosfile::testseam::seam.killAt = killAt;
        _exit(RunTool({"import", "results.csv"}).status);
    }
    if (delay.count() > 0) {
        usleep(static_cast<useconds_t>(delay.count()));
        kill(child, SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status);
}

// A kill at each step of an import's reads and save (every open, read, write, flush, link,
// rename, remove and close), and at 50 moments drawn at random: the next command puts the
// old files back or keeps the new ones, leaves no dot-file, and the same import run again
// counts every result once.
TEST_F(ToolSafety, AnImportKilledAtAnyMomentIsMadeGoodByTheNextCommand) {
    const auto table0 = ReadBytes("LeagTabl.TST");
    const auto scores0 = ReadBytes("Scores.TST");
    ASSERT_EQ(RunTool({"import", "results.csv"}).status, 0);
    const auto table1 = ReadBytes("LeagTabl.TST");
    const auto scores1 = ReadBytes("Scores.TST");
    ASSERT_NE(scores0, scores1);
    const auto restart = [&] {
        WriteBytes("LeagTabl.TST", table0);
        WriteBytes("Scores.TST", scores0);
    };
    const auto verify = [&](const std::string& when) {
        SCOPED_TRACE(when);
        const ToolRun check = RunTool({"check"});
        EXPECT_EQ(check.status, 0) << check.out << check.err;
        EXPECT_EQ(DotFiles(), std::vector<std::string>{});
        EXPECT_EQ(LeagueProblems("TST"), std::vector<std::string>{});
        const bool old = ReadBytes("LeagTabl.TST") == table0 && ReadBytes("Scores.TST") == scores0;
        const bool made = ReadBytes("LeagTabl.TST") == table1 && ReadBytes("Scores.TST") == scores1;
        EXPECT_TRUE(old || made);
        const ToolRun again = RunTool({"import", "results.csv"});
        EXPECT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(ReadBytes("LeagTabl.TST"), table1);
        EXPECT_EQ(ReadBytes("Scores.TST"), scores1);
    };
    long step = 1;
    for (;; ++step) {
        restart();
        const bool killed = KilledImport(step);
        verify("killed before operation " + std::to_string(step));
        if (!killed || HasFailure()) break;
    }
    EXPECT_GT(step, 20);  // the kills reached the save's renames, not only the reads

    restart();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_FALSE(KilledImport(0));
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    std::mt19937 random(20261224);
    std::uniform_int_distribution<long> moment(1, took.count() + took.count() / 5 + 1);
    for (int run = 0; run < 50 && !HasFailure(); ++run) {
        restart();
        const std::chrono::microseconds delay(moment(random));
        KilledImport(0, delay);
        verify("killed after " + std::to_string(delay.count()) + " us");
    }
}

// A read that a save comes in the middle of: the check is stopped at each of its file
// operations in turn, a whole import saved meanwhile, and then let go on. It never reads the
// new scores with the old table (which it would report as differences): it sees that a save
// came between and reads again.
TEST_F(ToolSafety, AReadThatASaveComesBetweenReadsAgain) {
    const auto table0 = ReadBytes("LeagTabl.TST");
    const auto scores0 = ReadBytes("Scores.TST");
    long step = 1;
    for (;; ++step) {
        WriteBytes("LeagTabl.TST", table0);
        WriteBytes("Scores.TST", scores0);
        const pid_t child = fork();
        if (child == 0) {
            dosfile::testseam::seam = {};
            dosfile::testseam::seam.active = true;
            dosfile::testseam::seam.stopAt = step;
            const ToolRun run = RunTool({"check"});
            _exit(run.status == 0 && run.err.empty() ? 0 : 100 + run.status);
        }
        int status = 0;
        waitpid(child, &status, WUNTRACED);
        const bool stopped = WIFSTOPPED(status);
        if (stopped) {
            EXPECT_EQ(RunTool({"import", "results.csv"}).status, 0);
            kill(child, SIGCONT);
            waitpid(child, &status, 0);
        }
        SCOPED_TRACE("stopped before operation " + std::to_string(step));
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        if (!stopped || HasFailure()) break;
    }
    EXPECT_GT(step, 8);  // every league file's open, read and close
}

}  // namespace
