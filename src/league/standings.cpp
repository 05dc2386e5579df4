#include "league/standings.h"

#include "league/league_data.h"
#include "platform/runtime_error.h"

namespace standings {

namespace {

constexpr int MaxPosition = league::MaxTeams;

const league::LeagueParameters& Params() {
    return league::Current().params;
}

int CheckPosition(int position, std::string_view place) {
    return static_cast<int>(rt::CheckRange(position, 1, MaxPosition, place));
}

// True when team a ranks above team b: points, then the league's two tie-breaks in its own
// order, then games in hand. Equal on every key is not "above", which keeps the sort stable.
bool RanksAbove(const league::TeamRecord& a, const league::TeamRecord& b) {
    if (a.points != b.points) return a.points > b.points;
    if (Params().goalDifferenceFirst) {
        if (a.goalDifference != b.goalDifference) return a.goalDifference > b.goalDifference;
        if (a.overall.goalsFor != b.overall.goalsFor) {
            return a.overall.goalsFor > b.overall.goalsFor;
        }
    } else {
        if (a.overall.goalsFor != b.overall.goalsFor) {
            return a.overall.goalsFor > b.overall.goalsFor;
        }
        if (a.goalDifference != b.goalDifference) return a.goalDifference > b.goalDifference;
    }
    return a.played < b.played;
}

}  // namespace

void SortTable() {
    const int passes = static_cast<int>(
        rt::CheckRange(Params().teamCount - 1, 1, MaxPosition, "SortTable teamCount"));
    // A fixed number of passes with no early exit: at most 23 x 23 comparisons.
    for (int pass = 1; pass <= passes; ++pass) {
        for (int j = 1; j <= passes; ++j) {
            const league::TeamRecord& upper = league::Team(league::TeamAt(j));
            const league::TeamRecord& lower = league::Team(league::TeamAt(j + 1));
            if (RanksAbove(lower, upper)) SwapPositions(j, j + 1);
        }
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
