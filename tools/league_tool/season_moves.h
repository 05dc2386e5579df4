// Who leaves a division at the end of its season, up or down, and why: the promotion and
// relegation places, the winner of the play-off (the promotion zone's extra places), the
// loser of a play-out (the relegation zone's extra places), or a decision off the pitch
// that replaces the zones. The archive keeps them in "Moves." + code, which the site shows.
#pragma once

#include <string>
#include <vector>

#include "league/league_data.h"

namespace seasonmoves {

enum class Why { Places, PlayOff, PlayOut, Decision };

struct Mover {
    int team = 0;  // team number
    Why why = Why::Places;
};

// A finished season's table as the moves need it.
struct Table {
    league::LeagueParameters params;
    std::vector<std::string> teams;  // UTF-8 full names, in team-number order
    std::vector<int> order;          // the team at each position, from the top
};

// What the league decided besides the table, as team numbers of this division (0: none).
struct Choices {
    int playOffWinner = 0;
    int playOutLoser = 0;
    std::vector<int> up, down;  // when not empty, they replace the zones
};

struct Moves {
    std::vector<Mover> up, down;
};

// The teams of the play-off and the play-out zones, in table order.
std::vector<int> PlayOffZone(const Table& table);
std::vector<int> PlayOutZone(const Table& table);

// The movers: the decisions when given, else the places and the play-off winner (up) and the
// places and the play-out loser (down). Refuses (65) a winner outside the play-off zone, a
// loser outside the play-out zone, a winner beside a decision, a team both up and down.
Moves MovesOf(const Table& table, const Choices& choices);

// "places", "play-off", "play-out", "decision".
const char* WhyWord(Why why);
// "Sunderland, Wigan Athletic, West Ham United (play-off)": the reason after each team that
// did not go by its place.
std::string MoverList(const Table& table, const std::vector<Mover>& movers);

// One line of the archive's record.
struct Record {
    std::string team;  // UTF-8 full name
    std::string went;  // "up", "down", or "left" for a team leaving from mid-table
    Why why = Why::Places;
    std::string league;  // the league code it went to, "" for a league kept elsewhere
};

std::string FileName(const league::LeagueCode& code);  // "Moves." + code
// CSV with a heading: Team,Went,Why,To.
std::string RecordText(const std::vector<Record>& records);

// The site's section for the season's moves, from the league in memory's moves file in the
// current directory (an archived season's); "" when there is none.
std::string SiteSection();

}  // namespace seasonmoves
