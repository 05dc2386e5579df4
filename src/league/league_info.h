// "LeagInfo." + code: the league's name, season, size, zones and tie-break rule; and the
// change from one league to another.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "league/league_data.h"
#include "platform/dos_file.h"

namespace leagueinfo {

std::string InfoFileName(const league::LeagueCode& code);  // "LeagInfo." + code

// Every date of the file must be a real date (calendar::CheckDate): 201 otherwise, and the
// league in memory is left as it was.
void ReadLeagueInfo(const league::LeagueCode& code);
// The same from the file's bytes.
void ParseLeagueInfo(std::span<const std::uint8_t> bytes, const league::LeagueCode& code);
// Stages the file into `save`; without one, replaces it at once.
void WriteLeagueInfo(dosfile::Save& save);
void WriteLeagueInfo();
// Stops with 201 when the league just read cannot be held: teamCount outside 2..24, or
// relegationPlaces not less than teamCount.
void CheckLeagueShape();
// Stops (5, or 150 on a read-only file system) when a save of the league in memory could
// not replace one of its files: its table, scores and information files and the settings.
void CheckSaveFiles();
// Steps 1 to 4: the league wholly in memory, its table sorted; for a reader that saves
// nothing.
void ReadLeagueFiles(const league::LeagueCode& code);
// ReadLeagueFiles and CheckSaveFiles.
void ReadLeague(const league::LeagueCode& code);
// ReadLeague, then the screen redraw.
void LoadLeague(const league::LeagueCode& code);
// Saves the league being left: its table, scores and information file, all or none. A
// failure stops with the fatal error report and leaves every old file as it was.
void SaveLeagueLeft();
// SaveLeagueLeft, then loads code.
void SwitchLeague(const league::LeagueCode& code);
void ChangeLeagueMenu();

}  // namespace leagueinfo
