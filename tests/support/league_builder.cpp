/*
 * Writes a made-up league straight into the shared league::Current(), with no files read. Building
 * replaces everything there, so it comes first; the setters then overwrite single records or
 * cells. They only store numbers: a score set here leaves the table alone, and a record leaves the
 * fixtures alone.
 */
#include "support/league_builder.h"

namespace testsupport {

void BuildLeague(int teamCount, int pointsForWin, league::TieBreak tieBreak) {
    league::League& lg = league::Current();
    lg = league::League{};
    auto& p = lg.params;
    p.leagueName = "Test League";
    p.leagueCode = "TST";
    p.seasonStartYear = 1996;
    p.teamCount = static_cast<std::int16_t>(teamCount);
    p.pointsForWin = static_cast<std::int16_t>(pointsForWin);
    p.tieBreak = tieBreak;
    p.promotionPlaces = 2;
    p.promotionZoneExtra = 1;
    p.relegationPlaces = 1;
    p.relegationZoneExtra = 1;
    p.seasonFirstDate = {1, 8};
    p.seasonLastDate = {31, 5};
    for (int t = 1; t <= teamCount; ++t) {
        lg.teams[static_cast<std::size_t>(t)].name.Assign("Team " + std::to_string(t));
        // Teams count from 1, and place t of the table starts out holding team t.
        lg.tableOrder[static_cast<std::size_t>(t)] = static_cast<league::TeamNumber>(t);
    }
    for (int i = 1; i <= teamCount; ++i) {
        for (int j = 1; j <= teamCount; ++j) {
            if (i == j) continue;
            auto& c = lg.fixtures[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            const int monthIndex = (j - 1) % 10;  // Aug..May
            c.day = static_cast<std::uint16_t>(i);
            // The months run August to May and then start again: away team 1 gives (0 + 7) % 12 +
            // 1 = 8, team 6 gives 1 for January, team 10 gives 5, team 11 gives 8 again.
            c.month = static_cast<std::uint16_t>((monthIndex + 7) % 12 + 1);
            c.homeGoals = league::NotPlayed;
            c.awayGoals = league::NotPlayed;
        }
    }
}

void SetRecord(int team, int won, int drawn, int lost, int goalsFor, int goalsAgainst,
               int deducted) {
    auto& r = league::Current().teams[static_cast<std::size_t>(team)];
    const auto s = [](int v) { return static_cast<std::int16_t>(v); };
    r.home = {s(won), s(drawn), s(lost), s(goalsFor), s(goalsAgainst)};
    r.away = {};
    // With the away part zeroed, overall equals home, so home and away still add up to it.
    r.overall = r.home;
    r.played = s(won + drawn + lost);
    r.goalDifference = s(goalsFor - goalsAgainst);
    r.pointsDeducted = s(deducted);
    // Uses the current league's win points, so the league must be built before. At 3 a win, 5 won,
    // 2 drawn and 3 deducted give 15 + 2 - 3 = 14.
    r.points = s(won * league::Current().params.pointsForWin + drawn - deducted);
}

void SetDate(int home, int away, int day, int month) {
    league::Cell(home, away).day = static_cast<std::uint16_t>(day);
    league::Cell(home, away).month = static_cast<std::uint16_t>(month);
}

void SetScore(int home, int away, int homeGoals, int awayGoals) {
    league::Cell(home, away).homeGoals = static_cast<std::int16_t>(homeGoals);
    league::Cell(home, away).awayGoals = static_cast<std::int16_t>(awayGoals);
}

const league::TeamRecord& TeamIn(std::span<const league::TeamRecord> teams, int team) {
    return teams[static_cast<std::size_t>(team)];
}

const league::FixtureCell& CellIn(const league::League& league, int home, int away) {
    return league.fixtures[static_cast<std::size_t>(home)][static_cast<std::size_t>(away)];
}

}  // namespace testsupport
