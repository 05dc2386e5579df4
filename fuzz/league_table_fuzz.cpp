// "LeagTabl." from arbitrary bytes. The first five bytes shape the league the file is read
// for: team count (byte n - 2 gives n), tie-break rule, points for a win, promotion and
// relegation places. A table that loads holds every team once, in standings order, writes
// back byte for byte, and takes the position tests without a stop.
#include <algorithm>
#include <array>

#include "fuzz_check.h"
#include "league/league_data.h"
#include "league/league_table_file.h"
#include "league/standings.h"

namespace {

using fuzzcheck::Require;
constexpr std::size_t HeaderBytes = 5;

void SetLeague(fuzzcheck::Bytes header) {
    league::Current() = league::League{};
    league::LeagueParameters& p = league::Current().params;
    p.leagueCode = "FUZ";
    p.teamCount = fuzzcheck::TeamCountFrom(header[0]);
    p.tieBreak = static_cast<league::TieBreak>(header[1] % 3);
    p.pointsForWin = header[2];
    p.promotionPlaces = static_cast<std::int16_t>(header[3] % (p.teamCount + 1));
    p.relegationPlaces = static_cast<std::int16_t>(header[4] % p.teamCount);
}

void CheckOrder(int count) {
    const league::League& lg = league::Current();
    std::array<bool, league::MaxTeams + 1> seen{};
    for (int position = 1; position <= count; ++position) {
        const league::TeamNumber team = lg.tableOrder[static_cast<std::size_t>(position)];
        Require(team >= 1 && team <= count, "a position holds no team of the league");
        Require(!seen[team], "a team holds two positions");
        seen[team] = true;
        if (position > 1) {
            const int above = lg.tableOrder[static_cast<std::size_t>(position - 1)];
            Require(lg.teams[static_cast<std::size_t>(above)].points >= lg.teams[team].points,
                    "a team with more points stands lower");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < HeaderBytes) return 0;
    const fuzzcheck::Bytes input(data, size);
    SetLeague(input.first(HeaderBytes));
    const fuzzcheck::Bytes file = input.subspan(HeaderBytes);
    const int count = league::Current().params.teamCount;
    if (!fuzzcheck::Loads([&] { tablefile::ParseLeagueTable(file); }, {100})) {
        Require(file.size() < static_cast<std::size_t>(count) * tablefile::RecordBytes,
                "a file long enough was refused");
        return 0;
    }
    CheckOrder(count);
    for (int t = 1; t <= count; ++t) {
        const auto record =
            tablefile::EncodeRecord(league::Current().teams[static_cast<std::size_t>(t)]);
        const fuzzcheck::Bytes read = file.subspan(
            static_cast<std::size_t>(t - 1) * tablefile::RecordBytes, tablefile::RecordBytes);
        Require(std::equal(record.begin(), record.end(), read.begin()),
                "a record does not write back as read");
    }
    const auto positions = [count] {
        standings::ChampionsDecided();
        for (int position = 1; position <= count; ++position) {
            standings::PromotionDecided(position);
            standings::RelegationDecided(position);
        }
    };
    fuzzcheck::Loads(positions, {});
    return 0;
}
