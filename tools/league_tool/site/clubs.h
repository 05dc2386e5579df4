// The clubs of the seasons a site holds: every team of every season, those of one name
// (sitenames::ClubKey) the same club, with the seasons it played. The names files join
// more: a team's other names there (a club renamed lists its old name) are the same club
// as it, and so is its table name, where that is no other club's full name; a club is then
// known by its full name of the latest names file that gives one.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "site/season_record.h"
#include "team_names.h"

namespace siteclubs {

// A names file of a season the site holds, oldest season first.
struct NamesFile {
    teamnames::Names names;
};

// Every key the names files join to a club, mapped to the club's key.
struct Aliases {
    std::map<std::string, std::string> club;
};
Aliases AliasesOf(const std::vector<NamesFile>& files);
// The key of the club a team of key `key` belongs to.
std::string ClubOf(const Aliases& aliases, const std::string& key);

struct Appearance {
    std::size_t season = 0;  // index into the seasons
    int team = 0;            // its number that season
};

struct Club {
    std::string key;
    std::string name;                 // UTF-8: its full name in its latest season
    std::vector<Appearance> seasons;  // oldest first
};

// Every club, in order of key. `seasons` is in any order; appearances come oldest first.
std::vector<Club> Clubs(const std::vector<siterecord::Season>& seasons);

// The seasons in order of year, then code: their indexes.
std::vector<std::size_t> ByYear(const std::vector<siterecord::Season>& seasons);

// From the site's top to a season's page: the archived season's own, or this season's table.
std::string SeasonHref(const siterecord::Season& season);

}  // namespace siteclubs
