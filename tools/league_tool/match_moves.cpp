/*
 * Counts date changes by comparing three dates of a match: the one recorded in the file, the one
 * in a snapshot taken before a command changes anything, and the one now in memory. The snapshot
 * must therefore be taken before the first change and handed to the staging step afterwards.
 * Staging only adds the record to the caller's save; the caller commits it.
 */
#include "match_moves.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace matchmoves {
namespace {

// The file: "season YEAR" then "HOME AWAY MOVES DAY MONTH" per match, one a line.
std::string Text(const Record& record) {
    std::string text = "season " + std::to_string(record.seasonStartYear) + "\n";
    for (const auto& [match, entry] : record.matches)
        text += std::to_string(match.first) + " " + std::to_string(match.second) + " " +
                std::to_string(entry.moves) + " " + std::to_string(entry.date.day) + " " +
                std::to_string(entry.date.month) + "\n";
    return text;
}

bool Parse(std::istream& in, Record& record) {
    std::string word;
    // The values are read before the word is checked, so an empty or unreadable file fails here
    // too.
    if (!(in >> word >> record.seasonStartYear) || word != "season") return false;
    int home = 0, away = 0, moves = 0, day = 0, month = 0;
    while (in >> home >> away >> moves >> day >> month) {
        if (home < 1 || home > league::MaxTeams || away < 1 || away > league::MaxTeams ||
            moves < 0 || day < 0 || day > 31 || month < 0 || month > 12)
            return false;
        record.matches[{home, away}] = {
            moves, {static_cast<std::uint16_t>(day), static_cast<std::uint16_t>(month)}};
    }
    // A word that is not a number stops the loop short of the end of the file, and then the record
    // is turned down.
    return in.eof();
}

bool SameDate(league::SeasonDate a, league::SeasonDate b) {
    return a.day == b.day && a.month == b.month;
}

void StageRecord(dosfile::Save& save, const Record& record) {
    const std::string text = Text(record);
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    save.Stage(FileName(league::Current().params.leagueCode), bytes, "WriteMoves");
}

}  // namespace

std::string FileName(const league::LeagueCode& code) {
    return ".Pitchkeeper." + code + ".moves";
}

Record ForLeague() {
    const league::LeagueParameters& p = league::Current().params;
    const std::optional<std::string> found = dosfile::FindFile(FileName(p.leagueCode));
    Record record;
    if (!found) return {p.seasonStartYear, {}};
    std::ifstream file(*found);
    // Parse may have filled part of the record before failing, so a new empty one is returned
    // instead of it.
    if (!Parse(file, record) || record.seasonStartYear != p.seasonStartYear)
        return {p.seasonStartYear, {}};
    return record;
}

Record Snapshot() {
    const league::LeagueParameters& p = league::Current().params;
    Record record{p.seasonStartYear, {}};
    for (int i = 1; i <= p.teamCount; ++i)
        for (int j = 1; j <= p.teamCount; ++j)
            if (i != j) record.matches[{i, j}] = {0, league::Cell(i, j).Date()};
    return record;
}

int MovesOf(const Record& record, int home, int away) {
    const auto it = record.matches.find({home, away});
    if (it == record.matches.end()) return 0;
    // With 2 moves recorded at 14 September and the match now on 21 September, this gives 3.
    // Nothing is stored, so asking again gives the same count.
    return it->second.moves + (SameDate(it->second.date, league::Cell(home, away).Date()) ? 0 : 1);
}

void Stage(dosfile::Save& save, const Record& before) {
    Record record = ForLeague();
    const league::LeagueParameters& p = league::Current().params;
    for (int i = 1; i <= p.teamCount; ++i) {
        for (int j = 1; j <= p.teamCount; ++j) {
            if (i == j) continue;
            const league::SeasonDate now = league::Cell(i, j).Date();
            const auto known = record.matches.find({i, j});
            const auto was = before.matches.find({i, j});
            // A match the snapshot lacks is taken as unmoved by this command.
            const league::SeasonDate wasDate = was != before.matches.end() ? was->second.date : now;
            // A match without an entry starts from the snapshot's date, so the first comparison
            // below adds nothing for it.
            Entry entry = known != record.matches.end() ? known->second : Entry{0, wasDate};
            // A move made elsewhere since the record was written counts once.
            if (!SameDate(entry.date, wasDate)) ++entry.moves;
            // Recorded with 1 move on 7 September, found on 14 September and now on 21 September,
            // a match ends with 3.
            if (!SameDate(wasDate, now)) ++entry.moves;
            entry.date = now;
            record.matches[{i, j}] = entry;
        }
    }
    StageRecord(save, record);
}

void StageFresh(dosfile::Save& save) {
    // The snapshot is of the new league, so its fixtures must be dated before this call.
    if (dosfile::FindFile(FileName(league::Current().params.leagueCode)))
        StageRecord(save, Snapshot());
}

}  // namespace matchmoves
