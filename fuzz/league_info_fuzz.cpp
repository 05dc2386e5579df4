// "LeagInfo." from arbitrary bytes, read and shape-checked as a league is loaded. A league
// that loads must never stop later over what the file said: its dates show as text, the
// fixture-date searches end, and the table's position tests run.
#include "fuzz_check.h"
#include "league/league_data.h"
#include "league/league_info.h"
#include "league/standings.h"
#include "matches/calendar.h"
#include "ui/text.h"

namespace {

using fuzzcheck::Require;

void CheckDates() {
    const league::League& lg = league::Current();
    for (const league::SeasonDate date :
         {lg.dateInView, lg.params.seasonFirstDate, lg.params.seasonLastDate}) {
        Require(calendar::IsRealDate(date), "a date that is not one loaded");
        Require(calendar::ShortDateText(date).size() == 10, "short date not 10 characters");
        calendar::LongDateText(date.month, date.day);
    }
    // No fixtures in memory: both searches must give up, not run for ever.
    league::SeasonDate date = lg.dateInView;
    calendar::NextFixtureDate(date);
    Require(calendar::IsRealDate(date), "the forward search left a real date");
    date = lg.dateInView;
    calendar::PreviousFixtureDate(date);
    Require(calendar::IsRealDate(date), "the backward search left a real date");
}

void CheckPositions() {
    league::ResetTeamRecords();
    standings::SortTable();
    standings::ChampionsDecided();
    for (int position = 1; position <= league::Current().params.teamCount; ++position) {
        standings::PromotionDecided(position);
        standings::RelegationDecided(position);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    league::Current() = league::League{};
    const fuzzcheck::Bytes bytes(data, size);
    if (!fuzzcheck::Loads([&] { leagueinfo::ParseLeagueInfo(bytes, "FUZ"); }, {106, 201})) {
        Require(league::Current().params.leagueCode.empty(), "a refused file changed the league");
        return 0;
    }
    if (!fuzzcheck::Loads(leagueinfo::CheckLeagueShape, {201})) return 0;
    const league::LeagueParameters& p = league::Current().params;
    Require(p.leagueName.size() <= 30, "league name over 30 characters");
    Require(p.teamCount >= 2 && p.teamCount <= league::MaxTeams, "team count outside 2..24");
    Require(league::Current().currentTeam <= league::MaxTeams, "team number above 24");
    Require(text::SeasonText().size() >= 7, "season text too short");
    const auto after = [] {
        CheckDates();
        CheckPositions();
    };
    // Nothing the file said may stop the program once it has loaded.
    fuzzcheck::Loads(after, {});
    return 0;
}
