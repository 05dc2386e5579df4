/*
 * Checks the league in memory in two ways. Recomputed posts the results of the fixture matrix
 * afresh onto cleared records and hands the outcome back, with the table's own records restored;
 * Compare lists where the two sets differ, and Repair puts the fresh set in place and sorts.
 * Impossibilities needs no recomputing: it looks for scores, names and a file length that no run
 * of results could explain. The functions work on the one league that league::Current() returns,
 * so a league must have been read before they are called.
 */
#include "league_check.h"

#include "charset.h"
#include "league/fixture_files.h"
#include "league/league_table_file.h"
#include "league/standings.h"
#include "matches/posting.h"

namespace leaguecheck {
namespace {

// One for the matches played, three blocks of five, then goal difference and points: 1 + 15 + 2.
constexpr std::size_t FieldCount = 18;

// Every counter of a record, in the order of the league table's columns.
constexpr std::array<const char*, FieldCount> FieldNames = {"played",
                                                            "home won",
                                                            "home drawn",
                                                            "home lost",
                                                            "home goals for",
                                                            "home goals against",
                                                            "away won",
                                                            "away drawn",
                                                            "away lost",
                                                            "away goals for",
                                                            "away goals against",
                                                            "overall won",
                                                            "overall drawn",
                                                            "overall lost",
                                                            "overall goals for",
                                                            "overall goals against",
                                                            "goal difference",
                                                            "points"};

// Flattens a record in the order of FieldNames. Compare pairs the two by index, so a counter added
// or moved here has to be added or moved there as well.
std::array<int, FieldCount> Counters(const league::TeamRecord& r) {
    std::array<int, FieldCount> values{};
    std::size_t k = 0;
    values[k++] = r.played;
    for (const league::ResultBlock* b : {&r.home, &r.away, &r.overall}) {
        for (const std::int16_t v : {b->won, b->drawn, b->lost, b->goalsFor, b->goalsAgainst})
            values[k++] = v;
    }
    values[k++] = r.goalDifference;
    values[k] = r.points;
    return values;
}

// A marker counts only when both sides hold it: -1 -1 passes, while -1 -2 and -1 0 do not, and 2
// -1 fails the range.
bool PossibleScore(const league::FixtureCell& c) {
    const auto inRange = [](int g) { return g >= 0 && g <= 99; };
    if (c.homeGoals == league::NotPlayed || c.homeGoals == league::Postponed)
        return c.awayGoals == c.homeGoals;
    return inRange(c.homeGoals) && inRange(c.awayGoals);
}

void FindImpossibleScores(std::vector<std::string>& found) {
    const league::LeagueParameters& p = league::Current().params;
    const std::string file = fixturefiles::ScoresFileName(p.leagueCode);
    for (int i = 1; i <= p.teamCount; ++i) {
        for (int j = 1; j <= p.teamCount; ++j) {
            const league::FixtureCell& c = league::Cell(i, j);
            // The diagonal would be a team against itself, so whatever it holds is not judged.
            if (i == j || PossibleScore(c)) continue;
            found.push_back(file + ": " + ShownName(i) + " v " + ShownName(j) + " has the score " +
                            std::to_string(c.homeGoals) + " " + std::to_string(c.awayGoals) +
                            ", which is neither a result from 0 to 99 nor -1 -1 (not played) "
                            "nor -2 -2 (postponed)");
        }
    }
}

void FindBadNames(std::vector<std::string>& found) {
    const league::LeagueParameters& p = league::Current().params;
    const std::string file = tablefile::TableFileName(p.leagueCode);
    for (int t = 1; t <= p.teamCount; ++t) {
        const std::string name = league::Team(t).name.Text();
        // Also true of an empty name. Going on to the next team keeps two blank names from being
        // reported as a pair as well.
        if (name.find_first_not_of(' ') == std::string::npos) {
            found.push_back(file + ": team " + std::to_string(t) + " has no name");
            continue;
        }
        // Looks back only, so a pair is reported once: a name shared by teams 1, 2 and 5 gives 1
        // and 2, 1 and 5, then 2 and 5.
        for (int u = 1; u < t; ++u) {
            if (charset::SameIgnoringCase(league::Team(u).name.Text(), name))
                found.push_back(file + ": teams " + std::to_string(u) + " and " +
                                std::to_string(t) + " are both named \"" + ShownName(t) +
                                "\" (ignoring letter case)");
        }
    }
}

}  // namespace

std::string ShownName(int team) {
    return charset::Cp437ToUtf8(charset::Printable(league::Team(team).name.Text()));
}

std::vector<std::string> Impossibilities(std::size_t tableFileBytes) {
    std::vector<std::string> found;
    FindImpossibleScores(found);
    FindBadNames(found);
    const league::LeagueParameters& p = league::Current().params;
    const std::size_t records = static_cast<std::size_t>(p.teamCount) * tablefile::RecordBytes;
    // Only a surplus is reported here; a file of exactly the records, or a shorter one, adds no
    // line.
    if (tableFileBytes > records) {
        const std::size_t extra = tableFileBytes - records;
        found.push_back(tablefile::TableFileName(p.leagueCode) + ": " + std::to_string(extra) +
                        (extra == 1 ? " byte" : " bytes") + " after the record of the last team");
    }
    return found;
}

bool HasImpossibleScore() {
    std::vector<std::string> found;
    FindImpossibleScores(found);
    return !found.empty();
}

// Borrows the league in memory as its workspace, because posting works on that league and not on a
// copy. The records and the table order are copied first and put back at the end; the cells are
// not copied as a whole, so they end up as posting leaves them.
std::array<league::TeamRecord, league::MaxTeams + 1> Recomputed() {
    league::League& lg = league::Current();
    const auto keptTeams = lg.teams;
    const auto keptOrder = lg.tableOrder;
    const int n = lg.params.teamCount;
    league::ResetTeamRecords();
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (i == j) continue;
            league::FixtureCell& cell = league::Cell(i, j);
            // A copy, since cell is a reference: the next line would otherwise change the home
            // goals handed to PostResult.
            const league::FixtureCell result = cell;
            cell.homeGoals = league::NotPlayed;  // nothing of it is posted yet
            posting::PostResult(i, j, result.homeGoals, result.awayGoals);
        }
    }
    for (int t = 1; t <= n; ++t) {
        league::TeamRecord& team = league::Team(t);
        // PostResult is given results alone, so the deduction comes from the kept records and is
        // taken off the new points: 10 points with 3 deducted leave 7.
        team.pointsDeducted = keptTeams[static_cast<std::size_t>(t)].pointsDeducted;
        team.points = static_cast<std::int16_t>(team.points - team.pointsDeducted);
    }
    // Copied out before the next two lines put the old records and order back.
    const auto recomputed = lg.teams;
    lg.teams = keptTeams;
    lg.tableOrder = keptOrder;
    return recomputed;
}

std::vector<Difference> Compare() {
    // The old records are back in place when this returns, so league::Team(t) below is the table
    // as it stood. Both sides are indexed by team number, from 1.
    const auto expected = Recomputed();
    std::vector<Difference> differences;
    for (int t = 1; t <= league::Current().params.teamCount; ++t) {
        const auto inTable = Counters(league::Team(t));
        const auto fromScores = Counters(expected[static_cast<std::size_t>(t)]);
        for (std::size_t k = 0; k < FieldCount; ++k) {
            if (inTable[k] != fromScores[k])
                differences.push_back({t, FieldNames[k], inTable[k], fromScores[k]});
        }
    }
    return differences;
}

// Writes no file; saving is left to the caller. The sort comes second because it has to see the
// new points.
void Repair() {
    league::Current().teams = Recomputed();
    standings::SortTable();
}

}  // namespace leaguecheck
