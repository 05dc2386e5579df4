/*
 * Reads new match dates from text and writes them into the league in memory. ReadMoves turns rows
 * into moves with team numbers, passes each through Faults, and returns the sound moves beside the
 * faults found. Apply then stores the dates and widens the season's range; it runs no checks
 * itself, so its moves must have passed Faults first. Names, season year and fixtures come from
 * the current league, which must be loaded before these calls.
 */
#include "reschedule.h"

#include <algorithm>
#include <map>

#include "charset.h"
#include "fixture_list.h"
#include "league/league_data.h"
#include "line_fault.h"
#include "team_names.h"

namespace reschedule {
namespace {

std::string MatchText(int home, int away) {
    return charset::Cp437ToUtf8(league::Team(home).name.Text()) + " v " +
           charset::Cp437ToUtf8(league::Team(away).name.Text());
}

// A stored date is a day and month; the season's start year supplies the rest. Comparing full
// dates puts January after December: in season 2026, 10 January falls in 2027.
civildate::Date Listed(league::SeasonDate date) {
    return civildate::InSeason(date, league::Current().params.seasonStartYear);
}

}  // namespace

// The date is looked at only when the teams differ, so a move yields at most one fault.
std::vector<std::string> Faults(const Move& move) {
    std::vector<std::string> faults;
    const int season = league::Current().params.seasonStartYear;
    if (move.home == move.away) {
        faults.push_back(MatchText(move.home, move.away) + ": a team cannot play itself");
    } else if (civildate::SeasonOf(move.date) != season || !civildate::IsValid(move.date)) {
        faults.push_back(MatchText(move.home, move.away) + " cannot move to " +
                         civildate::IsoText(move.date) + ": the season " + std::to_string(season) +
                         "-" + std::to_string(season + 1) + " runs from 1 August " +
                         std::to_string(season) + " to 31 July " + std::to_string(season + 1));
    }
    return faults;
}

Reading ReadMoves(std::string_view utf8) {
    Reading reading;
    const fixturelist::Rows rows = fixturelist::ReadRows(utf8);
    std::vector<leaguetool::LineFault> found = rows.faults;  // every one on a line
    const teamnames::Names names = teamnames::ForLeague();
    std::map<std::pair<int, int>, int> seen;
    for (const fixturelist::Row& row : rows.rows) {
        const int home = teamnames::TeamNamed(names, row.home);
        const int away = teamnames::TeamNamed(names, row.away);
        for (const auto& [team, name] : {std::pair{home, row.home}, std::pair{away, row.away}}) {
            if (team == 0)
                found.push_back({row.line, "no team \"" + name + "\" in the league" +
                                               teamnames::Suggestion(names, name)});
        }
        // Both names have been looked up by now, so one row can report two unknown teams. Team 0
        // must not go on to Faults, which looks teams up by number.
        if (home == 0 || away == 0) continue;
        const Move move{row.line, home, away, row.date};
        const std::vector<std::string> faults = Faults(move);
        for (const std::string& f : faults) found.push_back({row.line, f});
        if (!faults.empty()) continue;
        const auto [it, isNew] = seen.emplace(std::pair{home, away}, row.line);
        if (!isNew) {
            found.push_back({row.line, MatchText(home, away) + " has a new date on line " +
                                           std::to_string(it->second) + " already"});
            continue;
        }
        reading.moves.push_back(move);
    }
    // In line order: the rows' own faults come first, then those of each row's match.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.line < b.line; });
    reading.faults = found;
    return reading;
}

Applied Apply(const std::vector<Move>& moves) {
    Applied applied;
    league::LeagueParameters& p = league::Current().params;
    for (const Move& m : moves) {
        // A reference, so the day and month set below change the league's own cell.
        league::FixtureCell& cell = league::Cell(m.home, m.away);
        if (Listed(cell.Date()) == m.date) {
            ++applied.unchanged;
            continue;
        }
        const league::SeasonDate d = civildate::ToSeasonDate(m.date);
        cell.day = d.day;
        cell.month = d.month;
        ++applied.moved;
        // The bounds are updated as the loop goes, so later moves are measured against the widened
        // range. It never narrows, even when the match moved was the first or last of the season.
        if (m.date < Listed(p.seasonFirstDate)) {
            p.seasonFirstDate = d;
            applied.widened = true;
        }
        if (Listed(p.seasonLastDate) < m.date) {
            p.seasonLastDate = d;
            applied.widened = true;
        }
    }
    return applied;
}

}  // namespace reschedule
