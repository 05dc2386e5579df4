// Makes the bundled sample leagues: a 20-team league part way through its season and a
// smaller second league, with every file a league needs and a Settings.REC naming the first.
// Results are posted through the program's own posting code, so each league table file
// agrees with its scores file. The output is the same on every run.
//
//   make_sample DIRECTORY
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "league/fixture_files.h"
#include "league/league_data.h"
#include "league/league_info.h"
#include "league/league_table_file.h"
#include "league/settings.h"
#include "matches/calendar.h"
#include "matches/posting.h"
#include "platform/clock.h"
#include "platform/dos_file.h"
#include "platform/runtime_error.h"

namespace {

struct SampleLeague {
    const char* name;
    const char* code;
    int pointsForWin;
    league::TieBreak tieBreak;
    int promotionPlaces, promotionZoneExtra, relegationPlaces, relegationZoneExtra;
    // A Saturday; one round a week from here. The season's first and last dates are its
    // first and last match days, so that stepping through the dates never stops on an empty
    // one.
    league::SeasonDate firstMatchDay;
    int roundsPlayed;  // rounds with results entered
    std::vector<const char*> teams;
    std::vector<int> strength;  // 1..9, decides the invented results
    int deductedTeam, deductedPoints;
    std::uint32_t seed;
};

// A small deterministic generator, so that the sample never changes between runs.
struct Lcg {
    std::uint32_t state;
    int Next(int n) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(n));
    }
};

void AddDays(league::SeasonDate& date, int days) {
    for (int i = 0; i < days; ++i) calendar::NextDay(date);
}

// Each ordered pair of teams once: a circle-method single round robin, then the same rounds
// with home and away exchanged.
std::vector<std::vector<std::array<int, 2>>> DoubleRoundRobin(int n) {
    std::vector<int> ring(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) ring[static_cast<std::size_t>(i)] = i + 1;
    std::vector<std::vector<std::array<int, 2>>> rounds;
    for (int r = 0; r < n - 1; ++r) {
        std::vector<std::array<int, 2>> round;
        for (int i = 0; i < n / 2; ++i) {
            int a = ring[static_cast<std::size_t>(i)];
            int b = ring[static_cast<std::size_t>(n - 1 - i)];
            if ((i == 0 && r % 2 == 1) || (i > 0 && i % 2 == 1)) std::swap(a, b);
            round.push_back({a, b});
        }
        rounds.push_back(round);
        // Keep the first team in place and turn the others one step.
        const int last = ring.back();
        for (int i = n - 1; i > 1; --i)
            ring[static_cast<std::size_t>(i)] = ring[static_cast<std::size_t>(i - 1)];
        ring[1] = last;
    }
    const std::size_t half = rounds.size();
    for (std::size_t r = 0; r < half; ++r) {
        std::vector<std::array<int, 2>> back;
        for (const auto& m : rounds[r]) back.push_back({m[1], m[0]});
        rounds.push_back(back);
    }
    return rounds;
}

int Goals(Lcg& rng, int attack, int defence, bool atHome) {
    const int chance = 14 + 3 * (attack - defence) + (atHome ? 5 : 0);  // per cent, six tries
    int goals = 0;
    for (int i = 0; i < 6; ++i)
        if (rng.Next(100) < chance) ++goals;
    return goals;
}

