// The league in memory: the team records, the standings order, the fixture matrix and the
// league's parameters, in fixed-size tables. One league is loaded at a time.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace league {

inline constexpr int MaxTeams = 24;

// Goal-word states of a fixture cell; only homeGoals decides.
inline constexpr std::int16_t NotPlayed = -1;
inline constexpr std::int16_t Postponed = -2;
inline constexpr std::int16_t SkipMatch = -3;  // an answer of score entry only, never stored

// A match date without a year: months 8..12 lie in the season's start year, 1..7 in the next.
struct SeasonDate {
    std::uint16_t day = 0;
    std::uint16_t month = 0;
    friend bool operator==(const SeasonDate&, const SeasonDate&) = default;
};

struct ResultBlock {
    std::int16_t won = 0;
    std::int16_t drawn = 0;
    std::int16_t lost = 0;
    std::int16_t goalsFor = 0;
    std::int16_t goalsAgainst = 0;
    friend bool operator==(const ResultBlock&, const ResultBlock&) = default;
};

// The team name as stored: a length byte and 15 character bytes (code page 437). The bytes
// after the length are kept exactly as read and written back unchanged.
struct TeamName {
    std::uint8_t length = 0;
    std::array<std::uint8_t, 15> chars{};
    std::string Text() const;              // the first min(length, 15) characters
    void Assign(const std::string& text);  // cut to 15; bytes after it left as they are
    friend bool operator==(const TeamName&, const TeamName&) = default;
};

// One team's row of the league table; also the 54-byte record of the league table file.
struct TeamRecord {
    TeamName name;
    std::int16_t played = 0;
    ResultBlock home;
    ResultBlock away;
    ResultBlock overall;
    std::int16_t goalDifference = 0;
    std::int16_t points = 0;
    std::int16_t pointsDeducted = 0;
    friend bool operator==(const TeamRecord&, const TeamRecord&) = default;
};

struct FixtureCell {
    std::uint16_t day = 0;
    std::uint16_t month = 0;
    std::int16_t homeGoals = NotPlayed;
    std::int16_t awayGoals = NotPlayed;
    SeasonDate Date() const { return {day, month}; }
};

// How teams level on points are ranked; the numbers are those of the league information file.
enum class TieBreak : std::uint8_t {
    GoalsScored = 0,     // goals scored, then goal difference
    GoalDifference = 1,  // goal difference, then goals scored
    HeadToHead = 2,      // the matches between the level teams first (standings.cpp)
};

// At most 3 characters: the extension shared by a league's four files.
using LeagueCode = std::string;

struct LeagueParameters {
    std::string leagueName;  // at most 30 characters
    LeagueCode leagueCode;
    std::int16_t seasonStartYear = 0;
    std::int16_t teamCount = 0;
    std::int16_t pointsForWin = 0;
    TieBreak tieBreak = TieBreak::GoalsScored;
    std::int16_t promotionPlaces = 0;
    std::int16_t promotionZoneExtra = 0;
    std::int16_t relegationPlaces = 0;
    std::int16_t relegationZoneExtra = 0;
    SeasonDate seasonFirstDate;
    SeasonDate seasonLastDate;
};

using TeamNumber = std::uint8_t;  // 0..24, 0 = no team

struct League {
    std::array<TeamRecord, MaxTeams + 1> teams{};       // record 0 is never used
    std::array<TeamNumber, MaxTeams + 1> tableOrder{};  // position 1..24 -> team; [0] unused
    std::array<std::array<FixtureCell, MaxTeams + 1>, MaxTeams + 1> fixtures{};  // [home][away]
    LeagueParameters params;
    TeamNumber currentTeam = 0;  // whose fixtures "View a team's fixtures" shows
    SeasonDate dateInView;       // where "View fixtures for a date" opens
};

// The one league in memory.
extern League theLeague;
inline League& Current() {
    return theLeague;
}

// Zeroes every counter of teams 1..teamCount (names kept) and sets the order to the identity.
void ResetTeamRecords();

namespace detail {
// The range-check stop (201) at `place` for a value outside lo..hi.
[[noreturn]] void OutOfRange(long value, long lo, long hi, const char* operation);
}  // namespace detail

// The accessors check their index (201 otherwise) inline, at the cost of one comparison:
// callers pass numbers that come from screens and files. Loops over the whole league check
// teamCount once instead and index the tables directly (ResetTeamRecords, SortTable).

// The team at a position, checked against 1..24.
inline TeamNumber TeamAt(int position) {
    if (position < 1 || position > MaxTeams) [[unlikely]]
        detail::OutOfRange(position, 1, MaxTeams, "TableOrder");
    return theLeague.tableOrder[static_cast<std::size_t>(position)];
}
// A team number checked against 0..24.
inline TeamRecord& Team(int teamNumber) {
    if (teamNumber < 0 || teamNumber > MaxTeams) [[unlikely]]
        detail::OutOfRange(teamNumber, 0, MaxTeams, "TeamRecord");
    return theLeague.teams[static_cast<std::size_t>(teamNumber)];
}
inline FixtureCell& Cell(int home, int away) {
    if (home < 0 || home > MaxTeams) [[unlikely]] {
        detail::OutOfRange(home, 0, MaxTeams, "FixtureMatrix");
    }
    if (away < 0 || away > MaxTeams) [[unlikely]] {
        detail::OutOfRange(away, 0, MaxTeams, "FixtureMatrix");
    }
    return theLeague.fixtures[static_cast<std::size_t>(home)][static_cast<std::size_t>(away)];
}

// Gives back the team's old deduction and takes off the new one (0..99).
void SetDeduction(int team, std::int16_t deduction);

}  // namespace league
