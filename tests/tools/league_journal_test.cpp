// pitchkeeper-league and the change journal a session of Pitchkeeper left: a changing
// command puts it back and saves it first; export and check read the league with it put back
// in memory only.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "league/change_records.h"
#include "platform/dos_file.h"
#include "support/journal_records.h"
#include "support/league_check.h"
#include "support/program.h"
#include "support/temp_dir.h"
#include "tools/tool_run.h"

using namespace testsupport;
using changerecords::Kind;
using changerecords::Record;

namespace {

const std::string JournalFile = ".Pitchkeeper.TST.changes";

// Builds the bytes of a journal from rows of home team, away team, home goals and away goals. A
// row needs four numbers, since they are read by index without a check: {1, 2, 3, 0} is Team 1 v
// Team 2, 3-0.
std::vector<std::uint8_t> Journal(const std::vector<std::vector<int>>& results) {
    std::vector<changerecords::Record> records;
    for (const std::vector<int>& r : results)
        records.push_back(ResultRecord(r[0], r[1], r[2], r[3]));
    return JournalBytes(records);
}

// A league without results on disk, and beside it a journal with two. The results are in neither
// the table nor the scores file, so where they turn up in output they came from the journal.
class ToolJournal : public ::testing::Test {
  protected:
    void SetUp() override {
        FreshProcess();
        ASSERT_EQ(MakeTestLeague(4).status, 0);
        journal = Journal({{1, 2, 3, 0}, {4, 3, 1, 1}});
        WriteBytes(JournalFile, journal);
        table = ReadBytes("LeagTabl.TST");
        scores = ReadBytes("Scores.TST");
    }
    // Compares the files with the bytes held in the members. A test that writes another journal
    // has to store it in journal as well, as the one with team 25 does, or this compares with the
    // wrong one.
    bool FilesAsMade() const {
        return ReadBytes("LeagTabl.TST") == table && ReadBytes("Scores.TST") == scores &&
               ReadBytes(JournalFile) == journal;
    }
    TempDir dir;
    std::vector<std::uint8_t> journal, table, scores;
};

TEST_F(ToolJournal, ExportAndCheckReadTheLeagueWithTheJournalInMemoryOnly) {
    // The notice is compared with the error stream, apart from the output, so an exported CSV
    // stays clear of it. Its count is the number of records in the journal.
    const std::string said =
        "pitchkeeper-league: read with the 2 changes of a session that ended without saving put "
        "back, in memory only (.Pitchkeeper.TST.changes is kept until pitchkeeper or a "
        "changing command saves them).\n";
    const ToolRun exported = RunTool({"export", "fixtures"});
    EXPECT_EQ(exported.status, 0);
    EXPECT_EQ(exported.err, said);
    EXPECT_NE(exported.out.find("Team 1,Team 2,3,0"), std::string::npos) << exported.out;
    EXPECT_NE(exported.out.find("Team 4,Team 3,1,1"), std::string::npos);

    const ToolRun checked = RunTool({"check"});
    // The changes go into both the table and the scores in memory, so the two agree and check
    // passes.
    EXPECT_EQ(checked.status, 0) << checked.out;
    EXPECT_EQ(checked.err, said);
    // Run after both commands, so it covers the export as well as the check.
    EXPECT_TRUE(FilesAsMade());
}

TEST_F(ToolJournal, AChangingCommandPutsTheJournalBackAndSavesItFirst) {
    // The imported match is the return fixture, Team 2 v Team 1. The 3-0 of Team 1 v Team 2 looked
    // for at the end can therefore have come from the journal alone.
    WriteText("results.csv", "Date,Home,Away,HomeGoals,AwayGoals\n2026-09-05,Team 2,Team 1,1,0\n");
    const ToolRun imported = RunTool({"import", "--any-date", "results.csv"});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.err,
              "pitchkeeper-league: 2 changes entered in a session that ended without saving "
              "were put back.\n");
    // Once its changes are saved the journal has to go, or the next command would put them back
    // again.
    EXPECT_FALSE(Exists(JournalFile));
    EXPECT_EQ(LeagueProblems("TST"), std::vector<std::string>{});
    const ToolRun after = RunTool({"export", "fixtures"});
    // No notice this time: the results are now in the league files themselves.
    EXPECT_EQ(after.err, "");
    EXPECT_NE(after.out.find("Team 1,Team 2,3,0"), std::string::npos);
}

