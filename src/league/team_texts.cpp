#include "league/team_texts.h"

#include <algorithm>

#include "platform/runtime_error.h"
#include "ui/text.h"

namespace teamtext {

namespace {

constexpr std::size_t KeyLength = 10;  // the longest menu identifier

// Goals of the second side: one digit and a blank below 10, so the hyphen stays in place.
std::string SecondGoals(std::int16_t goals) {
    if (goals < 10) return text::IntToText(goals, 0) + " ";
    return text::IntToText(goals, 2);
}

std::string Score(std::int16_t stateWord, std::int16_t first, std::int16_t second) {
    if (stateWord == league::NotPlayed) return "  -  ";
    if (stateWord == league::Postponed) return " P-P ";
    return text::IntToText(first, 2) + "-" + SecondGoals(second);
}

league::TeamNumber CheckedTeam(int team, const char* operation) {
    return static_cast<league::TeamNumber>(rt::CheckRange(team, 0, league::MaxTeams, {operation}));
}

}  // namespace

std::string PaddedTeamName(int team) {
    return text::PadRight(league::Team(team).name.Text(), 15);
}

std::string TeamKey(int team) {
    const std::string name = league::Team(team).name.Text();
    // From position max(1, length - 10), counted from 1.
    const std::size_t start = name.size() > KeyLength + 1 ? name.size() - KeyLength - 1 : 0;
    return name.substr(start, KeyLength);
}

std::string ScoreText(int home, int away) {
    const league::FixtureCell& c = league::Cell(home, away);
    return Score(c.homeGoals, c.homeGoals, c.awayGoals);
}

std::string ScoreTextAwayFirst(int home, int away) {
    const league::FixtureCell& c = league::Cell(home, away);
    return Score(c.homeGoals, c.awayGoals, c.homeGoals);
}

int MatchOutcome(int home, int away) {
    const league::FixtureCell& c = league::Cell(home, away);
    if (c.homeGoals > c.awayGoals) return 0;
    if (c.homeGoals == c.awayGoals) return 1;
    return 2;
}

void NextTeam(league::TeamNumber& team) {
    const int count = league::Current().params.teamCount;
    // A team outside 1..teamCount (a league file can name one beyond a smaller league)
    // starts again from the first team.
    const int next = (team < 1 || team >= count) ? 1 : team + 1;
    team = CheckedTeam(next, "NextTeam");
}

void PreviousTeam(league::TeamNumber& team) {
    const int count = league::Current().params.teamCount;
    // From the first team, from no team chosen (0) and from a team beyond the league, the
    // step back goes to the last team.
    const int previous = (team <= 1 || team > count) ? count : team - 1;
    team = CheckedTeam(previous, "PreviousTeam");
}

}  // namespace teamtext
