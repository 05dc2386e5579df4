#include "league/change_journal.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "league/change_records.h"
#include "league/fixture_files.h"
#include "league/journal_boxes.h"
#include "league/league_table_file.h"
#include "league/settings.h"
#include "matches/posting.h"
#include "platform/console.h"
#include "platform/dos_file.h"
#include "platform/runtime_error.h"

namespace changejournal {
namespace {

using changerecords::DisplayChoices;
using changerecords::Kind;
using changerecords::Record;

constexpr std::string_view PutBackOperation = "PutBackChanges";
constexpr std::string_view AppendOperation = "KeepChange";

// The recording of one session of the program.
struct Session {
    bool recording = false;
    bool begun = false;       // the first OpenSession has run
    bool failed = false;      // an append failed: nothing more until the league is saved
    bool unflushed = false;   // a record written and shown, FlushShown still to come
    std::string file;         // the journal of the league in memory
    DisplayChoices onDisk{};  // the display choices Settings.REC holds
    DisplayChoices noted{};   // the ones the files and the journal give together
};

Session session;

DisplayChoices CurrentChoices() {
    const settings::Settings& s = settings::Current();
    return {s.teamFixturesByDate, s.showDivisionLines, s.stripesOn, s.stripeColour};
}

void SetChoices(const DisplayChoices& choices) {
    settings::Settings& s = settings::Current();
    s.teamFixturesByDate = choices[0];
    s.showDivisionLines = choices[1];
    s.stripesOn = choices[2];
    s.stripeColour = choices[3];
}

std::string CurrentFile() {
    return FileName(league::Current().params.leagueCode);
}

std::string Why(int code, const rt::Place& place) {
    std::string words;
    if (code == rt::WriteFailed) words = "the disk is full. ";
    if (code == 150) words = "the disk is write-protected. ";
    if (code == rt::AccessDenied) words = "the journal may not be written. ";
    return words + rt::FatalError{code, place}.Message();
}

void Failed(int code) {
    session.failed = true;
    journalbox::ShowAppendFailed(Why(code, {std::string(AppendOperation), session.file}));
}

enum class Flush { Now, Later };

void Append(const Record& record, Flush flush = Flush::Now) {
    if (!session.recording || session.failed) return;
    const auto bytes = changerecords::Encode(record);
    int code = dosfile::Append(session.file, bytes);
    if (code == 0) {
        // The screen first, then the flush: the change shows without waiting for the disk,
        // and is on it before anything more is read, so the user cannot act on a change that
        // is not kept. A failed flush puts its box up before any input is read too.
        console::Present();
        if (flush == Flush::Later) {
            session.unflushed = true;
            return;
        }
        code = dosfile::FlushAppended();
    }
    if (code != 0) Failed(code);
}

// Redoes one record that fits the league.
void Redo(const Record& record) {
    switch (record.kind) {
        case Kind::Result:
            posting::UnpostResult(record.home, record.away);
            posting::PostResult(record.home, record.away,
                                static_cast<std::int16_t>(record.homeGoals),
                                static_cast<std::int16_t>(record.awayGoals));
            break;
        case Kind::Deduction:
            league::SetDeduction(record.home, static_cast<std::int16_t>(record.deduction));
            break;
        case Kind::Reset:
            league::ResetTeamRecords();
            fixturefiles::ClearAllScores();
            break;
        case Kind::Settings:
            SetChoices(record.choices);
            break;
    }
}

// The records of the journal at `file`, or why they cannot be used. A missing journal has
// none.
struct Journal {
    bool exists = false;
    std::string entry;  // its name in the directory, which may differ in letter case
    std::vector<Record> records;
    std::string fault;
};

// More than any session could write: every match's result, every team's deduction, the
// display choices and the season's reset, each entered a thousand times over. A longer file
// is not a journal of this league, and is not read whole.
std::size_t MostJournalBytes(int teams) {
    constexpr std::size_t TimesOver = 1000;
    const auto n = static_cast<std::size_t>(std::max(teams, 0));
    // The zeros kept ahead of the records are no part of what a session writes.
    return (n * n + 2) * changerecords::RecordSize * TimesOver + dosfile::JournalPreallocation;
}

Journal ReadJournal(const std::string& file) {
    Journal journal;
    const std::optional<std::string> entry = dosfile::FindFile(file);
    if (!entry) return journal;
    journal.exists = true;
    journal.entry = *entry;
    const int teams = league::Current().params.teamCount;
    dosfile::JournalBytes bytes;
    try {
        bytes = dosfile::ReadJournalFile(*entry, MostJournalBytes(teams), PutBackOperation);
    } catch (const rt::FatalError& error) {
        journal.fault = "it cannot be read (" + error.Message() + ")";
        return journal;
    }
    if (bytes.fault == dosfile::JournalBytes::Fault::Link) {
        journal.fault = "it is a symbolic link, not a journal of its own";
        return journal;
    }
    if (bytes.fault == dosfile::JournalBytes::Fault::TooLong) {
        journal.fault = "it is longer than any session of a league of " + std::to_string(teams) +
                        " teams could write";
        return journal;
    }
    changerecords::Reading reading = changerecords::Decode(bytes.bytes);
    if (reading.damage) {
        journal.fault = *reading.damage;
        return journal;
    }
    for (const Record& record : reading.records) {
        if (const auto misfit = changerecords::Misfit(record, teams)) {
            journal.fault = *misfit;
            return journal;
        }
    }
    journal.records = std::move(reading.records);
    return journal;
}

// A journal whose changes are in the saved files must never be put back again: once a later
// save changes one of its matches, putting it back would undo that save. Removed, or else
// emptied, or else renamed aside; when none of them works the program stops and says so.
void Retire(const std::string& entry) {
    const int code = dosfile::RetireFlushed(entry, entry + ".saved");
    if (code != 0)
        rt::Fail(code, {"RemoveChanges", entry},
                 "its changes are saved, but the journal can be neither removed, emptied nor "
                 "renamed, and would be put back again over later saves: remove it by hand");
}

// Settings.REC with the display choices in place of its own, for the put-back's save; the
// rest of its record (the league it names) is kept. Nothing when there is no such file.
void StageChoices(dosfile::Save& save, const DisplayChoices& choices) {
    if (!dosfile::FindFile(settings::FileName)) return;
    std::vector<std::uint8_t> bytes = dosfile::ReadFile(settings::FileName, PutBackOperation);
    if (bytes.size() < 1 + choices.size()) return;
    for (std::size_t i = 0; i < choices.size(); ++i) bytes[1 + i] = choices[i];
    save.Stage(settings::FileName, bytes, PutBackOperation);
}

void SaveLeague(bool choicesChanged) {
    dosfile::Save save;
    tablefile::WriteLeagueTable(save);
    fixturefiles::WriteScores(save);
    if (choicesChanged) StageChoices(save, CurrentChoices());
    save.Commit();
}

}  // namespace

std::string FileName(const league::LeagueCode& code) {
    return ".Pitchkeeper." + code + ".changes";
}

std::string SetAsideName(const league::LeagueCode& code) {
    return FileName(code) + ".bad";
}

std::string SetAside(const league::LeagueCode& code) {
    const std::optional<std::string> entry = dosfile::FindFile(FileName(code));
    if (!entry) return "";
    // One set aside before is kept too: the next free name of ".bad", ".bad.2", ".bad.3", ...
    std::string aside = SetAsideName(code);
    for (int n = 2; dosfile::FindFile(aside); ++n)
        aside = SetAsideName(code) + "." + std::to_string(n);
    return dosfile::RenameFlushed(*entry, aside) == 0 ? aside : "";
}

PutBack PutBackJournal(Keep keep) {
    const std::string file = CurrentFile();
    const Journal journal = ReadJournal(file);
    PutBack outcome;
    if (!journal.exists) return outcome;
    if (!journal.fault.empty()) {
        outcome.found = true;
        outcome.fault = journal.fault;
        if (keep == Keep::Saved) outcome.setAsideAs = SetAside(league::Current().params.leagueCode);
        return outcome;
    }
    // Off while the records are redone: they are in the journal already.
    const bool wasRecording = session.recording;
    session.recording = false;
    bool choicesChanged = false;
    for (const Record& record : journal.records) {
        Redo(record);
        choicesChanged = choicesChanged || record.kind == Kind::Settings;
    }
    session.recording = wasRecording;
    outcome.found = !journal.records.empty();
    outcome.changes = static_cast<int>(journal.records.size());
    if (keep == Keep::InMemory) return outcome;
    if (outcome.found) SaveLeague(choicesChanged);
    if (choicesChanged) session.onDisk = CurrentChoices();
    // Saved: the journal's work is in the files, and the journal must go.
    Retire(journal.entry);
    return outcome;
}

std::string PutBackText(const PutBack& outcome) {
    if (outcome.fault.empty()) {
        const bool one = outcome.changes == 1;
        return std::to_string(outcome.changes) + (one ? " change" : " changes") +
               " entered in a session that ended without saving " + (one ? "was" : "were") +
               " put back.";
    }
    std::string text =
        "The changes of a session that ended without saving could not be put back: " +
        outcome.fault + ".";
    if (!outcome.setAsideAs.empty()) text += " They are kept in " + outcome.setAsideAs + ".";
    return text;
}

void OpenSession() {
    const PutBack outcome = PutBackJournal(Keep::Saved);
    if (!session.begun) {
        session.onDisk = CurrentChoices();
        session.begun = true;
    }
    session.file = CurrentFile();
    session.failed = false;
    session.recording = true;
    session.noted = session.onDisk;
    // Choices made in the league left are in no file yet, and its journal is gone.
    NoteSettings();
    if (outcome.found) journalbox::ShowPutBack(outcome);
}

void Discard() {
    if (!session.recording && session.file.empty()) return;
    session.recording = false;
    const std::string file = session.file;
    session.file.clear();
    if (const auto entry = dosfile::FindFile(file)) Retire(*entry);
}

void ResetForTests() {
    session = Session{};
}

void NoteResult(int home, int away) {
    if (!session.recording) return;
    const league::FixtureCell& cell = league::Cell(home, away);
    Record record;
    record.kind = Kind::Result;
    record.home = home;
    record.away = away;
    record.homeGoals = cell.homeGoals;
    record.awayGoals = cell.awayGoals;
    Append(record);
}

namespace {

void NoteSettings(Flush flush) {
    const DisplayChoices choices = CurrentChoices();
    if (!session.recording || session.failed || choices == session.noted) return;
    Record record;
    record.kind = Kind::Settings;
    record.choices = choices;
    Append(record, flush);
    if (!session.failed) session.noted = choices;
}

}  // namespace

void NoteReset() {
    Append(Record{});
}

void NoteSettings() {
    NoteSettings(Flush::Now);
}

void NoteSettingsShown() {
    NoteSettings(Flush::Later);
}

void NoteDeductionShown(int team) {
    Record record;
    record.kind = Kind::Deduction;
    record.home = team;
    record.deduction = league::Team(team).pointsDeducted;
    Append(record, Flush::Later);
}

buttons::EarlierInput FlushShown() {
    if (!session.unflushed) return buttons::EarlierInput::Skip;
    session.unflushed = false;
    buttons::SkipEarlierInput();
    const int code = dosfile::FlushAppended();
    if (code == 0) return buttons::EarlierInput::AlreadySkipped;
    Failed(code);
    return buttons::EarlierInput::Skip;
}

}  // namespace changejournal
