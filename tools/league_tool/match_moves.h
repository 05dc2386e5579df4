// How often each match of the season has been moved, for the calendar's SEQUENCE: kept in
// ".Pitchkeeper.CODE.moves", a small file of the tool's own beside the league, so that the
// league's files keep their format. The tool writes it in the same all-or-nothing save as
// the fixtures it changes; a date changed elsewhere (in Pitchkeeper) still counts once.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "league/league_data.h"
#include "platform/dos_file.h"

namespace matchmoves {

std::string FileName(const league::LeagueCode& code);  // ".Pitchkeeper." + code + ".moves"

// A match's count and the date it had when the count was written.
struct Entry {
    int moves = 0;
    league::SeasonDate date;
};

struct Record {
    int seasonStartYear = 0;
    std::map<std::pair<int, int>, Entry> matches;  // by (home, away)
};

// The record of the league in memory: empty when there is none or it is of another season.
// A file that does not read as one counts as none.
Record ForLeague();

// The dates of the league in memory as the command found them, before it changed any.
Record Snapshot();

// The count of a match in the league in memory: the recorded count, and one more when its
// date is no longer the one recorded.
int MovesOf(const Record& record, int home, int away);

// Stages the record brought up to the league in memory into `save`: every match whose date
// differs from its date in `before` (the snapshot taken when the league was read) counted
// once more.
void Stage(dosfile::Save& save, const Record& before);

// For a league just made: when a league it replaces left a record, stages one of no moves,
// so that none carries over. (No record at all means no moves.)
void StageFresh(dosfile::Save& save);

}  // namespace matchmoves
