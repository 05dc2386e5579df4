// export site reads the seasons archive/ keeps as well as the leagues, and holds no lock while
// it reads: a save of an archived season (Pitchkeeper opens one in its folder and saves it
// there) that comes while the site is read, or one under way or broken off there, never
// reaches the site half done or as it was read before the save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "league_set.h"
#include "platform/dos_file.h"
#include "refusal.h"
#include "support/program.h"
#include "support/temp_dir.h"
#include "tools/tool_run.h"

using namespace testsupport;

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::vector<std::uint8_t>>;
using dosfile::testseam::Operation;

const std::string Season = "archive/TST-2026";

Files FilesIn(const std::string& folder) {
    const leagueset::InDirectory inside(folder);
    return FilesBelow();
}

void Tool(const std::vector<std::string>& arguments, const std::string& input = "") {
    const ToolRun run = RunTool(arguments, input);
    ASSERT_EQ(run.status, 0) << run.err;
}

bool IsWatch(const std::vector<std::string>& args) {
    return args.back() == "--watch";
}

// Waits (60 s at most, for a loaded machine) until the site is in place: it is put there
// whole, so once it is there it can be read.
bool SiteWritten() {
    for (int tries = 0; tries < 6000; ++tries) {
        if (fs::exists("site/.pitchkeeper-site")) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Ends a watch once its site is written (SIGTERM, which it ends on with 0) and any other run
// by itself; its exit status, or -1 when it did not end so.
int Finish(pid_t child, const std::vector<std::string>& args) {
    if (IsWatch(args)) {
        if (!SiteWritten()) kill(child, SIGKILL);
        kill(child, SIGTERM);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A child running `args` in `folder` with the file services' test seam on, stopping itself
// before operation `stopAt` (0: never); `log` gets the operations it made, one a line.
pid_t Start(const std::vector<std::string>& args, const std::string& folder, long stopAt,
            const std::string& log = "") {
    const pid_t child = fork();
    if (child != 0) return child;
    const leagueset::InDirectory inside(folder);
    dosfile::testseam::seam = {};
    dosfile::testseam::seam.active = true;
    dosfile::testseam::seam.stopAt = stopAt;
    const int status = RunTool(args).status;
    if (!log.empty()) {
        std::ofstream out(log);
        for (const auto& entry : dosfile::testseam::seam.log)
            out << static_cast<int>(entry.operation) << ' ' << entry.file << '\n';
    }
    _exit(status);
}

struct Logged {
    Operation operation;
    std::string file;
};

// The file operations a whole run of `args` in `folder` makes, in order.
std::vector<Logged> Operations(const std::vector<std::string>& args,
                               const std::string& folder = ".") {
    const std::string log = fs::absolute("operations.log").string();
    EXPECT_EQ(Finish(Start(args, folder, 0, log), args), 0);
    std::vector<Logged> operations;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);)
        operations.push_back({static_cast<Operation>(std::stoi(line)), line.substr(2)});
    fs::remove(log);
    fs::remove_all("site");
    return operations;
}

// How many file operations a run of `args` makes before it starts writing the site.
long ReadingOperations(const std::vector<std::string>& args) {
    const std::vector<Logged> operations = Operations(args);
    for (std::size_t k = 0; k < operations.size(); ++k)
        if (operations[k].file.find(".site.new-") != std::string::npos) return static_cast<long>(k);
    ADD_FAILURE() << "no site written";
    return 0;
}

class SiteReading : public ::testing::Test {
  protected:
    // A league of four teams, its season played (the first team of two wins 2-1 at home,
    // draws 1-1 away) and archived, and the next begun; the sites of the directory as it is
    // and as it is once the archived season's first result is made 9-9.
    void SetUp() override {
        FreshProcess();
        Tool({"new", "-l", "TST", "-n", "Test League", "--first-day", "2026-08-08", "-"},
             "Ash\nBirch\nCedar\nElm\n");
        const ToolRun fixtures = RunTool({"export", "fixtures"});
        ASSERT_EQ(fixtures.status, 0);
        std::istringstream lines(fixtures.out);
        std::string line, results, first;
        std::getline(lines, results);
        results += '\n';
        while (std::getline(lines, line)) {
            const std::string match = line.substr(0, line.rfind(',', line.rfind(',') - 1));
            if (first.empty()) first = match;
            const std::size_t comma = match.find(',');
            const std::string home =
                match.substr(comma + 1, match.find(',', comma + 1) - comma - 1);
            const std::string away = match.substr(match.rfind(',') + 1);
            results += match + (home < away ? ",2,1\n" : ",1,1\n");
        }
        WriteText("results.csv", results);
        Tool({"import", "results.csv"});
        Tool({"new-season", "-l", "TST"});
        ASSERT_TRUE(fs::is_directory(Season));
        WriteText("correction.csv", "Date,Home,Away,HomeGoals,AwayGoals\n" + first + ",9,9\n");
        archived = FilesIn(Season);
        asArchived = SiteOfNow();
        SaveArchivedSeason();
        asSaved = SiteOfNow();
        ASSERT_NE(asArchived, asSaved);
        PutArchiveBack();
    }

    Files SiteOfNow() {
        fs::remove_all("site");
        Tool({"export", "site", "-o", "site"});
        Files site = FilesIn("site");
        fs::remove_all("site");
        return site;
    }
    // The correction saved in the season's folder, table and scores together, as the
    // program saves a season opened there.
    const std::vector<std::string> Correction{"import", "../../correction.csv"};
    void SaveArchivedSeason() {
        const leagueset::InDirectory inside(Season);
        Tool(Correction);
    }
    void PutArchiveBack() {
        for (const auto& [name, bytes] : archived) WriteBytes(Season + "/" + name, bytes);
    }

    TempDir dir;
    Files archived, asArchived, asSaved;
};

class SiteReadingWhile : public SiteReading, public ::testing::WithParamInterface<bool> {};

// The export, alone and as a watch, stopped before each file operation of its reading in turn
// and the archived season saved meanwhile: the site it writes holds the season as saved, as
// after a save of a league beside it; never what it read before, nor half of each. The watch
// is stopped only inside the season's folder (each of its exports waits for a burst to settle).
TEST_P(SiteReadingWhile, ASaveOfAnArchivedSeasonWhileTheSiteIsReadIsSeen) {
    const bool watch = GetParam();
    std::vector<std::string> args{"export", "site", "-o", "site"};
    if (watch) args.push_back("--watch");
    const long reads = ReadingOperations(args);
    ASSERT_GT(reads, 20);
    int inSeason = 0;
    for (long step = 1; step <= reads && !HasFailure(); ++step) {
        SCOPED_TRACE("stopped before operation " + std::to_string(step));
        PutArchiveBack();
        const pid_t child = Start(args, ".", step);
        int status = 0;
        waitpid(child, &status, WUNTRACED);
        ASSERT_TRUE(WIFSTOPPED(status));
        const bool there = fs::read_symlink("/proc/" + std::to_string(child) + "/cwd").filename() ==
                           fs::path(Season).filename();
        inSeason += there;
        if (watch && !there) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            continue;
        }
        SaveArchivedSeason();
        kill(child, SIGCONT);
        EXPECT_EQ(Finish(child, args), 0);
        EXPECT_TRUE(FilesIn("site") == asSaved);
        fs::remove_all("site");
    }
    EXPECT_GT(inSeason, 5);  // the reads of the season's files, not only the league's
}

std::string ModeName(const ::testing::TestParamInfo<bool>& mode) {
    return mode.param ? "Watch" : "Once";
}
INSTANTIATE_TEST_SUITE_P(OnceAndWatching, SiteReadingWhile, ::testing::Bool(), ModeName);

// A save of the archived season under way (its saver stopped between the renames that put
// its table and its scores in place, holding the season's folder): the export refuses, as it
// does while a league's save is under way, and so does a watch's first export. Once the saver
// is gone (killed there), the export makes its save good, the season as it was, and writes
// that.
TEST_F(SiteReading, ASaveOfAnArchivedSeasonUnderWayOrBrokenOffIsNeverRead) {
    const std::vector<Logged> operations = Operations(Correction, Season);
    long renames = 0, secondRename = 0;
    for (std::size_t k = 0; k < operations.size() && secondRename == 0; ++k)
        if (operations[k].operation == Operation::Rename && ++renames == 2)
            secondRename = static_cast<long>(k) + 1;
    ASSERT_GT(secondRename, 0);
    PutArchiveBack();
    const pid_t saver = Start(Correction, Season, secondRename);
    int status = 0;
    waitpid(saver, &status, WUNTRACED);
    ASSERT_TRUE(WIFSTOPPED(status));
    ASSERT_TRUE(FilesIn(Season) != archived);  // half saved: one file in place, not the other

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"export", "site", "-o", "site"},
          {"export", "site", "-o", "site", "--watch"}}) {
        SCOPED_TRACE(args.back());
        const std::string err = fs::absolute("err").string();
        const pid_t child = fork();
        if (child == 0) {
            const ToolRun run = RunTool(args);
            std::ofstream(err) << run.err;
            _exit(run.status);
        }
        // Either ends at once; a watch that wrote a site would run on.
        int exitStatus = 0;
        bool ended = false;
        for (int tries = 0; tries < 6000 && !ended; ++tries) {
            ended = waitpid(child, &exitStatus, WNOHANG) == child;
            if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!ended) {
            kill(child, SIGKILL);
            waitpid(child, &exitStatus, 0);
        }
        EXPECT_TRUE(WIFEXITED(exitStatus) && WEXITSTATUS(exitStatus) == leaguetool::InUseStatus);
        EXPECT_NE(ReadText("err").find("are being saved"), std::string::npos) << ReadText("err");
        EXPECT_FALSE(fs::exists("site"));
        fs::remove_all("site");
    }

    kill(saver, SIGKILL);
    waitpid(saver, &status, 0);
    const ToolRun run = RunTool({"export", "site", "-o", "site"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(FilesIn("site") == asArchived);
    EXPECT_TRUE(FilesIn(Season) == archived);
}

// A site written over an earlier one, killed before each file operation of its writing in
// turn: the earlier site or the new one is there, whole, never a part or a mix, and the next
// export removes what a killed one left beside it. A flush that fails (the files are flushed
// once all are written) refuses (74), the earlier site as it was and nothing left beside it;
// a failed flush of the folder holding it, after the swap, leaves the new one and says so.
TEST_F(SiteReading, ASiteKilledOrFailingWhileWrittenLeavesTheEarlierOneWhole) {
    const std::vector<std::string> args{"export", "site", "-o", "site"};
    Tool(args);
    fs::rename("site", "earlier");
    SaveArchivedSeason();
    const auto earlierSite = [] {
        fs::remove_all("site");
        fs::copy("earlier", "site", fs::copy_options::recursive);
    };
    earlierSite();
    const std::vector<Logged> operations = Operations(args);
    const auto leftBeside = [] {
        std::vector<std::string> names;
        for (const std::string& name : DirectoryNames())
            if (name.starts_with(".site")) names.push_back(name);
        return names;
    };
    long step = 1, newer = 0;
    while (operations[static_cast<std::size_t>(step) - 1].file.find(".site.new-") ==
           std::string::npos)
        ++step;  // a kill while it reads leaves the earlier site, as no file of it is touched
    for (;; ++step) {
        earlierSite();
        if (!ToolKilledAt(step, args)) break;
        SCOPED_TRACE("killed before operation " + std::to_string(step));
        const Files site = FilesIn("site");
        EXPECT_TRUE(site == asArchived || site == asSaved);
        newer += site == asSaved;
        if (HasFailure()) break;
    }
    EXPECT_EQ(step, static_cast<long>(operations.size()) + 1);  // every operation, then none
    EXPECT_GE(newer, 1);  // the kill before the last flush, after the swap
    Tool(args);
    EXPECT_TRUE(FilesIn("site") == asSaved);
    EXPECT_EQ(leftBeside(), std::vector<std::string>{});

    // The first file's flush, and the last flush before the swap (the new folder's own).
    std::vector<long> flushes;
    for (std::size_t k = 0; k < operations.size(); ++k)
        if (operations[k].operation == Operation::Flush &&
            operations[k].file.find(".site.new-") != std::string::npos)
            flushes.push_back(static_cast<long>(k) + 1);
    ASSERT_GT(flushes.size(), asSaved.size());
    // The export over the earlier site with file operation `failing` failing (EIO).
    const auto exportFailingAt = [&](long failing) {
        earlierSite();
        dosfile::testseam::seam = {};
        dosfile::testseam::seam.active = true;
        dosfile::testseam::seam.failAt = failing;
        dosfile::testseam::seam.failErrno = EIO;
        const ToolRun run = RunTool(args);
        dosfile::testseam::seam = {};
        return run;
    };
    for (const long failing : {flushes.front(), flushes.back()}) {
        SCOPED_TRACE("operation " + std::to_string(failing) + " fails");
        const ToolRun run = exportFailingAt(failing);
        EXPECT_EQ(run.status, leaguetool::IoStatus);
        EXPECT_NE(run.err.find("cannot write the site"), std::string::npos) << run.err;
        EXPECT_TRUE(FilesIn("site") == asArchived);
        EXPECT_EQ(leftBeside(), std::vector<std::string>{});
    }

    // The flush of the folder holding the site, after the swap: a failure still, but the new
    // site is in place and the message says so.
    long lastFlush = 0;
    for (std::size_t k = 0; k < operations.size(); ++k)
        if (operations[k].operation == Operation::Flush) lastFlush = static_cast<long>(k) + 1;
    ASSERT_GT(lastFlush, flushes.back());
    const ToolRun run = exportFailingAt(lastFlush);
    EXPECT_EQ(run.status, leaguetool::IoStatus);
    EXPECT_NE(run.err.find("the new one is in place"), std::string::npos) << run.err;
    EXPECT_TRUE(FilesIn("site") == asSaved);
    EXPECT_EQ(leftBeside(), std::vector<std::string>{});
}

}  // namespace