TEST_F(ToolJournal, AJournalThatDoesNotFitIsSetAsideByAChangingCommandAndIgnoredByTheOthers) {
    // The first record fits the league and the second does not, as there is no team 25 among 4.
    // The journal is taken whole or not at all: the scores file is compared at the end and must
    // not hold the 3-0 of the first record.
    journal = Journal({{1, 2, 3, 0}, {1, 25, 1, 0}});
    WriteBytes(JournalFile, journal);
    const std::string fault =
        "pitchkeeper-league: The changes of a session that ended without saving could not be put "
        "back: a change names team 25 of a league of 4 teams.";
    const ToolRun checked = RunTool({"check"});
    // A command that just reads gives the reason and moves nothing, so the message ends without
    // saying where the changes are kept.
    EXPECT_EQ(checked.err, fault + "\n");
    EXPECT_TRUE(FilesAsMade());

    // With --repair the same command counts as a changing one, so it sets the journal aside under
    // a new name, bytes unchanged, and still succeeds.
    const ToolRun repaired = RunTool({"check", "--repair"});
    EXPECT_EQ(repaired.status, 0);
    EXPECT_EQ(repaired.err, fault + " They are kept in .Pitchkeeper.TST.changes.bad.\n");
    EXPECT_FALSE(Exists(JournalFile));
    EXPECT_EQ(ReadBytes(JournalFile + ".bad"), journal);
    EXPECT_EQ(ReadBytes("Scores.TST"), scores);
}

TEST_F(ToolJournal, ANewLeagueInPlaceOfTheOldSetsItsJournalAside) {
    // The new league has the same teams, so the old journal would fit it. It must be set aside all
    // the same, since its results belong to the league replaced.
    const ToolRun made = MakeTestLeague(4, {"--force"});
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.err,
              "pitchkeeper-league: the changes a session of pitchkeeper left unsaved in the league "
              "replaced are kept in .Pitchkeeper.TST.changes.bad, not put back.\n");
    EXPECT_FALSE(Exists(JournalFile));
    EXPECT_EQ(ReadBytes(JournalFile + ".bad"), journal);

    // One set aside before is not replaced.
    const std::vector<std::uint8_t> second = Journal({{2, 1, 0, 0}});
    // Other contents than the first journal, so that the comparisons tell which one each file
    // holds. The second takes the suffix .bad.2 and leaves .bad as it was.
    WriteBytes(JournalFile, second);
    EXPECT_EQ(MakeTestLeague(4, {"--force"}).status, 0);
    EXPECT_EQ(ReadBytes(JournalFile + ".bad"), journal);
    EXPECT_EQ(ReadBytes(JournalFile + ".bad.2"), second);
}

// While Pitchkeeper runs, its journal holds changes it has not saved yet: a read says so.
TEST_F(ToolJournal, AReadWhilePitchkeeperRunsNamesItsUnsavedChanges) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        const dosfile::DirectoryLock lock;  // as the program holds it
        [[maybe_unused]] const ssize_t said = write(ready[1], "x", 1);
        pause();
        _exit(0);
    }
    char x = 0;
    ASSERT_EQ(read(ready[0], &x, 1), 1);
    const ToolRun exported = RunTool({"export", "fixtures"});
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(exported.status, 0);
    EXPECT_EQ(exported.err,
              "pitchkeeper-league: read with the 2 changes not yet saved by the running "
              "Pitchkeeper put back, in memory only (.Pitchkeeper.TST.changes is kept until it "
              "saves them).\n");
    EXPECT_TRUE(FilesAsMade());
}

