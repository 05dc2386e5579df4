// Saves under injected failures: every operation of the shut-down save and of the save at a
// change of league fails in turn, and each time the program stops with its error number,
// every file is its old or its new version as a whole, the files of the save changed
// together, no dot-file is left, and the table agrees with the scores.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "league/league_data.h"
#include "league/league_info.h"
#include "league/league_table_file.h"
#include "league/settings.h"
#include "matches/calendar.h"
#include "matches/posting.h"
#include "platform/dos_file.h"
#include "platform/headless.h"
#include "shell/startup.h"
#include "support/fatal.h"
#include "support/league_check.h"
#include "support/program.h"
#include "support/temp_dir.h"

using namespace testsupport;
using dosfile::testseam::Operation;

namespace {

constexpr int ContinueColumn = 40, ContinueRow = 33;  // the About box's button
constexpr int ExitColumn = 70, ExitRow = 12;          // the main menu's exit button

using Files = std::map<std::string, std::vector<std::uint8_t>>;

Files Snapshot() {
    Files files;
    for (const auto& name : DirectoryNames()) files[name] = ReadBytes(name);
    return files;
}

// The sample league PRM loaded as at start-up, with a result entered, a deduction made and
// another team and stripe colour chosen, so that every file of a save changes.
void StartWithChanges() {
    FreshProcess();
    for (const auto& name : DirectoryNames()) std::filesystem::remove(name);
    CopySample();
    settings::ReadSettings();
    calendar::InitCalendar();
    shell::StartUp();
    league::League& lg = league::Current();
    bool entered = false;
    for (int i = 1; i <= lg.params.teamCount && !entered; ++i) {
        for (int j = 1; j <= lg.params.teamCount && !entered; ++j) {
            if (i == j || league::Cell(i, j).homeGoals != league::NotPlayed) continue;
            posting::PostResult(i, j, 4, 1);
            entered = true;
        }
    }
    ASSERT_TRUE(entered);
    lg.teams[3].pointsDeducted = static_cast<std::int16_t>(lg.teams[3].pointsDeducted + 2);
    lg.teams[3].points = static_cast<std::int16_t>(lg.teams[3].points - 2);
    lg.currentTeam = 5;
    settings::Current().stripeColour = 4;
}

struct Scenario {
    const char* label;
    std::function<void()> save;
    std::vector<std::string> savedFiles;  // the files of the one save, which change together
};

const Scenario ShutDown{
    "ShutDown", [] { shell::ShutDown(); }, {"LeagTabl.PRM", "Scores.PRM", "Settings.REC"}};
const Scenario Switch{"ChangeOfLeague",
                      [] { leagueinfo::SwitchLeague("NCL"); },
                      {"LeagTabl.PRM", "Scores.PRM", "LeagInfo.PRM"}};

void PrintTo(const Scenario& s, std::ostream* os) {
    *os << s.label;
}

void Arm(long failAt, int err) {
    dosfile::testseam::seam = {true, failAt, err, 0, 0, {}};
}

void Disarm() {
    dosfile::testseam::Seam& seam = dosfile::testseam::seam;
    seam.active = false;
}

// What a run without failures leaves, and the operations it took.
struct Reference {
    Files before;
    Files after;
    std::vector<dosfile::testseam::Entry> log;
};

Reference RunWithoutFailure(const Scenario& scenario) {
    Reference ref;
    StartWithChanges();
    ref.before = Snapshot();
    Arm(0, 0);
    const auto stop = Stops(scenario.save);
    Disarm();
    ref.log = dosfile::testseam::seam.log;
    EXPECT_FALSE(stop.has_value()) << stop->Message();
    ref.after = Snapshot();
    return ref;
}

std::vector<std::string> Names(const Files& files) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files) names.push_back(name);
    return names;
}

std::string Version(const Reference& ref, const Files& now, const std::string& name) {
    if (now.at(name) == ref.before.at(name)) return "old";
    return now.at(name) == ref.after.at(name) ? "new" : "neither";
}

// Every file is its old or its new version, the files of the save are all old or all new,
// no dot-file is left and both leagues' tables agree with their scores.
void ExpectOldOrNewThroughout(const Reference& ref, const Scenario& scenario) {
    const Files now = Snapshot();
    ASSERT_EQ(Names(now), Names(ref.before));
    for (const auto& [name, bytes] : now) EXPECT_NE(Version(ref, now, name), "neither") << name;
    const std::string saved = Version(ref, now, scenario.savedFiles[0]);
    for (const auto& name : scenario.savedFiles) EXPECT_EQ(Version(ref, now, name), saved) << name;
    for (const char* code : {"PRM", "NCL"}) {
        EXPECT_EQ(LeagueProblems(code), std::vector<std::string>{});
    }
}

class SaveFaults : public ::testing::TestWithParam<Scenario> {
  protected:
    TempDir dir;
};

TEST_P(SaveFaults, EveryFailingOperationStopsWithOldOrNewFilesThatAgree) {
    const Scenario& scenario = GetParam();
    const Reference ref = RunWithoutFailure(scenario);
    for (const auto& name : scenario.savedFiles) ASSERT_NE(ref.before.at(name), ref.after.at(name));
    const long operations = static_cast<long>(ref.log.size());
    ASSERT_GT(operations, 0);
    long saveOperations = 0;  // up to the last flush of the directory
    for (long i = 0; i < operations; ++i) {
        if (ref.log[static_cast<std::size_t>(i)].file == ".") saveOperations = i + 1;
    }

    for (const int err : {EIO, EACCES}) {
        for (long n = 1; n <= operations; ++n) {
            SCOPED_TRACE("operation " + std::to_string(n) + " of " + std::to_string(operations) +
                         " fails with errno " + std::to_string(err));
            StartWithChanges();
            Arm(n, err);
            const auto stop = Stops(scenario.save);
            Disarm();
            // After the save, the change of league reads the new league's files.
            const bool writing = n <= saveOperations;
            ASSERT_TRUE(stop.has_value());
            EXPECT_EQ(stop->code, dosfile::DosErrorFromErrno(err, writing));
            ExpectOldOrNewThroughout(ref, scenario);
            if (HasFailure()) return;
        }
    }
}

