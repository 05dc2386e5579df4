// The change journal in the whole program, headless: what a session keeps, what the next
// start and a change of league put back, and a journal that cannot be kept.
#include "league/change_journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "league/change_records.h"
#include "league/league_data.h"
#include "league/league_table_file.h"
#include "league/settings.h"
#include "platform/dos_file.h"
#include "platform/headless.h"
#include "shell/startup.h"
#include "support/journal_records.h"
#include "support/league_check.h"
#include "support/program.h"
#include "support/temp_dir.h"

using namespace testsupport;
using changerecords::Kind;
using changerecords::Record;

namespace {

// The name the program writes, a dot-file with one journal for each league code. A journal found
// on disk may be spelt in another letter case.
const std::string PrmJournal = ".Pitchkeeper.PRM.changes";
const std::string NclJournal = ".Pitchkeeper.NCL.changes";

// These helpers only queue events. Nothing happens until shell::Run reads them, so they must be
// called in the order the session meets the screens.
void AboutContinue() {
    headless::QueueClick(40, 33);
}
void OpenDeductions() {
    headless::QueueClick(15, 1);  // League
    headless::QueueClick(10, 6);  // Deduct league points
}
// Needs the deductions screen to be open and stays on it, so it can be called again at once. The
// keys must end with the return that enters the number.
void DeductFromTeam1(const char* keys) {
    headless::QueueClick(45, 12);  // Change Number of Points Deducted
    headless::QueueClick(30, 13);  // team 1
    headless::QueueKeys(keys);
}
// Starts from the main menu, so a test has to leave any other screen first.
void ChangeToNcl() {
    headless::QueueClick(15, 1);   // League
    headless::QueueClick(10, 9);   // Change to a different league
    headless::QueueClick(30, 13);  // Northern Counties League
}

// The words of the Information box under its heading, its rows joined.
std::string BoxWords() {
    // The rows are joined with single blanks, so the tests compare whole sentences and do not
    // depend on where the box wraps them.
    std::string words;
    for (int row = 19; row <= 40; ++row) {
        std::string line = Cells(row, 25, 56);
        // On a blank row the search gives npos, the erase empties the line and the row is skipped
        // below.
        line.erase(0, line.find_first_not_of(' '));
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (line.empty() || line.find("Continue") != std::string::npos) continue;
        words += (words.empty() ? "" : " ") + line;
    }
    return words;
}

// The league's files after a run, as the next start reads them.
league::FixtureCell CellOnDisk(const std::string& code, int home, int away) {
    // LeagueProblems must run first: it loads the league from its files, and Cell then reads that
    // copy instead of what the session left in memory.
    EXPECT_EQ(LeagueProblems(code), std::vector<std::string>{});
    return league::Cell(home, away);
}

league::TeamRecord TeamOnDisk(const std::string& code, int team) {
    EXPECT_EQ(LeagueProblems(code), std::vector<std::string>{});
    // The team records are read from the table file before Team is asked for one, so the value is
    // what was saved.
    tablefile::ReadLeagueTable();
    return league::Team(team);
}

// FreshProcess stands for a new start of the program and CopySample lays out the league files. A
// test that calls only the first goes on with the files the earlier session left.
class Journal : public ::testing::Test {
  protected:
    void SetUp() override {
        FreshProcess();
        CopySample();
    }
    // The seam is shared by the whole test program, so a failure set in one test would otherwise
    // reach the next.
    void TearDown() override { dosfile::testseam::seam = {}; }
    TempDir dir;
};

TEST_F(Journal, AChangeIsKeptAtOnceAndASavedSessionLeavesNoJournal) {
    AboutContinue();
    OpenDeductions();
    DeductFromTeam1("7\r");
    // The script runs out in the middle of the session, so Run never reaches the save on exit.
    EXPECT_THROW(shell::Run(), headless::ScriptExhausted);  // the session ends unsaved
    const changerecords::Reading kept = changerecords::Decode(ReadBytes(PrmJournal));
    ASSERT_EQ(kept.records.size(), 1u);
    EXPECT_EQ(kept.records[0].kind, Kind::Deduction);
    EXPECT_EQ(kept.records[0].deduction, 7);

    // No CopySample here: the journal of the first session must still be in place for this start
    // to find.
    FreshProcess();
    headless::QueueClick(40, 24);  // the put-back box's Continue
    AboutContinue();
    OpenDeductions();
    DeductFromTeam1("3\r");
    headless::QueueClick(45, 30);  // Return to Main Menu
    headless::QueueClick(70, 12);  // Exit
    EXPECT_EQ(shell::Run(), 0);
    EXPECT_FALSE(Exists(PrmJournal));
    // The new deduction replaces the 7 put back at the start; adding them would give 10.
    EXPECT_EQ(TeamOnDisk("PRM", 1).pointsDeducted, 3);
}

TEST_F(Journal, EachChangeIsOnDiskBeforeTheNextKeyIsRead) {
    // The script ends after the last change: the wait for the next key throws, so every flush
    // counted by then came before that key was read. The journal's data is flushed at each
    // change; the directory once, when the journal's name is new.
    for (const int changes : {1, 2}) {
        SCOPED_TRACE(changes);
        FreshProcess();
        const TempDir own;
        CopySample();
        dosfile::testseam::seam = {};
        dosfile::testseam::seam.active = true;
        AboutContinue();
        OpenDeductions();
        for (int k = 1; k <= changes; ++k) DeductFromTeam1(k == 1 ? "7\r" : "3\r");
        EXPECT_THROW(shell::Run(), headless::ScriptExhausted);
        EXPECT_EQ(changerecords::Decode(ReadBytes(PrmJournal)).records.size(),
                  static_cast<std::size_t>(changes));
        EXPECT_EQ(dosfile::testseam::seam.flushes,
                  (std::map<std::string, int>{{PrmJournal, changes}, {".", 1}}));
    }
}

// A journal whose removal is refused once its changes are saved (an append-only file) is
// emptied, so that no later start puts it back; when it can be neither removed, emptied nor
// renamed, the program stops and says so.
TEST_F(Journal, AJournalThatCannotBeRemovedAfterASaveIsEmptiedOrStopsTheProgram) {
    dosfile::testseam::seam.retireRefusals = 1;  // the removal at Exit
    AboutContinue();
    OpenDeductions();
    DeductFromTeam1("3\r");
    headless::QueueClick(45, 30);  // Return to Main Menu
    headless::QueueClick(70, 12);  // Exit
    EXPECT_EQ(shell::Run(), 0);
    EXPECT_TRUE(Exists(PrmJournal));
    EXPECT_EQ(ReadBytes(PrmJournal), std::vector<std::uint8_t>{});
    EXPECT_EQ(TeamOnDisk("PRM", 1).pointsDeducted, 3);

    FreshProcess();
    WriteBytes(PrmJournal, JournalBytes({ResultRecord(1, 2, 4, 0)}));
    dosfile::testseam::seam.retireRefusals = 3;
    EXPECT_EQ(shell::Run(), 5);
    EXPECT_NE(headless::NormalScreenText().find(
                  "Runtime error 5 at RemoveChanges .Pitchkeeper.PRM.changes."),
              std::string::npos)
        << headless::NormalScreenText();
    EXPECT_EQ(CellOnDisk("PRM", 1, 2).homeGoals, 4);  // saved before the stop
}

TEST_F(Journal, TheNextStartPutsBackEveryRecordOnceSavesAndSaysSo) {
    // Redone in order, the last word on a match counting; twice the same record is one state.
    WriteBytes(PrmJournal, JournalBytes({ResultRecord(1, 2, 4, 0), ResultRecord(1, 2, 4, 0),
                                         ResultRecord(3, 1, 2, 2), ResultRecord(3, 1, -2, -2),
                                         ResultRecord(2, 3, 1, 5)}));
    EXPECT_THROW(shell::Run(), headless::ScriptExhausted);  // waits in the box
    // All five records are counted, including the repeated one and the one a later record
    // overrules.
    EXPECT_EQ(BoxWords(),
              "5 changes entered in a session that ended without "
              "saving were put back.");
    EXPECT_FALSE(Exists(PrmJournal));
    EXPECT_EQ(CellOnDisk("PRM", 1, 2).homeGoals, 4);
    // The two cells are read from the league that CellOnDisk has just loaded. The later record for
    // this match, -2 and -2, wins over 2 and 2.
    EXPECT_EQ(league::Cell(3, 1).homeGoals, league::Postponed);
    EXPECT_EQ(league::Cell(2, 3).awayGoals, 5);
}

TEST_F(Journal, DisplayChoicesPutBackReachSettingsRecAndTheLeagueItNamesStays) {
    std::vector<std::uint8_t> settings = ReadBytes("Settings.REC");
    const Record choices = ChoicesRecord({1, 0, 1, 5});
    // A result after the choices: they are saved all the same.
    WriteBytes(PrmJournal, JournalBytes({choices, ResultRecord(1, 2, 4, 0)}));
    EXPECT_THROW(shell::Run(), headless::ScriptExhausted);
    std::copy(choices.choices.begin(), choices.choices.end(), settings.begin() + 1);
    EXPECT_EQ(ReadBytes("Settings.REC"), settings);
    EXPECT_EQ(settings::Current().stripeColour, 5);
    EXPECT_EQ(CellOnDisk("PRM", 1, 2).homeGoals, 4);
}

TEST_F(Journal, AJournalSpeltInAnotherLetterCaseIsPutBackAndRemovedOnce) {
    // On a file system that tells capitals from small letters this is a different name from
    // PrmJournal, so the program has to find it by a search that ignores case.
    WriteBytes(".pitchkeeper.prm.CHANGES", JournalBytes({ResultRecord(1, 2, 2, 2)}));
    EXPECT_THROW(shell::Run(), headless::ScriptExhausted);
    EXPECT_EQ(CellOnDisk("PRM", 1, 2).homeGoals, 2);
    EXPECT_FALSE(Exists(".pitchkeeper.prm.CHANGES"));
}

TEST_F(Journal, ATornLastRecordIsIgnoredAndTheRestPutBack) {
    std::vector<std::uint8_t> bytes =
        JournalBytes({ResultRecord(1, 2, 6, 1), ResultRecord(2, 1, 0, 9)});
    // Five bytes less leave the second record incomplete, as when a write is broken off, while the
    // first is still whole.
    bytes.resize(bytes.size() - 5);
    WriteBytes(PrmJournal, bytes);
    EXPECT_THROW(shell::Run(), headless::ScriptExhausted);
    EXPECT_NE(BoxWords().find("1 change entered in a session that ended without saving was "
                              "put back."),
              std::string::npos);
    // This call reloads the league, so it has to come before the direct look at the other match.
    const int before = CellOnDisk("PRM", 1, 2).homeGoals;
    EXPECT_EQ(before, 6);
    EXPECT_NE(league::Cell(2, 1).awayGoals, 9);
}

TEST_F(Journal, AJournalThatDoesNotFitIsAppliedNotAtAllAndSetAside) {
    const auto table = ReadBytes("LeagTabl.PRM");
    const auto scores = ReadBytes("Scores.PRM");
    // The first record is good and the second is not. If records were applied one by one as they
    // were read, the 3 goals would already be in the league.
    const std::vector<std::uint8_t> bad =
        JournalBytes({ResultRecord(1, 2, 3, 0), ResultRecord(1, 25, 1, 0)});
    WriteBytes(PrmJournal, bad);
    EXPECT_THROW(shell::Run(), headless::ScriptExhausted);
    EXPECT_EQ(BoxWords(),
              "The changes of a session that ended without saving "
              "could not be put back: a change names team 25 of a league of 20 teams. They "
              "are kept in .Pitchkeeper.PRM.changes.bad.");
    EXPECT_FALSE(Exists(PrmJournal));
    EXPECT_EQ(ReadBytes(PrmJournal + ".bad"), bad);
    EXPECT_EQ(ReadBytes("LeagTabl.PRM"), table);
    EXPECT_EQ(ReadBytes("Scores.PRM"), scores);
    // The league in memory must not have taken the good record either, or the next save would
    // write it.
    EXPECT_NE(league::Cell(1, 2).homeGoals, 3);
}

TEST_F(Journal, AChangeOfLeaguePutsBackTheJournalOfTheLeagueItOpens) {
    // The program starts in the other league, so no box comes before the About screen and this
    // journal waits until its league is opened.
    WriteBytes(NclJournal, JournalBytes({ResultRecord(2, 1, 7, 7)}));
    AboutContinue();
    ChangeToNcl();
    EXPECT_THROW(shell::Run(), headless::ScriptExhausted);
    EXPECT_NE(BoxWords().find("1 change entered"), std::string::npos);
    EXPECT_FALSE(Exists(NclJournal));
    EXPECT_EQ(CellOnDisk("NCL", 2, 1).homeGoals, 7);
}

TEST_F(Journal, TheLeagueLeftLosesItsJournalAndItsUnsavedChoicesFollow) {
    AboutContinue();
    OpenDeductions();
    DeductFromTeam1("2\r");
    headless::QueueClick(45, 30);  // Return to Main Menu
    headless::QueueClick(15, 1);   // League
    headless::QueueClick(10, 4);   // View league table
    headless::QueueClick(20, 41);  // Alternate Teams on Stripes
    headless::QueueClick(70, 45);  // Return to Main Menu
    ChangeToNcl();
    EXPECT_THROW(shell::Run(), headless::ScriptExhausted);
    EXPECT_FALSE(Exists(PrmJournal));
    // The deduction went with the league that was left, so only the display choice is carried into
    // the new league's journal.
    const changerecords::Reading ncl = changerecords::Decode(ReadBytes(NclJournal));
    ASSERT_EQ(ncl.records.size(), 1u);
    EXPECT_EQ(ncl.records[0].kind, Kind::Settings);
}

TEST_F(Journal, AFailingAppendWarnsOnceAndTheProgramGoesOn) {
    // Makes each append to the journal fail as on a full disk. It stays set through the second
    // session below, which answers the same warning.
    dosfile::testseam::seam.appendErrno = ENOSPC;
    AboutContinue();
    OpenDeductions();
    DeductFromTeam1("4\r");
    EXPECT_THROW(shell::Run(), headless::ScriptExhausted);  // waits in the warning box
    EXPECT_EQ(BoxWords(),
              "Changes can no longer be kept safe until the league is "
              "saved: the disk is full. Runtime error 101 at KeepChange "
              ".Pitchkeeper.PRM.changes.");

    FreshProcess();
    // The sample files are laid out again, so both sessions begin from the same league.
    CopySample();
    AboutContinue();
    OpenDeductions();
    DeductFromTeam1("4\r");
    headless::QueueClick(40, 25);  // the warning's Continue
    // A second box would swallow the clicks queued after this, and the session would not reach
    // Exit.
    DeductFromTeam1("6\r");        // no second box
    headless::QueueClick(45, 30);  // Return to Main Menu
    headless::QueueClick(70, 12);  // Exit
    EXPECT_EQ(shell::Run(), 0);
    // Only the journal failed: the save on exit still wrote the last number entered.
    EXPECT_EQ(TeamOnDisk("PRM", 1).pointsDeducted, 6);
}

TEST_F(Journal, AFailedAppendStopsTheJournalOnlyUntilTheLeagueIsSaved) {
    dosfile::testseam::seam.appendErrno = ENOSPC;  // the disk full for one append only
    dosfile::testseam::seam.appendFailures = 1;
    AboutContinue();
    OpenDeductions();
    DeductFromTeam1("4\r");
    headless::QueueClick(40, 25);  // the warning's Continue
    DeductFromTeam1("5\r");        // not kept: the journal is off until PRM is saved
    headless::QueueClick(45, 30);  // Return to Main Menu
    ChangeToNcl();                 // saves PRM
    OpenDeductions();
    DeductFromTeam1("6\r");
    EXPECT_THROW(shell::Run(), headless::ScriptExhausted);
    const changerecords::Reading ncl = changerecords::Decode(ReadBytes(NclJournal));
    ASSERT_EQ(ncl.records.size(), 1u);
    EXPECT_EQ(ncl.records[0], DeductionRecord(1, 6));
}

}  // namespace
