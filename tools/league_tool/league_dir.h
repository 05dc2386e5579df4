// The league directory as every command of the tool uses it: moving into it, making good a
// save a run broke off, opening a league with the changes its journal kept put back, and
// saving the files a command changed. The all-or-nothing save, the lock and the journal are
// the file services' (platform/dos_file.h, league/change_journal.h); this is their order.
#pragma once

#include <ostream>
#include <vector>

#include "cli/command_line.h"
#include "league/league_data.h"
#include "platform/dos_file.h"

namespace leaguedir {

// How a command uses the league directory. A command that changes a league holds the lock
// for its whole run; one that only reads takes it only to make good a broken-off save, so it
// can read while Pitchkeeper runs and never asks whether the files could be replaced.
enum class Access { Change, Read };

// Moves into the directory --dir names (refusing as the program does when it cannot) and
// starts the calendar; a command's first step once its own paths are absolute.
void Enter(const cli::Parsed& parsed);

// The folders a command reads: the league directory alone, or with archive/ and every season
// folder in it, where Pitchkeeper saves a season it opened there.
enum class Folders { Top, WithArchive };

// Makes good a save that a killed or crashed run broke off, before anything is read: in the
// league directory, and with WithArchive (for a reader) in every season folder too.
void Recover(Access access, Folders folders = Folders::Top);

// True when a save is under way or was broken off in one of the folders (its journal or a
// dot-file there).
bool SaveUnderWay(Folders folders);

// The league the command names, or the one Settings.REC names; read with the program's own
// loading steps, after Recover, then with the changes of its journal put back (the line
// saying so goes to `err`).
void Open(const cli::Parsed& parsed, Access access, std::ostream& err);

// The code of the league the command names (or Settings.REC does), refusing when there is
// no such league; and that league as its files hold it, the changes of a journal left out.
league::LeagueCode CodeOf(const cli::Parsed& parsed);
void OpenAsSaved(const cli::Parsed& parsed);

// The same for a league known to be there by its code.
void OpenCode(const league::LeagueCode& code, Access access, std::ostream& err);

// A league of the directory by its code, with its journal put back and saved; nothing when
// there is no such league (the command refuses it in its own words).
void PutBackJournalOf(const league::LeagueCode& code, std::ostream& err);

// Unsaved changes of a league that `new` replaces belong to the old league: kept aside, before
// the new files are written, so that they are never put back onto the new one.
void SetAsideOldJournal(const league::LeagueCode& code, std::ostream& err);

// A command that only reads holds no lock, so a save may come while it reads. It notes the
// files of every folder it reads before reading (a Reading made, or Settled after a try)
// and, once it has read all it needs, asks Settled: false when a save came between (a file
// put in place, a save's dot-file, in any of those folders), and the command reads again;
// after MostReads tries it refuses (75), as the leagues are being saved all the while.
class Reading {
  public:
    static constexpr int MostReads = 5;
    explicit Reading(Folders folders = Folders::Top);
    bool Settled();

  private:
    Folders folders_;
    std::vector<dosfile::FileIdentity> before_;
    int tries_ = 1;
};

// The saves of the changing commands, each all or nothing.
void SaveTableAndScores();
void SaveFixturesAndInfo();  // the fixtures, and the info with the season's first and last dates
void SaveAll();              // all four: results that moved their matches
void SaveInfoAndTable();     // the league's settings, and the table they order

}  // namespace leaguedir