// The process killed just before each operation in turn, then started again: the save has
// happened wholly or not at all.
TEST_P(SaveFaults, AKillAtAnyMomentIsMadeGoodAtTheNextStart) {
    const Scenario& scenario = GetParam();
    const Reference ref = RunWithoutFailure(scenario);
    const long operations = static_cast<long>(ref.log.size());
    std::set<std::string> outcomes;
    for (long n = 1; n <= operations; ++n) {
        SCOPED_TRACE("killed before operation " + std::to_string(n) + " of " +
                     std::to_string(operations));
        StartWithChanges();
        const pid_t pid = fork();
        if (pid == 0) {
            dosfile::testseam::seam = {true, 0, 0, n, 0, {}};
            Stops(scenario.save);
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        if (Exists(std::string(dosfile::JournalName))) {
            // Broken off while the files were being put in place: the next start puts the
            // old ones back before it reads them, and, ended at once, writes them unchanged.
            outcomes.insert("journal left");
            FreshProcess();
            headless::QueueClick(ContinueColumn, ContinueRow);
            headless::QueueClick(ExitColumn, ExitRow);
            ASSERT_EQ(shell::Run(), 0);
            EXPECT_EQ(Version(ref, Snapshot(), scenario.savedFiles[0]), "old");
        } else {
            dosfile::RecoverSave();  // as the next start does, for the dot-files left
        }
        ExpectOldOrNewThroughout(ref, scenario);
        outcomes.insert(Version(ref, Snapshot(), scenario.savedFiles[0]));
        if (HasFailure()) return;
    }
    // Kills both before and after the moment the new files count, and while they were
    // being put in place.
    EXPECT_EQ(outcomes, (std::set<std::string>{"journal left", "new", "old"}));
}

using Log = std::vector<dosfile::testseam::Entry>;

// Where the log first holds `op` on `file` at or after `from`; -1 when it does not.
long Find(const Log& log, Operation op, const std::string& file, long from = 0) {
    for (auto i = static_cast<std::size_t>(from); i < log.size(); ++i) {
        if (log[i].operation == op && log[i].file == file) return static_cast<long>(i);
    }
    return -1;
}

long FindLast(const Log& log, Operation op, const std::string& file) {
    long at = -1;
    for (long i = Find(log, op, file); i >= 0; i = Find(log, op, file, i + 1)) at = i;
    return at;
}

// For every file: all its writes, then its flush to disk and close, then its rename over the
// old file; after the last rename, the directory's flush. Gives the last rename.
long ExpectDurableOrder(const Log& log, const std::vector<std::string>& files) {
    long lastRename = -1;
    for (const auto& file : files) {
        SCOPED_TRACE(file);
        const long written = FindLast(log, Operation::Write, file);
        const long flushed = Find(log, Operation::Flush, file);
        const long closed = FindLast(log, Operation::Close, file);
        const long renamed = Find(log, Operation::Rename, file);
        EXPECT_GE(written, 0);
        EXPECT_GT(flushed, written);
        EXPECT_GT(closed, flushed);
        EXPECT_GT(renamed, closed);
        lastRename = std::max(lastRename, renamed);
    }
    EXPECT_GT(Find(log, Operation::Flush, ".", lastRename), lastRename);
    return lastRename;
}

TEST_P(SaveFaults, EveryFileIsWrittenAndFlushedBeforeItIsRenamedAndTheDirectoryFlushedAfter) {
    const Log log = RunWithoutFailure(GetParam()).log;
    const long lastRename = ExpectDurableOrder(log, GetParam().savedFiles);
    // The journal, which lets the old files be put back after a crash, is on disk before any
    // file is replaced, and is removed only once every rename is on disk too.
    const std::string journal(dosfile::JournalName);
    const long journalInPlace = ExpectDurableOrder(log, {journal});
    const long journalKept = Find(log, Operation::Flush, ".", journalInPlace);
    for (const auto& file : GetParam().savedFiles) {
        EXPECT_GT(Find(log, Operation::Rename, file), journalKept) << file;
    }
    const long renamesKept = Find(log, Operation::Flush, ".", lastRename);
    const long journalRemoved = Find(log, Operation::Remove, journal);
    EXPECT_GT(journalRemoved, renamesKept);
    EXPECT_GT(Find(log, Operation::Flush, ".", journalRemoved), journalRemoved);
}

// One rename replaces a single file whole, with no journal: the same order holds for it (the
// league table alone, as check --repair writes it).
TEST(SaveOrder, AOneFileSaveIsWrittenAndFlushedBeforeItIsRenamedAndTheDirectoryFlushedAfter) {
    TempDir dir;
    StartWithChanges();
    Arm(0, 0);
    const auto stop = Stops([] { tablefile::WriteLeagueTable(); });
    Disarm();
    ASSERT_FALSE(stop.has_value()) << stop->Message();
    const Log log = dosfile::testseam::seam.log;
    ExpectDurableOrder(log, {"LeagTabl.PRM"});
    EXPECT_EQ(Find(log, Operation::Open, std::string(dosfile::JournalName)), -1);
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveFaults, ::testing::Values(ShutDown, Switch),
                         [](const auto& param) { return std::string(param.param.label); });

}  // namespace
