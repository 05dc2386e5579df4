// "Fixtures." + code (the dates) and "Scores." + code (the scores) of every match.
#pragma once

#include <string>

#include "league/league_data.h"

namespace fixturefiles {

std::string FixturesFileName(const league::LeagueCode& code);
std::string ScoresFileName(const league::LeagueCode& code);

void ReadFixturesAndScores();
void WriteScores();
void ClearAllScores();

}  // namespace fixturefiles
