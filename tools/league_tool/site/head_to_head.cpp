/*
 * Builds one page for each pair of clubs that appear together in a season. Pages first collects
 * the pairs as indexes into the clubs, then has Body go through every season's matches for each
 * pair. Body writes the rows and adds up the sum in the same pass, seen from the first club's
 * side, and puts the summary above the table. The links carry no root in front, so the pages must
 * lie at the site's top.
 */
#include "site/head_to_head.h"

#include <map>
#include <set>
#include <utility>

#include "league_export.h"
#include "matches/calendar.h"
#include "site/league_pages.h"
#include "site/site_names.h"

namespace headtohead {
namespace {

using siterecord::Season;

std::string E(std::string_view utf8) {
    return leagueexport::HtmlText(utf8);
}

// Won, lost and the goals are the first club's; the second club's wins are the first one's losses.
struct Sum {
    int played = 0, won = 0, drawn = 0, lost = 0, goalsFor = 0, goalsAgainst = 0;
};

std::string Body(const std::vector<Season>& seasons, const siteclubs::Club& a,
                 const siteclubs::Club& b) {
    std::string rows;
    Sum sum;
    // Seasons are taken in order of year, then code, and within a season the rows keep the order
    // of its matches.
    for (const std::size_t i : siteclubs::ByYear(seasons)) {
        const Season& s = seasons[i];
        for (const siterecord::Match& m : s.matches) {
            // Teams are compared by club key, since a team's number holds for one season only.
            const std::string& home = s.TeamOf(m.home).key;
            const std::string& away = s.TeamOf(m.away).key;
            const bool aHome = home == a.key && away == b.key;
            // The two clubs can meet either way round; a match that is neither is left out.
            if (!aHome && !(home == b.key && away == a.key)) continue;
            // A match not played gets a row with this text but adds nothing to the sum.
            std::string score = m.postponed ? "postponed" : "v";
            if (m.Played()) {
                score = std::to_string(m.homeGoals) + "&ndash;" + std::to_string(m.awayGoals);
                // The goals are turned to the first club's side: when it won 3-1 away, homeGoals
                // is 1 and awayGoals 3, so f is 3, g is 1 and `won` goes up. The score in the row
                // stays home goals first.
                const int f = aHome ? m.homeGoals : m.awayGoals;
                const int g = aHome ? m.awayGoals : m.homeGoals;
                ++sum.played;
                sum.won += f > g;
                sum.drawn += f == g;
                sum.lost += f < g;
                sum.goalsFor += f;
                sum.goalsAgainst += g;
            }
            rows += "<tr><td class=\"team\">" + civildate::IsoText(m.date) +
                    "</td><td class=\"team\"><a href=\"" + siteclubs::SeasonHref(s) + "\">" +
                    E(s.seasonText) + "</a> " + E(s.name) + "</td><td class=\"team\">" +
                    E(s.TeamOf(m.home).full) + "</td><td class=\"score\">" + score +
                    "</td><td class=\"team\">" + E(s.TeamOf(m.away).full) + "</td></tr>\n";
        }
    }
    // The summary uses the clubs' present names, while the rows show the full names the teams had
    // in that season.
    const std::string nameA = E(a.name), nameB = E(b.name);
    const std::string summary =
        sum.played == 0
            ? "<p>No match between them played yet.</p>\n"
            : "<p>" + std::to_string(sum.played) + (sum.played == 1 ? " match" : " matches") +
                  " played: " + nameA + " won " + std::to_string(sum.won) + ", " +
                  std::to_string(sum.drawn) + " drawn, " + nameB + " won " +
                  std::to_string(sum.lost) + "; goals " + std::to_string(sum.goalsFor) + "&ndash;" +
                  std::to_string(sum.goalsAgainst) + ".</p>\n";
    return summary + "<p><a href=\"" + sitenames::ClubPage(a.key) + "\">" + nameA +
           "</a> and <a href=\"" + sitenames::ClubPage(b.key) + "\">" + nameB +
           "</a> season by season.</p>\n" +
           siteframe::Wide(
               "<table>\n<caption>Every match kept</caption>\n<thead><tr><th scope=\"col\" "
               "class=\"team\">Date</th><th scope=\"col\" class=\"team\">Season</th>"
               "<th scope=\"col\" class=\"team\">Home</th><th scope=\"col\">Score</th>"
               "<th scope=\"col\" class=\"team\">Away</th></tr></thead>\n<tbody>\n" +
               rows + "</tbody>\n</table>\n");
}

}  // namespace

std::vector<seasonarchive::File> Pages(const siteframe::Frame& frame,
                                       const std::vector<Season>& seasons,
                                       const std::vector<siteclubs::Club>& clubs) {
    // Every team's key must be found here, as index.at throws otherwise; `clubs` must therefore be
    // made from these same seasons.
    std::map<std::string, std::size_t> index;
    for (std::size_t c = 0; c < clubs.size(); ++c) index[clubs[c].key] = c;
    // Taking only x.key < y.key drops a team paired with itself and one of the two orders of each
    // pair. The set then drops pairs that shared more than one season.
    std::set<std::pair<std::size_t, std::size_t>> pairs;
    for (const Season& s : seasons)
        for (const siterecord::Team& x : s.teams)
            for (const siterecord::Team& y : s.teams)
                if (x.key < y.key) pairs.insert({index.at(x.key), index.at(y.key)});
    std::vector<seasonarchive::File> pages;
    for (const auto& [x, y] : pairs) {
        const siteclubs::Club& a = clubs[x];
        const siteclubs::Club& b = clubs[y];
        pages.push_back(leaguepages::Text(
            sitenames::HeadToHeadPage(a.key, b.key),
            siteframe::Page(frame, E(a.name) + " v " + E(b.name), Body(seasons, a, b))));
    }
    return pages;
}

}  // namespace headtohead
