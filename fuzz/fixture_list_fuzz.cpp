// pitchkeeper-league's fixture-list reader and names file from arbitrary bytes. A list read
// without fault is a whole double round robin of 2 to 24 teams within one season, which the
// league in memory then holds between its first and last dates; the names file written from
// what was read reads back the same.
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "civil_date.h"
#include "fixture_list.h"
#include "fuzz_check.h"
#include "league/league_data.h"
#include "matches/calendar.h"
#include "new_league.h"
#include "team_names.h"

namespace {

using fuzzcheck::Require;

// The checks work together: n * (n - 1) matches, no ordered pair twice, no team against itself and
// numbers within 1..n leave room for nothing but each pairing once at each ground. With 4 teams
// that is 12 matches.
void CheckList(const fixturelist::League& lg) {
    const std::size_t n = lg.teams.size();
    Require(n >= 2 && n <= league::MaxTeams, "a sound list outside 2..24 teams");
    Require(lg.matches.size() == n * (n - 1), "a sound list that is not a double round robin");
    std::set<std::pair<int, int>> pairs;
    for (const fixturelist::Match& m : lg.matches) {
        Require(m.home != m.away && m.home >= 1 && m.away >= 1 && m.home <= static_cast<int>(n) &&
                    m.away <= static_cast<int>(n),
                "a match of teams the list does not have");
        // The pair is ordered, home first, so {1, 2} and its return match {2, 1} are two entries,
        // while a second {1, 2} fails the insert.
        Require(pairs.insert({m.home, m.away}).second, "a pair twice in a sound list");
        Require(civildate::IsValid(m.date), "a date that is not one");
        Require(civildate::SeasonOf(m.date) == lg.seasonYear, "a date outside the season");
    }
}

// Works on the one league in memory, so the order counts: the league is set up from the plan, the
// list's dates are put into it, and only then are its season limits read.
void CheckInMemory(const fixturelist::League& lg) {
    newleague::Plan plan;
    plan.leagueName = "Fuzz";
    plan.code = "FUZ";
    for (const std::string& t : lg.teams) plan.teams.push_back(t.substr(0, 15));
    plan.seasonStartYear = lg.seasonYear;
    newleague::SetUpLeague(plan);
    fixturelist::PutDates(lg);
    const league::LeagueParameters& p = league::Current().params;
    // Day numbers turn the comparison into one of plain integers across the new year; a match on
    // either limit passes.
    const long first = civildate::DayNumber(civildate::InSeason(p.seasonFirstDate, lg.seasonYear));
    const long last = civildate::DayNumber(civildate::InSeason(p.seasonLastDate, lg.seasonYear));
    for (const fixturelist::Match& m : lg.matches) {
        const long day = civildate::DayNumber(m.date);
        Require(first <= day && day <= last, "a match outside the season's first and last dates");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A static initialiser runs once per process, so the calendar is ready before the first input
    // and later inputs skip the call.
    static const bool ready = (calendar::InitCalendar(), true);
    (void)ready;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> faults;
    const teamnames::Names names = teamnames::Parse(text, faults);
    if (faults.empty()) {
        std::vector<std::string> again;
        const std::string written = teamnames::Text(names);
        // The && runs the second parse before again is looked at; swapped, the test would see a
        // list still empty.
        Require(teamnames::Text(teamnames::Parse(written, again)) == written && again.empty(),
                "a names file that does not read back");
    }
    const fixturelist::League lg = fixturelist::ReadLeague(text, std::nullopt, names, {});
    for (const std::string& f : lg.faults) Require(!f.empty(), "an empty fault");
    if (!lg.faults.empty()) return 0;
    CheckList(lg);
    CheckInMemory(lg);
    return 0;
}
