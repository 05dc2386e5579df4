// "Fixtures." + code (the dates) and "Scores." + code (the scores) of every match.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "league/league_data.h"
#include "platform/dos_file.h"

namespace fixturefiles {

std::string FixturesFileName(const league::LeagueCode& code);
std::string ScoresFileName(const league::LeagueCode& code);

// Both files must list every cell: one that ends early stops with 100. Every date must be a
// real date (CheckDate): 201 otherwise.
void ReadFixturesAndScores();
// The same from the two files' bytes.
void ParseFixturesAndScores(std::span<const std::uint8_t> fixtures,
                            std::span<const std::uint8_t> scores);
// The scores file's text for the league in memory, as WriteScores writes it.
std::vector<std::uint8_t> ScoresBytes();
// Stages the scores file into `save`; without one, replaces it at once.
void WriteScores(dosfile::Save& save);
void WriteScores();
void ClearAllScores();
// Stages "Fixtures." + code: every cell's day and month in the layout of the scores file.
// The program only reads it; the league tool and the sample maker make it.
void WriteFixtures(dosfile::Save& save);

}  // namespace fixturefiles
