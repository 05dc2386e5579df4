#include "league_check.h"

#include "fixtures/posting.h"
#include "league/standings.h"

namespace leaguecheck {
namespace {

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

}  // namespace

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
            const league::FixtureCell result = cell;
            cell.homeGoals = league::NotPlayed;  // nothing of it is posted yet
            posting::PostResult(i, j, result.homeGoals, result.awayGoals);
        }
    }
    for (int t = 1; t <= n; ++t) {
        league::TeamRecord& team = league::Team(t);
        team.pointsDeducted = keptTeams[static_cast<std::size_t>(t)].pointsDeducted;
        team.points = static_cast<std::int16_t>(team.points - team.pointsDeducted);
    }
    const auto recomputed = lg.teams;
    lg.teams = keptTeams;
    lg.tableOrder = keptOrder;
    return recomputed;
}

std::vector<Difference> Compare() {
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

void Repair() {
    league::Current().teams = Recomputed();
    standings::SortTable();
}

}  // namespace leaguecheck
