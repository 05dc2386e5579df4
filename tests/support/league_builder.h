// Puts a small league into memory for tests: teams named "Team 1".., every fixture unplayed
// and dated, the usual zones.
#pragma once

#include <initializer_list>
#include <span>
#include <string>

#include "league/league_data.h"

namespace testsupport {

// teamCount teams, 3 points for a win, goal difference first, season 1996, fixtures dated by
// home team: team i at home plays on day i of consecutive months from August.
void BuildLeague(int teamCount, int pointsForWin = 3,
                 league::TieBreak tieBreak = league::TieBreak::GoalDifference);

// Sets one team's overall record directly (home gets it all), keeping the invariants.
void SetRecord(int team, int won, int drawn, int lost, int goalsFor, int goalsAgainst,
               int deducted = 0);

// One fixture's date, and its score (league::NotPlayed, league::Postponed or goals).
void SetDate(int home, int away, int day, int month);
void SetScore(int home, int away, int homeGoals, int awayGoals);

// A team's record and a fixture in a copy of the league's tables (a league saved before a
// change, records read back), numbered as league::Team and league::Cell number them.
const league::TeamRecord& TeamIn(std::span<const league::TeamRecord> teams, int team);
const league::FixtureCell& CellIn(const league::League& league, int home, int away);

}  // namespace testsupport
