/*
 * Builds the top index.html from seasons already read, without going back to the league in memory.
 * Page first writes a section for each current season through Division, which calls Day once for
 * results and once for fixtures. A second pass then lists the archived leagues that have no
 * current season. Links into a division start with the season's place, so that must be set
 * beforehand, and the matches must be in date order.
 */
#include "site/site_index.h"

#include <set>
#include <string>

#include "league_export.h"
#include "matches/calendar.h"
#include "site/history_pages.h"
#include "site/league_pages.h"
#include "site/site_names.h"

namespace siteindex {
namespace {

using siterecord::Match;
using siterecord::Season;

std::string E(std::string_view utf8) {
    return leagueexport::HtmlText(utf8);
}

// The matches of one day, the latest with a result (or the first still to play).
std::string Day(const Season& s, bool played) {
    // Here -1 stands for no day found yet.
    long day = -1;
    for (const Match& m : s.matches) {
        // A postponed match still carries a date, so it is passed over here; otherwise its old day
        // could be shown as the next one.
        if (m.Played() != played || (!played && m.postponed)) continue;
        // For results the highest day number wins. For fixtures the first match that qualifies
        // fixes the day, which is right only because the matches are sorted by date.
        if (played ? m.day > day : day == -1) day = m.day;
    }
    if (day == -1) return played ? "<p>No results yet.</p>\n" : "<p>No matches left to play.</p>\n";
    std::string rows, date;
    for (const Match& m : s.matches) {
        // One day can hold both played and unplayed matches, so the test on Played() is repeated:
        // a half-finished day appears in both tables, each with its own matches.
        if (m.day != day || m.Played() != played || m.postponed) continue;
        date = calendar::LongDateText(m.date.month, m.date.day);
        const auto team = [&](int t) {
            return "<a href=\"" + s.place + leaguepages::TeamPage(t) + "\">" + E(s.TeamOf(t).full) +
                   "</a>";
        };
        rows += "<tr><td class=\"team\">" + team(m.home) + "</td><td class=\"score\">" +
                (played ? std::to_string(m.homeGoals) + "&ndash;" + std::to_string(m.awayGoals)
                        : std::string("v")) +
                "</td><td class=\"team\">" + team(m.away) + "</td></tr>\n";
    }
    return siteframe::Wide("<table>\n<caption>" + std::string(played ? "Last results" : "Next") +
                           ", " + date +
                           "</caption>\n<thead><tr><th scope=\"col\" class=\"team\">Home</th>"
                           "<th scope=\"col\">Score</th><th scope=\"col\" class=\"team\">Away"
                           "</th></tr></thead>\n<tbody>\n" +
                           rows + "</tbody>\n</table>\n");
}

std::string Division(const Season& s) {
    // A current season needs at least one team, as front() on an empty order is undefined.
    const siterecord::Team& leader = s.TeamOf(s.order.front());
    // The leader's own matches are counted, not the division's: 12 won, 5 drawn and 3 lost read as
    // "from 20 matches". With 0 the order says nothing yet, so no leader is named.
    const int played = leader.won + leader.drawn + leader.lost;
    const std::string top =
        played == 0 ? std::string("No match played yet.")
                    : "Top of the table: <a href=\"" + s.place +
                          leaguepages::TeamPage(s.order.front()) + "\">" + E(leader.full) +
                          "</a>, " + std::to_string(leader.points) + " points from " +
                          std::to_string(played) + (played == 1 ? " match." : " matches.");
    return "<section class=\"division\">\n<h3><a href=\"" + s.place + "index.html\">" + E(s.title) +
           "</a></h3>\n<p>" + top + " <a href=\"" + s.place + historypages::DivisionPage +
           "\">Past seasons and all-time table</a>.</p>\n" + Day(s, true) + Day(s, false) +
           "</section>\n";
}

}  // namespace

seasonarchive::File Page(const siteframe::Frame& frame, const std::vector<Season>& seasons) {
    std::string body;
    std::set<std::string> current;
    for (const Season& s : seasons) {
        if (s.archived) continue;
        body += Division(s);
        current.insert(s.code);
    }
    std::string former;
    std::set<std::string> listed;
    // The first pass must have gathered the current codes before this one starts. insert().second
    // is true only the first time a code comes up, so a league with ten archived seasons gets one
    // line, with the name and place of the first of them in `seasons`.
    for (const Season& s : seasons)
        if (s.archived && current.count(s.code) == 0 && listed.insert(s.code).second)
            former += "<li><a href=\"" + s.place + historypages::DivisionPage + "\">" + E(s.name) +
                      "</a> (" + E(s.code) + ")</li>\n";
    if (!former.empty())
        body += "<h3>Divisions kept in the archive only</h3>\n<ul>\n" + former + "</ul>\n";
    body += "<p><a href=\"" + std::string(historypages::ClubsPage) +
            "\">Every club</a>, with its seasons and its meetings with the others.</p>\n";
    return leaguepages::Text("index.html", siteframe::Page(frame, "This season", body));
}

}  // namespace siteindex
