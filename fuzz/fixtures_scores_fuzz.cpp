// "Fixtures." and "Scores." from arbitrary bytes. The first byte gives the team count (byte
// n - 2 gives n), the next two the length of the fixtures file, and the rest is the scores
// file. A load that goes through leaves every match on a real date that shows as text, and
// scores that write back as they were read; the fixture-date searches end.
#include <vector>

#include "fuzz_check.h"
#include "league/fixture_files.h"
#include "league/league_data.h"
#include "league/team_texts.h"
#include "matches/calendar.h"

namespace {

using fuzzcheck::Require;

void SetLeague(std::uint8_t countByte) {
    league::Current() = league::League{};
    league::LeagueParameters& p = league::Current().params;
    p.leagueCode = "FUZ";
    p.seasonStartYear = 1996;
    p.teamCount = fuzzcheck::TeamCountFrom(countByte);
    p.seasonFirstDate = {1, 8};
    p.seasonLastDate = {31, 5};
    league::Current().dateInView = {1, 8};
}

void CheckCells(int count) {
    for (int i = 1; i <= count; ++i) {
        for (int j = 1; j <= count; ++j) {
            if (i == j) continue;
            const league::FixtureCell& cell = league::Cell(i, j);
            Require(calendar::IsRealDate(cell.Date()), "a match on a date that is not one");
            Require(calendar::ShortDateText(cell.Date()).size() == 10, "short date not 10 long");
            teamtext::ScoreText(i, j);
            teamtext::ScoreTextAwayFirst(i, j);
        }
    }
    league::SeasonDate date = league::Current().dateInView;
    calendar::NextFixtureDate(date);
    calendar::PreviousFixtureDate(date);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    SetLeague(data[0]);
    const fuzzcheck::TwoParts files = fuzzcheck::SplitTwo(fuzzcheck::Bytes(data + 1, size - 1));
    const int count = league::Current().params.teamCount;
    const auto load = [&] { fixturefiles::ParseFixturesAndScores(files.first, files.second); };
    if (!fuzzcheck::Loads(load, {100, 106, 201})) return 0;
    fuzzcheck::Loads([count] { CheckCells(count); }, {});

    // What is written reads back the same.
    const league::League loaded = league::Current();
    const std::vector<std::uint8_t> written = fixturefiles::ScoresBytes();
    fuzzcheck::Loads([&] { fixturefiles::ParseFixturesAndScores(files.first, written); }, {});
    for (int i = 1; i <= count; ++i) {
        for (int j = 1; j <= count; ++j) {
            const league::FixtureCell& was =
                loaded.fixtures[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            const league::FixtureCell& now = league::Cell(i, j);
            Require(was.homeGoals == now.homeGoals && was.awayGoals == now.awayGoals,
                    "scores do not read back as written");
        }
    }
    return 0;
}
