#include "league/standings.h"

#include <algorithm>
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
int CheckPosition(int position, const char* operation) {
    if (position < 1 || position > MaxPosition) [[unlikely]] {
        rt::CheckRange(position, 1, MaxPosition, {operation});  // stops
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

constexpr std::int64_t PointUnit = std::int64_t{1} << 32;  // a mini-table's point

// A stable insertion sort of positions first..last (inclusive) of the table by key[],
// greatest first, the keys moving with their teams.
template <typename Key>
void SortPositions(league::League& lg, std::array<Key, league::MaxTeams + 1>& key,
                   std::size_t first, std::size_t last) {
    for (std::size_t i = first + 1; i <= last; ++i) {
        const Key k = key[i];
        const league::TeamNumber team = lg.tableOrder[i];
        std::size_t j = i;
        for (; j > first && key[j - 1] < k; --j) {
            key[j] = key[j - 1];
            lg.tableOrder[j] = lg.tableOrder[j - 1];
        }
        key[j] = k;
        lg.tableOrder[j] = team;
    }
}

// Adds a match's points to its two teams' mini-table numbers and gives its goal difference,
// or adds nothing and gives 0 when it is not played.
int Tally(const league::FixtureCell& cell, std::int64_t win, std::int64_t& home,
          std::int64_t& away) {
    const int h = cell.homeGoals;
    if (static_cast<unsigned>(h + 2) <= 1u) return 0;  // NotPlayed (-1) or Postponed (-2)
    const int difference = h - cell.awayGoals;
    if (difference > 0) {
        home += win;
    } else if (difference < 0) {
        away += win;
    } else {
        home += PointUnit;
        away += PointUnit;
    }
    return difference;
}

// Head-to-head, tie-break 2. Teams level on points are ranked by, stopping at the first
// difference:
//   1. the points from the matches between them (a win pointsForWin, a draw 1);
//   2. the goal difference in those matches;
//   3. overall goal difference;  4. overall goals scored;  5. fewer games played;
//   6. the order the table had before.
// Steps 1 and 2 are one mini-table of the matches among all the level teams. When it
// separates some of them but not all, steps 1 and 2 are taken again for each group still
// level, from the matches among that group alone, and so on down; a group whose own
// mini-table separates no one goes on to step 3. Only matches played so far count (a match
// not played or postponed counts for nothing, so a return match not played yet leaves the
// first one to decide); away goals count like any other goals.
//
// The table comes here sorted by points, goal difference, goals scored and games played
// (steps 3 to 6), so a stable sort of a level group by its mini-table leaves steps 3 to 6 in
// force wherever the mini-table ties.
void SeparateLevel(league::League& lg, std::size_t first, std::size_t last) {
    const std::size_t n = last - first + 1;
    league::TeamNumber* const group = &lg.tableOrder[first];
    const std::int64_t win = lg.params.pointsForWin * PointUnit;
    // The mini-table as one number a team: its points above its goal difference, which stays
    // far below 2^32 in magnitude (at most 46 matches of 16-bit goals). Each pair of teams is
    // taken once, both its matches at a time, so that team i's number is complete once the
    // pairs with the teams before it are: nothing to clear beforehand.
    std::array<std::int64_t, league::MaxTeams> mini;
    // Each team's home matches, row[k] set when k's turn comes, before any later team reads it.
    std::array<const league::FixtureCell*, league::MaxTeams> row;
    mini[0] = 0;
    row[0] = lg.fixtures[group[0]].data();
    for (std::size_t i = 1; i < n; ++i) {
        const league::TeamNumber ti = group[i];
        const league::FixtureCell* const home = row[i] = lg.fixtures[ti].data();
        std::int64_t own = 0;
        for (std::size_t j = 0; j < i; ++j) {
            std::int64_t theirs = 0;
            const int difference =  // i's goals over j's in their two matches
                Tally(home[group[j]], win, own, theirs) - Tally(row[j][ti], win, theirs, own);
            own += difference;
            mini[j] += theirs - difference;
        }
        mini[i] = own;
    }
    // A stable insertion sort of the group by its mini-table, greatest first.
    for (std::size_t i = 1; i < n; ++i) {
        const std::int64_t k = mini[i];
        const league::TeamNumber t = group[i];
        std::size_t j = i;
        for (; j > 0 && mini[j - 1] < k; --j) {
            mini[j] = mini[j - 1];
            group[j] = group[j - 1];
        }
        mini[j] = k;
        group[j] = t;
    }
    if (mini[0] == mini[n - 1]) return;  // separates no one: steps 3 to 6 stand
    // Each run of teams still level, taken again by itself.
    for (std::size_t k = 1; k < n; ++k) {
        if (mini[k] != mini[k - 1]) continue;
        const std::size_t from = k - 1;
        while (k + 1 < n && mini[k + 1] == mini[from]) ++k;
        SeparateLevel(lg, first + from, first + k);
    }
}

// Every group of teams level on points, ranked by head-to-head; key[] holds the teams' rank
// keys in table order, their points in the top field.
void SeparateLevelOnPoints(league::League& lg,
                           const std::array<std::uint64_t, league::MaxTeams + 1>& key,
                           std::size_t count) {
    const auto level = [&key](std::size_t a, std::size_t b) {
        return (key[a] ^ key[b]) >> 48 == 0;
    };
    for (std::size_t p = 2; p <= count; ++p) {
        if (!level(p - 1, p)) continue;
        const std::size_t from = p - 1;
        while (p < count && level(from, p + 1)) ++p;
        SeparateLevel(lg, from, p);
    }
}

// True when a team that still has games to play can end the season on exactly `points`:
// it has no more now, and could gain that many (at most a win's points, or the draw's one, a
// game).
bool SomeTeamCanEndOn(int points) {
    const int games = 2 * (Params().teamCount - 1);
    const int perGame = std::max<int>(Params().pointsForWin, 1);
    for (int t = 1; t <= Params().teamCount; ++t) {
        const league::TeamRecord& r = league::Team(t);
        if (r.played < games && r.points <= points &&
            points <= r.points + (games - r.played) * perGame)
            return true;
    }
    return false;
}

}  // namespace

// A stable insertion sort on the packed keys. It gives the same order as the fixed passes
// of adjacent swaps the table has always been sorted by (a stable sort on one ranking has
// one result), with about teamCount comparisons when a result or two moved the table.
void SortTable() {
    // Checked inline first, as every result sorts the table: the stop's place is a string
    // made only for the stop.
    const int less = Params().teamCount - 1;
    if (less < 1 || less > MaxPosition) [[unlikely]]
        rt::CheckRange(less, 1, MaxPosition, {"SortTable teamCount"});  // stops
    const int count = less + 1;
    // teamCount 25 passes that test, and its position 25 is outside the table.
    if (count > MaxPosition) league::detail::OutOfRange(count, 1, MaxPosition, "TableOrder");
    league::League& lg = league::Current();
    const league::TieBreak rule = lg.params.tieBreak;
    // Head-to-head falls back on goal difference first (its steps 3 to 6).
    const bool goalDifferenceFirst = rule != league::TieBreak::GoalsScored;
    std::array<std::uint64_t, league::MaxTeams + 1> key{};
    for (int p = 1; p <= count; ++p) {
        key[static_cast<std::size_t>(p)] =
            RankKey(league::Team(lg.tableOrder[static_cast<std::size_t>(p)]), goalDifferenceFirst);
    }
    SortPositions(lg, key, 1, static_cast<std::size_t>(count));
    if (rule == league::TieBreak::HeadToHead)
        SeparateLevelOnPoints(lg, key, static_cast<std::size_t>(count));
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
    // which can lose them all and fall behind on the tie-breaks. Under head-to-head a third
    // team that can still end on the same points would join the two in a new mini-table,
    // which may turn their order round: that is reaching too.
    if (t.points == c.points)
        return t.played < games ||
               (Params().tieBreak == league::TieBreak::HeadToHead && SomeTeamCanEndOn(t.points));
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

std::string_view TieBreakNote(league::TieBreak rule) {
    if (rule != league::TieBreak::HeadToHead) return "";
    return "Teams level on points are ranked head-to-head first.";
}

}  // namespace standings
