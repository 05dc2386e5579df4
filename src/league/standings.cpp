#include "league/standings.h"

#include <array>
#include <cstdint>

#include "league/league_data.h"
#include "platform/runtime_error.h"

namespace standings {

namespace {

constexpr int MaxPosition = league::MaxTeams;

const league::LeagueParameters& Params() {
    return league::Current().params;
}

// Inline, as the tests ask for positions hundreds of times a table.
int CheckPosition(int position, std::string_view place) {
    if (position < 1 || position > MaxPosition) [[unlikely]] {
        rt::CheckRange(position, 1, MaxPosition, place);  // stops
    }
    return position;
}

// The ranking rule as one number: a team ranks above another when its key is greater.
// Points, then the league's two tie-breaks in its own order, then games in hand; each field
// is a 16-bit signed counter, moved to 0..65535 and packed from the most significant end.
// Equal on every key is an equal key, never "above", which keeps the sort stable.
std::uint64_t RankKey(const league::TeamRecord& r, bool goalDifferenceFirst) {
    const int second = goalDifferenceFirst ? r.goalDifference : r.overall.goalsFor;
    const int third = goalDifferenceFirst ? r.overall.goalsFor : r.goalDifference;
    const auto field = [](int v) { return static_cast<std::uint64_t>(v + 32768); };
    return field(r.points) << 48 | field(second) << 32 | field(third) << 16 |
           field(-1 - r.played);  // fewer games played ranks higher
}

}  // namespace

// A stable insertion sort on the packed keys. It gives the same order as the fixed passes
// of adjacent swaps the table has always been sorted by (a stable sort on one ranking has
// one result), with about teamCount comparisons when a result or two moved the table.
void SortTable() {
    const int count = static_cast<int>(rt::CheckRange(Params().teamCount - 1, 1, MaxPosition,
                                                      "SortTable teamCount")) +
                      1;
    // teamCount 25 passes that test, and its position 25 is outside the table.
    if (count > MaxPosition) league::detail::OutOfRange(count, 1, MaxPosition, "TableOrder");
    league::League& lg = league::Current();
    const bool goalDifferenceFirst = lg.params.goalDifferenceFirst;
    std::array<std::uint64_t, league::MaxTeams + 1> key{};
    for (int p = 1; p <= count; ++p) {
        key[static_cast<std::size_t>(p)] =
            RankKey(league::Team(lg.tableOrder[static_cast<std::size_t>(p)]), goalDifferenceFirst);
    }
    for (std::size_t i = 2; i <= static_cast<std::size_t>(count); ++i) {
        const std::uint64_t k = key[i];
        const league::TeamNumber team = lg.tableOrder[i];
        std::size_t j = i;
        for (; j > 1 && key[j - 1] < k; --j) {
            key[j] = key[j - 1];
            lg.tableOrder[j] = lg.tableOrder[j - 1];
        }
        key[j] = k;
        lg.tableOrder[j] = team;
    }
}

void SwapPositions(int a, int b) {
    auto& order = league::Current().tableOrder;
    const auto pa = static_cast<std::size_t>(CheckPosition(a, "SwapPositions"));
    const auto pb = static_cast<std::size_t>(CheckPosition(b, "SwapPositions"));
    const league::TeamNumber keep = order[pa];
    order[pa] = order[pb];
    order[pb] = keep;
}

int SeasonGames() {
    return 2 * (Params().teamCount - 1);
}

bool CanStillReach(int challenger, int target) {
    const league::TeamRecord& c =
        league::Team(league::TeamAt(CheckPosition(challenger, "CanStillReach")));
    const league::TeamRecord& t =
        league::Team(league::TeamAt(CheckPosition(target, "CanStillReach")));
    const int games = SeasonGames();
    if (c.played < games) {
        const int best = c.points + (games - c.played) * Params().pointsForWin;
        return t.points <= best;  // drawing level counts as reaching
    }
    // All games played: level on points reaches only a target with games still to play,
    // which can lose them all and fall behind on the tie-breaks.
    if (t.points == c.points) return t.played < games;
    return t.points < c.points;
}

bool ChampionsDecided() {
    const int count = Params().teamCount;
    for (int i = 2; i <= count; ++i) {
        if (CanStillReach(i, 1)) return false;
    }
    return true;
}

std::uint8_t TeamsAbleToReach(int position) {
    const int p = CheckPosition(position, "TeamsAbleToReach");
    const int count = Params().teamCount;
    if (p >= count) return 0;
    int able = 0;
    for (int i = p + 1; i <= count; ++i) {
        if (CanStillReach(i, p)) ++able;
    }
    return static_cast<std::uint8_t>(able);
}

bool RelegationDecided(int position) {
    return !CanStillReach(position, Params().teamCount - Params().relegationPlaces);
}

bool PromotionDecided(int position) {
    return Params().promotionPlaces - position >= TeamsAbleToReach(position);
}

}  // namespace standings
