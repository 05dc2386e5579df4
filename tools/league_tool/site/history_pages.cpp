/*
 * Builds the pages that look across seasons, from the season records and the club list.
 * DivisionHistory joins the list of a division's seasons to its all-time table, which AllTimeTable
 * adds up by club key. ClubPages writes a page for each club, with its seasons and its opponents,
 * and a list of them all. The division's page puts frame.root before its links, while the club
 * pages link from the site's top and so must lie there.
 */
#include "site/history_pages.h"

#include <algorithm>
#include <map>
#include <set>

#include "league_export.h"
#include "site/league_pages.h"
#include "site/site_names.h"

namespace historypages {
namespace {

using siterecord::Season;

std::string E(std::string_view utf8) {
    return leagueexport::HtmlText(utf8);
}

std::string Cell(int value) {
    return "<td>" + std::to_string(value) + "</td>";
}

// A plus is added above zero only: 7 gives "+7", 0 gives "0", and -3 has its sign already.
std::string Signed(int value) {
    return (value > 0 ? "+" : "") + std::to_string(value);
}

// The points for a win the division's table counts now: this season's, else its latest.
int PointsForWin(const std::vector<Season>& seasons, const std::string& code) {
    // The 3 stands when no season has this code. The year starts below any real one, so the first
    // archived season found replaces it.
    int points = 3, year = -1;
    for (const Season& s : seasons) {
        if (s.code != code) continue;
        // The season being played settles it at once, wherever it comes in the vector. With
        // archives of 1998 at 2 points and 2004 at 3, and no such season, the answer is 3.
        if (!s.archived) return s.pointsForWin;
        if (s.startYear > year) {
            year = s.startYear;
            points = s.pointsForWin;
        }
    }
    return points;
}

std::string SeasonsTable(const std::vector<Season>& seasons, const std::string& code,
                         const std::string& root) {
    std::string rows;
    for (const std::size_t i : siteclubs::ByYear(seasons)) {
        const Season& s = seasons[i];
        if (s.code != code) continue;
        // The first team in the season's order, so `order` must not be empty. For the season in
        // play it is only the leader, hence "(so far)" after the name.
        const siterecord::Team& top = s.TeamOf(s.order.front());
        rows += "<tr><td class=\"team\"><a href=\"" + root + siteclubs::SeasonHref(s) + "\">" +
                E(s.seasonText) + "</a></td><td class=\"team\">" + E(s.name) +
                "</td><td class=\"team\"><a href=\"" + root + sitenames::ClubPage(top.key) + "\">" +
                E(top.full) + "</a>" + (s.archived ? "" : " (so far)") + "</td>" +
                Cell(static_cast<int>(s.teams.size())) + "</tr>\n";
    }
    return siteframe::Wide(
        "<table>\n<caption>Seasons kept</caption>\n<thead><tr><th scope=\"col\" "
        "class=\"team\">Season</th><th scope=\"col\" class=\"team\">League</th><th scope=\"col\" "
        "class=\"team\">Top of the table</th><th scope=\"col\">Teams</th></tr></thead>\n"
        "<tbody>\n" +
        rows + "</tbody>\n</table>\n");
}

std::string AllTimeSection(const std::vector<Season>& seasons, const std::string& code,
                           const std::string& root) {
    // The same value goes into the counting and into the text under the heading, so the two can't
    // disagree.
    const int win = PointsForWin(seasons, code);
    std::string rows;
    // Positions simply count the rows, as the sort leaves no two clubs level.
    int position = 0;
    for (const AllTime& a : AllTimeTable(seasons, code, win)) {
        rows += "<tr><td>" + std::to_string(++position) + "</td><td class=\"team\"><a href=\"" +
                root + sitenames::ClubPage(a.key) + "\">" + E(a.name) + "</a></td>" +
                Cell(a.seasons) + Cell(a.won + a.drawn + a.lost) + Cell(a.won) + Cell(a.drawn) +
                Cell(a.lost) + Cell(a.goalsFor) + Cell(a.goalsAgainst) + "<td>" +
                Signed(a.goalsFor - a.goalsAgainst) + "</td>" + Cell(a.points) + Cell(a.titles) +
                "</tr>\n";
    }
    return "<h3>All-time table</h3>\n<p>Every season the division has kept, this season as it "
           "stands included. The points are counted again at " +
           std::to_string(win) +
           " for a win, as the league gives now, and 1 for a draw, "
           "whatever a season gave; points deducted are left out. Titles "
           "are the finished seasons (those archived) ended top.</p>\n" +
           siteframe::Wide(
               "<table>\n<thead><tr><th scope=\"col\">Pos</th><th scope=\"col\" "
               "class=\"team\">Club</th><th scope=\"col\">Seasons</th><th scope=\"col\">P</th>"
               "<th scope=\"col\">W</th><th scope=\"col\">D</th><th scope=\"col\">L</th>"
               "<th scope=\"col\">F</th><th scope=\"col\">A</th><th scope=\"col\">GD</th>"
               "<th scope=\"col\">Pts</th><th scope=\"col\">Titles</th></tr></thead>\n"
               "<tbody>\n" +
               rows + "</tbody>\n</table>\n");
}

// The club's name in a season: its full name, and the table's when that differs.
std::string NameThen(const siterecord::Team& t) {
    // Both names are escaped apart; the comparison is on the raw text.
    return E(t.full) + (t.table == t.full ? "" : " (" + E(t.table) + ")");
}

// `seasons` must be the vector the club's appearances were made from, as each holds an index into
// it.
std::string ClubBody(const std::vector<Season>& seasons, const siteclubs::Club& club,
                     const std::vector<siteclubs::Club>& clubs) {
    std::string rows;
    // Keys of the clubs that shared a season with this one, in whatever division; a set, so that
    // one met in ten seasons is listed once.
    std::set<std::string> met;
    for (const siteclubs::Appearance& a : club.seasons) {
        const Season& s = seasons[a.season];
        const siterecord::Team& t = s.TeamOf(a.team);
        // The season in play gets a second link, to the team's own page in the division's folder.
        // Its number is enough for that, as such pages are named by this season's numbers.
        const std::string season =
            "<a href=\"" + siteclubs::SeasonHref(s) + "\">" + E(s.seasonText) + "</a>" +
            (s.archived
                 ? ""
                 : " (<a href=\"" + s.place + leaguepages::TeamPage(a.team) + "\">so far</a>)");
        // The row shows the season's own points and position as recorded, unlike the all-time
        // table, which counts the points again.
        rows += "<tr><td class=\"team\">" + season + "</td><td class=\"team\">" + E(s.name) +
                "</td><td class=\"team\">" + NameThen(t) + "</td>" + Cell(t.position) +
                Cell(t.won + t.drawn + t.lost) + Cell(t.won) + Cell(t.drawn) + Cell(t.lost) +
                Cell(t.goalsFor) + Cell(t.goalsAgainst) + Cell(t.points) + "<td class=\"mark\">" +
                E(t.mark) + "</td></tr>\n";
        for (const siterecord::Team& other : s.teams)
            if (other.key != club.key) met.insert(other.key);
    }
    // Going through `clubs` rather than `met` gives each opponent its present name and keeps the
    // list in the order of the club list. The test is the one headtohead::Pages makes its pairs
    // by, a shared season, so an opponent is linked even where no match has been played.
    std::string opponents;
    for (const siteclubs::Club& other : clubs)
        if (met.count(other.key) != 0)
            opponents += "<li><a href=\"" + sitenames::HeadToHeadPage(club.key, other.key) + "\">" +
                         E(other.name) + "</a></li>\n";
    return siteframe::Wide(
               "<table>\n<caption>Season by season</caption>\n<thead><tr><th scope=\"col\" "
               "class=\"team\">Season</th><th scope=\"col\" class=\"team\">League</th>"
               "<th scope=\"col\" class=\"team\">Name then</th><th scope=\"col\">Pos</th>"
               "<th scope=\"col\">P</th><th scope=\"col\">W</th><th scope=\"col\">D</th>"
               "<th scope=\"col\">L</th><th scope=\"col\">F</th><th scope=\"col\">A</th>"
               "<th scope=\"col\">Pts</th><th scope=\"col\">Mark</th></tr></thead>\n<tbody>\n" +
               rows + "</tbody>\n</table>\n") +
           "<p>Marks: Ch champions, P promoted, R relegated, * points deducted. A season not "
           "finished shows the table as it stands.</p>\n<h3>Head to head</h3>\n<ul>\n" +
           opponents + "</ul>\n";
}

}  // namespace

// Adds up first and sorts after: the points depend on the totals only, so they are worked out once
// per club when every season is in.
std::vector<AllTime> AllTimeTable(const std::vector<Season>& seasons, const std::string& code,
                                  int pointsForWin) {
    // Keyed by club, not by name or number, so that a club renamed between seasons stays on one
    // line. The first use of a key makes a line of zeros.
    std::map<std::string, AllTime> byKey;
    // The order matters for the name: each season overwrites it, so the last one, the latest, must
    // come last.
    for (const std::size_t i : siteclubs::ByYear(seasons)) {
        const Season& s = seasons[i];
        if (s.code != code) continue;
        for (const siterecord::Team& t : s.teams) {
            AllTime& a = byKey[t.key];
            a.key = t.key;
            a.name = t.full;  // the latest season's
            ++a.seasons;
            // Adds 1 or 0. Being top of a season not yet archived is no title.
            a.titles += s.archived && t.position == 1;
            a.won += t.won;
            a.drawn += t.drawn;
            a.lost += t.lost;
            a.goalsFor += t.goalsFor;
            a.goalsAgainst += t.goalsAgainst;
        }
    }
    std::vector<AllTime> table;
    for (auto& [key, a] : byKey) {
        // With 20 won and 8 drawn this gives 68 points at 3 for a win and 48 at 2, whatever the
        // seasons themselves gave.
        a.points = a.won * pointsForWin + a.drawn;
        table.push_back(a);
    }
    // Points first, then goal difference, then goals scored: at equal points 50-40 goes before
    // 45-36 (+10 against +9) and also before 45-35, level on difference but with fewer goals. The
    // key comes last and is different for each club, so the order doesn't hang on chance.
    std::stable_sort(table.begin(), table.end(), [](const AllTime& x, const AllTime& y) {
        if (x.points != y.points) return x.points > y.points;
        const int dx = x.goalsFor - x.goalsAgainst, dy = y.goalsFor - y.goalsAgainst;
        if (dx != dy) return dx > dy;
        if (x.goalsFor != y.goalsFor) return x.goalsFor > y.goalsFor;
        return x.key < y.key;
    });
    return table;
}

// The file is named without its folder, but its links go to seasons and clubs from the site's top,
// so frame.root must lead there from the division's folder.
seasonarchive::File DivisionHistory(const siteframe::Frame& frame,
                                    const std::vector<Season>& seasons, const std::string& code) {
    return leaguepages::Text(DivisionPage,
                             siteframe::Page(frame, "Past seasons and all-time table",
                                             SeasonsTable(seasons, code, frame.root) +
                                                 AllTimeSection(seasons, code, frame.root)));
}

std::vector<seasonarchive::File> ClubPages(const siteframe::Frame& frame,
                                           const std::vector<Season>& seasons,
                                           const std::vector<siteclubs::Club>& clubs) {
    // Each club's page goes in as its line joins the list, so clubs.html can only be written after
    // the loop. Its lines keep the order of `clubs`.
    std::vector<seasonarchive::File> pages;
    std::string list;
    for (const siteclubs::Club& club : clubs) {
        pages.push_back(leaguepages::Text(
            sitenames::ClubPage(club.key),
            siteframe::Page(frame, E(club.name), ClubBody(seasons, club, clubs))));
        list +=
            "<li><a href=\"" + sitenames::ClubPage(club.key) + "\">" + E(club.name) + "</a></li>\n";
    }
    // An empty `clubs` still gives this page, with an empty list.
    pages.push_back(leaguepages::Text(
        ClubsPage,
        siteframe::Page(frame, "Clubs",
                        "<p>Every club of the seasons kept. A club is known from season to "
                        "season by its name: its full name where the names file gives one, "
                        "else its table name, in any letter case.</p>\n<ul>\n" +
                            list + "</ul>\n")));
    return pages;
}

}  // namespace historypages
