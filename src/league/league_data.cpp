#include "league/league_data.h"

#include <algorithm>

#include "platform/runtime_error.h"

namespace league {

std::string TeamName::Text() const {
    const int n = std::min<int>(length, 15);
    return std::string(chars.begin(), chars.begin() + n);
}

void TeamName::Assign(const std::string& text) {
    const std::size_t n = std::min<std::size_t>(text.size(), 15);
    length = static_cast<std::uint8_t>(n);
    std::copy_n(text.begin(), n, chars.begin());
}

League& Current() {
    static League theLeague;
    return theLeague;
}

void ResetTeamRecords() {
    League& lg = Current();
    const int count = lg.params.teamCount;
    for (int t = 1; t <= count; ++t) {
        TeamRecord& r = Team(t);
        const TeamName keep = r.name;
        r = TeamRecord{};
        r.name = keep;
    }
    for (int p = 1; p <= count; ++p) {
        rt::CheckRange(p, 1, MaxTeams, "ResetTeamRecords");
        lg.tableOrder[static_cast<std::size_t>(p)] = static_cast<TeamNumber>(p);
    }
}

TeamNumber TeamAt(int position) {
    rt::CheckRange(position, 1, MaxTeams, "TableOrder");
    return Current().tableOrder[static_cast<std::size_t>(position)];
}

TeamRecord& Team(int teamNumber) {
    rt::CheckRange(teamNumber, 0, MaxTeams, "TeamRecord");
    return Current().teams[static_cast<std::size_t>(teamNumber)];
}

FixtureCell& Cell(int home, int away) {
    rt::CheckRange(home, 0, MaxTeams, "FixtureMatrix");
    rt::CheckRange(away, 0, MaxTeams, "FixtureMatrix");
    return Current().fixtures[static_cast<std::size_t>(home)][static_cast<std::size_t>(away)];
}

void SetDeduction(int team, std::int16_t deduction) {
    TeamRecord& record = Team(team);
    record.points = static_cast<std::int16_t>(record.points + record.pointsDeducted - deduction);
    record.pointsDeducted = deduction;
}

}  // namespace league
