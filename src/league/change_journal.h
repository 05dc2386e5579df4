// The change journal of a league: every change of the league in memory that the next save
// would write is appended to ".Pitchkeeper.CODE.changes" and flushed to disk before the
// screen goes on, so that a crash, a kill or a power cut loses none of it. A save of the
// league removes the journal; one found when a league is opened is put back.
#pragma once

#include <string>

#include "league/league_data.h"
#include "ui/button_bar.h"

namespace changejournal {

std::string FileName(const league::LeagueCode& code);      // ".Pitchkeeper." + code + ".changes"
std::string SetAsideName(const league::LeagueCode& code);  // FileName + ".bad"

// What putting a league's journal back came to.
struct PutBack {
    bool found = false;      // a journal with records, or one that could not be used
    int changes = 0;         // records redone
    std::string fault;       // why the journal was not used, in words; empty when it was
    std::string setAsideAs;  // where an unusable journal now is; empty when it was not moved
};

enum class Keep {
    InMemory,  // the league in memory only: no file is written, moved or removed
    Saved,     // the changed league saved all or nothing, then the journal removed
};

// Redoes the journal of the league just read from its files, record by record, through the
// posting operations, the deduction and the reset. A journal that cannot be read, or one of
// whose records does not fit the league, is redone not at all; Keep::Saved renames it to
// SetAsideName, as is a symbolic link or a file longer than any session of the league could
// write (which is not read whole). Keep::Saved saves the league table and scores, and the
// display choices of Settings.REC when a record changed them, then removes the journal (or,
// where that is refused, empties it or renames it to FileName + ".saved"; failing all three
// it stops the program at "RemoveChanges FILE"). A failing save stops the program, the
// journal kept.
PutBack PutBackJournal(Keep keep);

// Renames the league's journal to SetAsideName (or, when that is taken, the first free of
// SetAsideName + ".2", ".3", ...), where it is kept but never put back: its new name, or ""
// when there was none (or it could not be moved).
std::string SetAside(const league::LeagueCode& code);

// "N changes entered in a session that ended without saving were put back.", or why they
// could not be, and where the journal went.
std::string PutBackText(const PutBack& outcome);

// For the program: the journal put back and saved, the box that says so, and the recording
// of the league's changes from here on. At start-up and for the league a change of league
// opens.
void OpenSession();

// After a successful save of the current league (at Exit, at a change of league): its
// journal removed (as the put-back removes it) and the recording stopped until OpenSession.
void Discard();

// Forgets the session, as a new process starts (for the tests).
void ResetForTests();

// The changes, appended while a session records. A result: the cell's new state, from
// posting::PostResult. An append that fails shows one warning box; no more is appended until
// the league is saved.
void NoteResult(int home, int away);
void NoteReset();
// The display choices of the settings file, when they differ from the ones last kept.
void NoteSettings();
// For a screen that waits on its buttons after a change, the same in two steps: the record
// written and the changed screen shown (Note...Shown), then the input made before that screen
// dropped and the record flushed (FlushShown). A click made while the disk flushes is made on
// the changed screen, so it is kept, where a wait that began after the flush would drop it as
// made while the program was busy; nothing is acted on before the flush is done. FlushShown
// tells the screen's next wait what to do with the input before it: AlreadySkipped when it
// flushed a record, Skip when there was none (nothing to keep, or no journal) or the flush
// failed (its box is then over the screen).
void NoteSettingsShown();
void NoteDeductionShown(int team);
buttons::EarlierInput FlushShown();

}  // namespace changejournal