void MakeLeague(const SampleLeague& sample) {
    league::League& lg = league::Current();
    lg = league::League{};
    auto& p = lg.params;
    p.leagueName = sample.name;
    p.leagueCode = sample.code;
    p.seasonStartYear = 2026;
    p.teamCount = static_cast<std::int16_t>(sample.teams.size());
    p.pointsForWin = static_cast<std::int16_t>(sample.pointsForWin);
    p.tieBreak = sample.tieBreak;
    p.promotionPlaces = static_cast<std::int16_t>(sample.promotionPlaces);
    p.promotionZoneExtra = static_cast<std::int16_t>(sample.promotionZoneExtra);
    p.relegationPlaces = static_cast<std::int16_t>(sample.relegationPlaces);
    p.relegationZoneExtra = static_cast<std::int16_t>(sample.relegationZoneExtra);
    p.seasonFirstDate = sample.firstMatchDay;
    lg.currentTeam = 1;
    for (std::size_t t = 0; t < sample.teams.size(); ++t)
        lg.teams[t + 1].name.Assign(sample.teams[t]);
    league::ResetTeamRecords();

    Lcg rng{sample.seed};
    league::SeasonDate day = sample.firstMatchDay;
    const auto rounds = DoubleRoundRobin(p.teamCount);
    for (std::size_t r = 0; r < rounds.size(); ++r) {
        for (std::size_t m = 0; m < rounds[r].size(); ++m) {
            const int home = rounds[r][m][0];
            const int away = rounds[r][m][1];
            league::FixtureCell& cell = league::Cell(home, away);
            cell.day = day.day;
            cell.month = day.month;
            cell.homeGoals = league::NotPlayed;
            cell.awayGoals = league::NotPlayed;
            if (static_cast<int>(r) >= sample.roundsPlayed) continue;
            // A postponed match early on, and one result the user has yet to type in.
            if (r == 4 && m == 2) {
                posting::PostResult(home, away, league::Postponed, league::Postponed);
                continue;
            }
            if (static_cast<int>(r) == sample.roundsPlayed - 1 && m == 0) continue;
            const int sh = sample.strength[static_cast<std::size_t>(home - 1)];
            const int sa = sample.strength[static_cast<std::size_t>(away - 1)];
            const auto h = static_cast<std::int16_t>(Goals(rng, sh, sa, true));
            const auto a = static_cast<std::int16_t>(Goals(rng, sa, sh, false));
            posting::PostResult(home, away, h, a);
        }
        p.seasonLastDate = day;
        AddDays(day, 7);
    }
    league::TeamRecord& docked = league::Team(sample.deductedTeam);
    docked.pointsDeducted = static_cast<std::int16_t>(sample.deductedPoints);
    docked.points = static_cast<std::int16_t>(docked.points - sample.deductedPoints);

    dosfile::Save save;
    tablefile::WriteLeagueTable(save);
    fixturefiles::WriteScores(save);
    leagueinfo::WriteLeagueInfo(save);
    fixturefiles::WriteFixtures(save);
    save.Commit();
}

const SampleLeague Premier{
    "Wessex Premier League",
    "PRM",
    3,
    league::TieBreak::GoalDifference,
    2,
    2,
    3,
    0,
    {15, 8},
    18,
    {"Ashbury Town",    "Brackenford",   "Castlemere",    "Dunmore Rovers", "Eastwick United",
     "Fallowfield",     "Grantham Vale", "Harrowby City", "Ironbridge FC",  "Kingsmead",
     "Larkhill Albion", "Millbrook",     "Northcliffe",   "Oakhampton Utd", "Pendlebury",
     "Queensport",      "Redhaven",      "Stanwick",      "Thornbury Wdrs", "Westfield Park"},
    {8, 5, 6, 4, 7, 3, 5, 9, 4, 6, 2, 5, 7, 3, 4, 6, 2, 5, 3, 6},
    15,
    3,
    19950701u};

const SampleLeague Northern{
    "Northern Counties League",
    "NCL",
    2,
    league::TieBreak::GoalsScored,
    1,
    1,
    2,
    0,
    {5, 9},
    15,
    {"Ambleside", "Bowness Rangers", "Carnforth", "Dalton Utd", "Egremont", "Flookburgh",
     "Grange Town", "Hawkshead", "Kirkby Lonsdale", "Lindale", "Millom Athletic", "Ulverston"},
    {5, 7, 4, 6, 3, 5, 8, 2, 6, 4, 5, 7},
    8,
    1,
    19960817u};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample DIRECTORY\n");
        return 2;
    }
    if (chdir(argv[1]) != 0) {
        std::perror(argv[1]);
        return 2;
    }
    try {
        // The files carry the day they were written; fix it so that every run gives the
        // same bytes: Saturday 19 December 2026, after the results of 12 December.
        sysclock::SetTodayForTests(sysclock::Today{2026, 12, 19, 6});
        calendar::InitCalendar();
        MakeLeague(Northern);
        MakeLeague(Premier);
        settings::Current() = settings::Settings{0, 1, 1, 5};
        settings::WriteSettings();
    } catch (const rt::FatalError& error) {
        std::fprintf(stderr, "%s\n", error.Message().c_str());
        return error.code;
    }
    return 0;
}
