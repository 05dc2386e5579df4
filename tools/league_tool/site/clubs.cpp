/*
 * Decides which club each team name belongs to, and gathers every club's seasons in time order.
 * AliasesOf merges name keys into groups and picks one key to stand for each; ClubOf looks a key
 * up in the result. Clubs groups by the keys in the season records as they stand, so a renamed
 * club's seasons come together only if those keys were mapped beforehand.
 */
#include "site/clubs.h"

#include <algorithm>
#include <map>
#include <numeric>

#include "site/site_names.h"

namespace siteclubs {
namespace {

// The groups of keys, merged as the names files join them.
struct Groups {
    // Each key points towards its group's root, and a root points to itself.
    std::map<std::string, std::string> parent;
    std::map<std::string, std::size_t> declared;  // a full name's key: its latest file

    // An unknown key becomes a group of its own. On the way back every key passed is pointed
    // straight at the root, which keeps later searches short.
    std::string Find(const std::string& key) {
        auto at = parent.find(key);
        if (at == parent.end()) return parent[key] = key;
        if (at->second == key) return key;
        return at->second = Find(at->second);
    }
    // Expects a root as Find returns it, since it is compared with the roots of the declared
    // names.
    bool HoldsDeclared(const std::string& root) {
        for (const auto& [key, file] : declared)
            if (Find(key) == root) return true;
        return false;
    }
    void Join(const std::string& a, const std::string& b) {
        const std::string x = Find(a), y = Find(b);
        if (x != y) parent[y] = x;
    }
};

}  // namespace

Aliases AliasesOf(const std::vector<NamesFile>& files) {
    Groups groups;
    // A later file overwrites an earlier one, so files must come oldest first for the newest full
    // name to win.
    for (std::size_t f = 0; f < files.size(); ++f)
        for (const teamnames::Team& t : files[f].names.teams)
            groups.declared[sitenames::ClubKey(t.full)] = f;
    // Other names join whatever they name; a table name only a name no file declares.
    for (const NamesFile& file : files)
        for (const teamnames::Team& t : file.names.teams)
            for (const std::string& other : t.others)
                groups.Join(sitenames::ClubKey(t.full), sitenames::ClubKey(other));
    // Runs after all other names are joined, because the test below depends on finished groups.
    for (const NamesFile& file : files) {
        for (const teamnames::Team& t : file.names.teams) {
            const std::string full = sitenames::ClubKey(t.full);
            const std::string table = sitenames::ClubKey(t.table);
            if (groups.Find(full) == groups.Find(table)) continue;
            // A group with a declared full name is a club already, and joining it would merge two
            // clubs. The first team to claim a free table name gives its group such a name, so a
            // second team with the same table name stays apart.
            if (!groups.HoldsDeclared(groups.Find(table))) groups.Join(full, table);
        }
    }
    // Each group's club: the full name of its latest file (of two there, the first in order).
    std::map<std::string, std::pair<std::size_t, std::string>> named;
    for (const auto& [key, file] : groups.declared) {
        auto& best = named[groups.Find(key)];
        if (best.second.empty() || file > best.first) best = {file, key};
    }
    Aliases aliases;
    // Find adds no keys during this loop, as every key it meets is in the map already.
    for (const auto& [key, parent] : groups.parent) {
        (void)parent;
        const auto at = named.find(groups.Find(key));
        // Only keys that differ from their club's key are stored; ClubOf returns the others
        // unchanged.
        if (at != named.end() && at->second.second != key) aliases.club[key] = at->second.second;
    }
    return aliases;
}

std::string ClubOf(const Aliases& aliases, const std::string& key) {
    const auto at = aliases.club.find(key);
    return at == aliases.club.end() ? key : at->second;
}

// Returns indexes rather than seasons, so that a Club can refer to places in the caller's vector.
// That vector must keep its order while the clubs are in use.
std::vector<std::size_t> ByYear(const std::vector<siterecord::Season>& seasons) {
    std::vector<std::size_t> order(seasons.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const siterecord::Season &x = seasons[a], &y = seasons[b];
        if (x.startYear != y.startYear) return x.startYear < y.startYear;
        if (x.archived != y.archived) return x.archived;  // a season archived before this one
        return x.code < y.code;
    });
    return order;
}

std::vector<Club> Clubs(const std::vector<siterecord::Season>& seasons) {
    std::map<std::string, Club> byKey;
    for (const std::size_t s : ByYear(seasons)) {
        const siterecord::Season& season = seasons[s];
        for (std::size_t t = 0; t < season.teams.size(); ++t) {
            Club& club = byKey[season.teams[t].key];
            club.key = season.teams[t].key;
            // Seasons come in time order, so the last one visited leaves its full name as the
            // club's.
            club.name = season.teams[t].full;
            club.seasons.push_back({s, static_cast<int>(t + 1)});
        }
    }
    std::vector<Club> clubs;
    for (auto& [key, club] : byKey) clubs.push_back(std::move(club));
    return clubs;
}

std::string SeasonHref(const siterecord::Season& season) {
    // Nothing is put between the two parts, so a place that names a folder has to end in its own
    // slash.
    return season.place +
           (season.archived ? sitenames::SeasonPage(season.startYear) : "index.html");
}

}  // namespace siteclubs
