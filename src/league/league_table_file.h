// "LeagTabl." + code: the team records, 54 bytes each, in team-number order.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "league/league_data.h"
#include "platform/dos_file.h"

namespace tablefile {

inline constexpr std::size_t RecordBytes = 54;

std::string TableFileName(const league::LeagueCode& code);  // "LeagTabl." + code

// Where the program stops (100) on the league's table file ending before its last record:
// "ReadLeagueTable LeagTabl.CODE", so that the tool can tell that stop from the others.
rt::Place EndsEarlyPlace(const league::LeagueCode& code);
std::array<std::uint8_t, RecordBytes> EncodeRecord(const league::TeamRecord& record);
league::TeamRecord DecodeRecord(const std::uint8_t* bytes);

void ReadLeagueTable();
// The same from the file's bytes.
void ParseLeagueTable(std::span<const std::uint8_t> bytes);
// Stages the file into `save`; without one, replaces it at once.
void WriteLeagueTable(dosfile::Save& save);
void WriteLeagueTable();

}  // namespace tablefile
