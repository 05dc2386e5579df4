// A season written in a league's name ("Coca-Cola Championship 2004-05"): found so that a
// title does not show it twice, and moved on a year for the next season's name.
#pragma once

#include <string>
#include <string_view>

namespace seasonname {

// True when `name` holds the season starting in `startYear` as 2004-05, 2004/05, 2004-2005
// or 2004/2005, its digits not part of a longer number.
bool HoldsSeason(std::string_view name, int startYear);

// `name` with the season starting in `startYear` written as it was, for the next season
// ("... 2004-05" -> "... 2005-06", "2004/2005" -> "2005/2006"); unchanged when it holds none.
std::string NextSeasonName(std::string_view name, int startYear);

// The league's name and season for a title: the name alone when it holds the season, else
// the name, a space and `seasonText`.
std::string Titled(const std::string& name, int startYear, const std::string& seasonText);

}  // namespace seasonname
