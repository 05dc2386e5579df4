/*
 * Checks a league by working its table out a second time. The files are loaded into
 * league::Current(), the table as read is set aside, and the scores are posted one by one to reset
 * records. Each team's two records are then compared, and a mismatch becomes one line of text.
 */
#include "support/league_check.h"

#include "league/fixture_files.h"
#include "league/league_data.h"
#include "league/league_info.h"
#include "league/league_table_file.h"
#include "matches/calendar.h"
#include "matches/posting.h"
#include "platform/runtime_error.h"

namespace testsupport {
namespace {

// Gives, for example, "Team 1: 3 2 1 0 5 2 3 7 0": played, won, drawn, lost, goals for and
// against, difference, points, deducted.
std::string Describe(const league::TeamRecord& r) {
    std::string s = r.name.Text() + ":";
    for (const int v : {int{r.played}, int{r.overall.won}, int{r.overall.drawn},
                        int{r.overall.lost}, int{r.overall.goalsFor}, int{r.overall.goalsAgainst},
                        int{r.goalDifference}, int{r.points}, int{r.pointsDeducted}}) {
        s += " " + std::to_string(v);
    }
    return s;
}

}  // namespace

std::vector<std::string> LeagueProblems(const std::string& code) {
    std::vector<std::string> problems;
    try {
        calendar::InitCalendar();
        leagueinfo::ReadLeagueInfo(code);
        leagueinfo::CheckLeagueShape();
        league::ResetTeamRecords();
        tablefile::ReadLeagueTable();
        fixturefiles::ReadFixturesAndScores();
    } catch (const rt::FatalError& e) {
        problems.push_back(code + " does not load: " + e.Message());
        return problems;
    }
    const int n = league::Current().params.teamCount;
    // A copy, taken before the reset below clears the records that came from the file.
    const auto fromFile = league::Current().teams;
    league::ResetTeamRecords();
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (i == j) continue;
            const league::FixtureCell cell = league::Cell(i, j);
            // The cell's goals were copied above, so it can be marked unplayed here and its result
            // posted as a first one.
            league::Cell(i, j).homeGoals = league::NotPlayed;
            posting::PostResult(i, j, cell.homeGoals, cell.awayGoals);
        }
    }
    for (int t = 1; t <= n; ++t) {
        const league::TeamRecord& stored = fromFile[static_cast<std::size_t>(t)];
        league::TeamRecord expected = league::Team(t);
        // Scores say nothing of deductions, so the file's figure is used: 20 points from results
        // with 3 deducted must be stored as 17.
        expected.pointsDeducted = stored.pointsDeducted;
        expected.points = static_cast<std::int16_t>(expected.points - expected.pointsDeducted);
        if (!(stored == expected)) {
            problems.push_back(code + " team " + std::to_string(t) + ": table says " +
                               Describe(stored) + ", the scores give " + Describe(expected));
        }
    }
    return problems;
}

}  // namespace testsupport