// A journal whose removal is refused after its changes were saved (an append-only file, a
// directory that refuses unlinking) is emptied, or else renamed aside, so that it is never put
// back over a later save; when nothing works the command stops and says so. Putting a journal
// back a second time does not give the same league once a later save changed one of its
// matches: the correction below would be undone.
TEST_F(ToolJournal, AJournalThatCannotBeRemovedIsNeverPutBackOverALaterSave) {
    WriteText("correction.csv",
              "Date,Home,Away,HomeGoals,AwayGoals\n2026-08-08,Team 1,Team 2,1,1\n");
    struct Case {
        int refusals;
        bool emptied, renamed;
    };
    for (const Case c : {Case{1, true, false}, Case{2, false, true}}) {
        SCOPED_TRACE(c.refusals);
        WriteBytes("LeagTabl.TST", table);
        WriteBytes("Scores.TST", scores);
        WriteBytes(JournalFile, journal);
        std::filesystem::remove(JournalFile + ".saved");
        dosfile::testseam::seam.retireRefusals = c.refusals;
        const ToolRun putBack = RunTool({"check", "--repair"});
        EXPECT_EQ(putBack.status, 0) << putBack.err;
        EXPECT_EQ(dosfile::testseam::seam.retireRefusals, 0);
        EXPECT_EQ(Exists(JournalFile), c.emptied);
        EXPECT_EQ(ReadBytes(JournalFile), std::vector<std::uint8_t>{});
        EXPECT_EQ(ReadBytes(JournalFile + ".saved"),
                  c.renamed ? journal : std::vector<std::uint8_t>{});
        ASSERT_EQ(RunTool({"import", "--any-date", "correction.csv"}).status, 0);
        const ToolRun again = RunTool({"check", "--repair"});
        EXPECT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(again.err, "");
        const ToolRun exported = RunTool({"export", "fixtures"});
        EXPECT_NE(exported.out.find("Team 1,Team 2,1,1"), std::string::npos) << exported.out;
        EXPECT_NE(exported.out.find("Team 4,Team 3,1,1"), std::string::npos);
        EXPECT_EQ(LeagueProblems("TST"), std::vector<std::string>{});
    }
    // Neither removed, emptied nor renamed: saved, then stopped, saying so.
    WriteBytes(JournalFile, journal);
    dosfile::testseam::seam.retireRefusals = 3;
    const ToolRun stopped = RunTool({"check", "--repair"});
    dosfile::testseam::seam.retireRefusals = 0;
    EXPECT_EQ(stopped.status, 5);
    EXPECT_EQ(stopped.err,
              "pitchkeeper-league: Runtime error 5 at RemoveChanges .Pitchkeeper.TST.changes.\n"
              "pitchkeeper-league: its changes are saved, but the journal can be neither removed, "
              "emptied nor renamed, and would be put back again over later saves: remove it by "
              "hand.\n");
}

// A changing command killed at every file operation of its put-back, its save and its
// import, with the journal's removal refused: the next run ends with the journal's changes
// and the import's correction, never with the journal put back over the correction.
TEST_F(ToolJournal, AKillAtAnyStepNeverPutsASavedJournalBackOverALaterSave) {
    WriteText("correction.csv",
              "Date,Home,Away,HomeGoals,AwayGoals\n2026-08-08,Team 1,Team 2,1,1\n");
    long step = 1;
    for (;; ++step) {
        WriteBytes("LeagTabl.TST", table);
        WriteBytes("Scores.TST", scores);
        WriteBytes(JournalFile, journal);
        const bool killed =
            ToolKilledAt(step, {"import", "--any-date", "correction.csv"}, /*retireRefusals=*/1);
        SCOPED_TRACE("killed before operation " + std::to_string(step));
        EXPECT_EQ(RunTool({"import", "--any-date", "correction.csv"}).status, 0);
        EXPECT_EQ(RunTool({"check", "--repair"}).status, 0);
        const ToolRun exported = RunTool({"export", "fixtures"});
        EXPECT_NE(exported.out.find("Team 1,Team 2,1,1"), std::string::npos) << exported.out;
        EXPECT_NE(exported.out.find("Team 4,Team 3,1,1"), std::string::npos);
        EXPECT_EQ(ReadBytes(JournalFile), std::vector<std::uint8_t>{});
        EXPECT_EQ(LeagueProblems("TST"), std::vector<std::string>{});
        if (!killed || HasFailure()) break;
    }
    EXPECT_GT(step, 20);  // the kills reached the import's own save
}

