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

// Nothing reads it from another file's static initialisers, so its own (none with GCC, whose
// std::string starts empty at compile time) cannot come too late.
League theLeague;

void ResetTeamRecords() {
    League& lg = Current();
    // Every index below follows from teamCount, so it is checked once, here.
    const int count = lg.params.teamCount;
    if (count > MaxTeams) detail::OutOfRange(count, 0, MaxTeams, "TeamRecord");
    for (int t = 1; t <= count; ++t) {
        TeamRecord& r = lg.teams[static_cast<std::size_t>(t)];
        const TeamName keep = r.name;
        r = TeamRecord{};
        r.name = keep;
    }
    for (int p = 1; p <= count; ++p) {
        lg.tableOrder[static_cast<std::size_t>(p)] = static_cast<TeamNumber>(p);
    }
}

namespace detail {
void OutOfRange(long value, long lo, long hi, const char* operation) {
    rt::CheckRange(value, lo, hi, {operation});  // stops, with the report's words for the value
    rt::Fail(rt::RangeCheck, {operation});       // not reached: the value is outside lo..hi
}
}  // namespace detail

void SetDeduction(int team, std::int16_t deduction) {
    TeamRecord& record = Team(team);
    record.points = static_cast<std::int16_t>(record.points + record.pointsDeducted - deduction);
    record.pointsDeducted = deduction;
}

}  // namespace league
