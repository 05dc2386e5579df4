// The clubs of the seasons a site holds: every team of every season, those of one name
// (sitenames::ClubKey) the same club, with the seasons it played.
#pragma once

#include <string>
#include <vector>

#include "site/season_record.h"

namespace siteclubs {

struct Appearance {
    std::size_t season = 0;  // index into the seasons
    int team = 0;            // its number that season
};

struct Club {
    std::string key;
    std::string name;  // UTF-8: its full name in its latest season
    std::vector<Appearance> seasons;  // oldest first
};

// Every club, in order of key. `seasons` is in any order; appearances come oldest first.
std::vector<Club> Clubs(const std::vector<siterecord::Season>& seasons);

// The seasons in order of year, then code: their indexes.
std::vector<std::size_t> ByYear(const std::vector<siterecord::Season>& seasons);

// From the site's top to a season's page: the archived season's own, or this season's table.
std::string SeasonHref(const siterecord::Season& season);

}  // namespace siteclubs
