// The league in memory as one JSON document for other programs, in the format that
// schema/pitchkeeper-league.schema.json describes; FormatVersion rises when a field changes
// meaning or goes away (new fields may appear without it).
#pragma once

#include <string>
#include <vector>

#include "team_names.h"

namespace leaguejson {

inline constexpr int FormatVersion = 1;

// The league object: its code and name, the season, the rules and zones, the teams, every
// match and the table with its marks and deductions.
std::string LeagueObject(const teamnames::Names& names);

// The document: {"version": 1, "leagues": [...], "archives": [...]}, from league objects.
std::string Document(const std::vector<std::string>& leagues,
                     const std::vector<std::string>& archives);

// A JSON string of UTF-8 text, quoted and escaped.
std::string String(std::string_view utf8);

}  // namespace leaguejson
