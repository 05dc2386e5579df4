#include "site/clubs.h"

#include <algorithm>
#include <map>
#include <numeric>

#include "site/site_names.h"

namespace siteclubs {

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
            club.name = season.teams[t].full;
            club.seasons.push_back({s, static_cast<int>(t + 1)});
        }
    }
    std::vector<Club> clubs;
    for (auto& [key, club] : byKey) clubs.push_back(std::move(club));
    return clubs;
}

std::string SeasonHref(const siterecord::Season& season) {
    return season.place + (season.archived ? sitenames::SeasonPage(season.startYear) : "index.html");
}

}  // namespace siteclubs