// A journal longer than any session could write (here: valid records, a thousand times more
// than a league of 4 teams could hold) is set aside as damaged without being read.
TEST_F(ToolJournal, AJournalLongerThanAnySessionIsSetAsideUnread) {
    std::vector<changerecords::Record> records(20000, ResultRecord(1, 2, 3, 0));
    journal = JournalBytes(records);
    WriteBytes(JournalFile, journal);
    dosfile::testseam::seam = {};
    dosfile::testseam::seam.active = true;
    const ToolRun repaired = RunTool({"check", "--repair"});
    const auto log = dosfile::testseam::seam.log;
    dosfile::testseam::seam = {};
    EXPECT_EQ(repaired.status, 0) << repaired.err;
    EXPECT_EQ(repaired.err,
              "pitchkeeper-league: The changes of a session that ended without saving could not "
              "be put back: it is longer than any session of a league of 4 teams could write. "
              "They are kept in .Pitchkeeper.TST.changes.bad.\n");
    for (const dosfile::testseam::Entry& e : log)
        EXPECT_FALSE(e.operation == dosfile::testseam::Operation::Read && e.file == JournalFile);
    EXPECT_EQ(ReadBytes(JournalFile + ".bad"), journal);
    EXPECT_EQ(ReadBytes("Scores.TST"), scores);
}

// A journal that is a symbolic link (to another league's journal) is not followed: read
// commands leave it, a changing command sets the link aside, and the other file is untouched.
TEST_F(ToolJournal, AJournalThatIsASymbolicLinkIsSetAsideUnread) {
    std::filesystem::create_directory("other");
    WriteBytes("other/.Pitchkeeper.TST.changes", journal);
    std::filesystem::remove(JournalFile);
    std::filesystem::create_symlink("other/.Pitchkeeper.TST.changes", JournalFile);
    const std::string fault =
        "pitchkeeper-league: The changes of a session that ended without saving could not be put "
        "back: it is a symbolic link, not a journal of its own.";
    const ToolRun checked = RunTool({"check"});
    EXPECT_EQ(checked.status, 0);
    EXPECT_EQ(checked.err, fault + "\n");
    const ToolRun repaired = RunTool({"check", "--repair"});
    EXPECT_EQ(repaired.status, 0);
    EXPECT_EQ(repaired.err, fault + " They are kept in .Pitchkeeper.TST.changes.bad.\n");
    EXPECT_TRUE(std::filesystem::is_symlink(JournalFile + ".bad"));
    EXPECT_EQ(ReadBytes("Scores.TST"), scores);
    EXPECT_EQ(ReadBytes("other/.Pitchkeeper.TST.changes"), journal);
}

}  // namespace

// The season a journal belongs to is archived with its changes, and the journal is not left
// behind to fall on the next season.
TEST_F(ToolJournal, NewSeasonArchivesTheChangesOfTheJournalAndLeavesNoneForTheNextSeason) {
    const ToolRun rolled =
        RunTool({"new-season", "-l", "TST", "--force", "--first-day", "2027-08-14"});
    ASSERT_EQ(rolled.status, 0) << rolled.err;
    EXPECT_NE(rolled.err.find("2 changes entered in a session that ended without saving were "
                              "put back."),
              std::string::npos)
        << rolled.err;
    EXPECT_FALSE(Exists(JournalFile));
    // The changes were saved and not rejected, so there is no copy set aside either.
    EXPECT_FALSE(Exists(JournalFile + ".bad"));
    // Team 1 against team 2 is the first match of the scores: 3-0 from the journal.
    EXPECT_EQ(ReadText("archive/TST-2026/Scores.TST").rfind("3 0 ", 0), 0u);
    // The same first match in the new season is -1 -1, not played. Searching backwards from
    // position 0 can match at the very start alone, so this tests how the file begins.
    EXPECT_EQ(ReadText("Scores.TST").rfind("-1 -1 ", 0), 0u);
}
