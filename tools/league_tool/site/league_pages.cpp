/*
 * Builds the files of one division's folder: its table, results, fixtures and grid, a page and a
 * calendar for each team, the calendar of the whole league and its data as JSON. Pages drives it
 * all and hands the helpers a Site, which pairs the frame with the season. Matches and names come
 * from the season record, but the table, records, points and grid are read from the league now
 * current in `league`. The two must therefore be the same season, with teams numbered from 1 to
 * teamCount in both.
 */
#include "site/league_pages.h"

#include <algorithm>

#include "charset.h"
#include "league/league_data.h"
#include "league_calendar.h"
#include "league_export.h"
#include "league_json.h"
#include "match_moves.h"
#include "matches/calendar.h"
#include "platform/clock.h"
#include "season_moves.h"
#include "site/site_names.h"

namespace leaguepages {
namespace {

// Counted in matches played, not in dates.
constexpr std::size_t FormLength = 5;
// Counted in days that have results, so a gap between them takes none up.
constexpr int LatestDays = 3;

using siterecord::Match;

std::string E(std::string_view utf8) {
    return leagueexport::HtmlText(utf8);
}

std::string TeamCalendar(int team) {
    return "team-" + std::to_string(team) + ".ics";
}

// Holds references only, so the frame and the season must outlive it. Its links are of two kinds:
// a team's page lies in this folder and needs no root, while club and head-to-head pages lie at
// the site's top and do.
struct Site {
    const siteframe::Frame& frame;
    const siterecord::Season& season;

    std::string Name(int team) const { return E(season.TeamOf(team).full); }
    std::string Link(int team) const {
        return "<a href=\"" + TeamPage(team) + "\">" + Name(team) + "</a>";
    }
    std::string Club(int team) const {
        return frame.root + sitenames::ClubPage(season.TeamOf(team).key);
    }
    std::string Meetings(int team, int other) const {
        return frame.root +
               sitenames::HeadToHeadPage(season.TeamOf(team).key, season.TeamOf(other).key);
    }
    std::string Page(const std::string& title, const std::string& body) const {
        return siteframe::Page(frame, title, body);
    }
};

std::string DateText(const Match& m) {
    return calendar::LongDateText(m.date.month, m.date.day);
}

// Home goals first. A match not played says "postponed" if it is marked so, else "v".
std::string Score(const Match& m) {
    if (m.Played()) return std::to_string(m.homeGoals) + "&ndash;" + std::to_string(m.awayGoals);
    return m.postponed ? "postponed" : "v";
}

const char* const MatchHead =
    "<thead><tr><th scope=\"col\" class=\"team\">Home</th><th scope=\"col\">Score</th>"
    "<th scope=\"col\" class=\"team\">Away</th></tr></thead>\n";

// The matches that `wanted` picks, under a heading for each date.
template <typename Pick>
std::string ByDate(const Site& site, Pick wanted, const char* none) {
    // A table is opened at each new date and closed when the next one starts, so the matches
    // picked must lie together by day. A day that came back later would open a second table with
    // the same id.
    std::string body;
    // Stands for "no table open yet"; real days must differ from it.
    long day = -1;
    for (const Match& m : site.season.matches) {
        if (!wanted(m)) continue;
        if (m.day != day) {
            // Closes the table of the day before; there is none at the first match picked.
            if (day != -1) body += "</tbody>\n</table>\n</div>\n";
            body += "<h3 id=\"d" + civildate::IsoText(m.date) + "\">" + DateText(m) +
                    "</h3>\n<div class=\"wide\">\n<table>\n" + MatchHead + "<tbody>\n";
            day = m.day;
        }
        body += "<tr><td class=\"team\">" + site.Link(m.home) + "</td><td class=\"score\">" +
                Score(m) + "</td><td class=\"team\">" + site.Link(m.away) + "</td></tr>\n";
    }
    // Closes the last day's table, which no later date has closed.
    if (day != -1) body += "</tbody>\n</table>\n</div>\n";
    return body.empty() ? "<p>" + std::string(none) + "</p>\n" : body;
}

// The results of the last few days with results, the latest first, for the index page: a
// body of rows for each day, its date once, as the header of all its rows.
std::string LatestResults(const Site& site) {
    // Copies, so that sorting leaves the season's own order alone.
    std::vector<Match> played;
    for (const Match& m : site.season.matches)
        if (m.Played()) played.push_back(m);
    // Latest day first. The sort is stable, so matches of one day keep the order they have in the
    // season.
    std::stable_sort(played.begin(), played.end(),
                     [](const Match& x, const Match& y) { return x.day > y.day; });
    std::string bodies;
    int days = 0;
    // Each round takes one whole day. With results on days 12, 12, 9, 7 and 3 it writes 12 (two
    // rows), 9 and 7, and stops before 3.
    for (auto from = played.begin(); from != played.end() && days < LatestDays; ++days) {
        // The first match of another day, or the end. As `from` itself matches its own day, `to`
        // lies at least one further on and the loop moves forward.
        const auto to =
            std::find_if(from, played.end(), [&](const Match& m) { return m.day != from->day; });
        bodies += "<tbody>\n";
        for (auto m = from; m != to; ++m) {
            bodies += "<tr>";
            // The date cell is written in the day's first row only and spans to - from rows; the
            // other rows must leave it out or their columns would shift.
            if (m == from)
                bodies += "<th scope=\"rowgroup\" rowspan=\"" + std::to_string(to - from) +
                          "\" class=\"team\">" + DateText(*m) + "</th>";
            bodies += "<td class=\"team\">" + site.Link(m->home) + "</td><td class=\"score\">" +
                      Score(*m) + "</td><td class=\"team\">" + site.Link(m->away) + "</td></tr>\n";
        }
        bodies += "</tbody>\n";
        from = to;
    }
    // Before the first result the index page shows no heading either.
    if (bodies.empty()) return "";
    return "<h3>Latest results</h3>\n" +
           siteframe::Wide(
               "<table class=\"latest\">\n<thead><tr><th scope=\"col\" class=\"team\">Date</th>"
               "<th scope=\"col\" class=\"team\">Home</th><th scope=\"col\">Score</th>"
               "<th scope=\"col\" class=\"team\">Away</th></tr></thead>\n" +
               bodies + "</table>\n") +
           "<p><a href=\"results.html\">All results</a></p>\n";
}

char Outcome(int forGoals, int againstGoals) {
    return forGoals > againstGoals ? 'W' : forGoals == againstGoals ? 'D' : 'L';
}

// Reads the current league, not the season record.
std::string RecordTable(int team) {
    const league::TeamRecord& r = league::Team(team);
    std::string record =
        "<table>\n<caption>Record</caption>\n<thead>\n<tr><th scope=\"col\" class=\"team\">"
        "<span class=\"vh\">Where</span></th><th scope=\"col\">P</th><th scope=\"col\">W</th>"
        "<th scope=\"col\">D</th><th scope=\"col\">L</th><th scope=\"col\">F</th>"
        "<th scope=\"col\">A</th></tr>\n</thead>\n<tbody>\n";
    // Pointers, so that the three records are read in place; the overall line is the league's own
    // total, not added up here.
    for (const auto& [label, b] : {std::pair{"Home", &r.home}, std::pair{"Away", &r.away},
                                   std::pair{"Overall", &r.overall}}) {
        // Matches played aren't read from the record but summed from won, drawn and lost.
        record += "<tr><th scope=\"row\" class=\"team\">" + std::string(label) + "</th><td>" +
                  std::to_string(b->won + b->drawn + b->lost) + "</td>";
        for (const int v : {b->won, b->drawn, b->lost, b->goalsFor, b->goalsAgainst})
            record += "<td>" + std::to_string(v) + "</td>";
        record += "</tr>\n";
    }
    return siteframe::Wide(record + "</tbody>\n</table>\n");
}

// Rows and form come from one pass over the season's matches, the record and the points from the
// current league.
std::string TeamBody(const Site& site, int team) {
    std::string rows;
    std::string form;
    for (const Match& m : site.season.matches) {
        if (m.home != team && m.away != team) continue;
        const bool home = m.home == team;
        const int other = home ? m.away : m.home;
        // The result stays empty for a match not played, and the score then keeps the text Score
        // gives.
        std::string result, score = Score(m);
        if (m.Played()) {
            // Turned to this team's side: a 1-2 home defeat for the opponent is f = 2, a = 1, so a
            // win shown as 2-1 with an A beside it.
            const int f = home ? m.homeGoals : m.awayGoals, a = home ? m.awayGoals : m.homeGoals;
            result = std::string(1, Outcome(f, a));
            score = std::to_string(f) + "&ndash;" + std::to_string(a);  // the team's goals first
            // One letter a match, which lets the length of the text count the matches below.
            form += result;
        }
        rows += "<tr><td class=\"team\">" + DateText(m) + "</td><td>" + (home ? "H" : "A") +
                "</td><td class=\"team\">" + site.Link(other) + "</td><td class=\"score\">" +
                score + "</td><td>" + result + "</td><td><a href=\"" + site.Meetings(team, other) +
                "\">head to head</a></td></tr>\n";
    }
    // Keeps the end of the text: WDLWWDL becomes LWWDL. That is the latest form only if the
    // season's matches come oldest first. With five or fewer nothing is cut, which also keeps the
    // subtraction from going below zero.
    if (form.size() > FormLength) form = form.substr(form.size() - FormLength);
    return "<p>Form (last " + std::to_string(FormLength) + ", latest last): <span class=\"form\">" +
           (form.empty() ? std::string("none yet") : form) + "</span>; " +
           std::to_string(league::Team(team).points) + " points.</p>\n" + "<p><a href=\"" +
           site.Club(team) + "\">The club's seasons</a>. Add to your calendar: <a href=\"" +
           TeamCalendar(team) + "\">this team's matches</a> or <a href=\"" + Calendar +
           "\">every match of the league</a> (iCalendar).</p>\n" + RecordTable(team) +
           "<h3>Fixtures and results</h3>\n" +
           siteframe::Wide(
               "<table>\n<thead>\n<tr><th scope=\"col\" class=\"team\">Date</th>"
               "<th scope=\"col\">H/A</th><th scope=\"col\" class=\"team\">Opponent</th>"
               "<th scope=\"col\">Score</th><th scope=\"col\">Result</th>"
               "<th scope=\"col\">Meetings</th></tr>\n</thead>\n<tbody>\n" +
               rows + "</tbody>\n</table>\n");
}

std::string IndexBody(const Site& site, const teamnames::Names& names) {
    // One link for each team in order of number, so team t has entry t - 1.
    std::vector<std::string> hrefs;
    for (int t = 1; t <= league::Current().params.teamCount; ++t) hrefs.push_back(TeamPage(t));
    return leagueexport::TableHtmlSection(names, hrefs) + LatestResults(site) +
           seasonmoves::SiteSection() + "<p>Add to your calendar: <a href=\"" + Calendar +
           "\">every match of the league</a> (iCalendar). The league as data: <a href=\"" + Data +
           "\">" + Data + "</a> (JSON).</p>\n";
}

}  // namespace

// The number is the team's in this season, so the name says nothing about a club in other seasons.
std::string TeamPage(int team) {
    return "team-" + std::to_string(team) + ".html";
}

// The names must match those Pages gives its files; the links are relative to the division's
// folder. The last one is asked for only where a history.html is written too.
std::vector<siteframe::Link> Navigation(bool withHistory) {
    std::vector<siteframe::Link> links = {{"index.html", "Table"},
                                          {"results.html", "Results"},
                                          {"fixtures.html", "Fixtures"},
                                          {"grid.html", "Results grid"}};
    if (withHistory) links.push_back({"history.html", "Past seasons and all-time table"});
    return links;
}

// Takes the links from the caller, so that a grid can point elsewhere than to this folder's team
// pages. `hrefs` needs an entry for every team.
std::string GridSection(const teamnames::Names& names, const std::vector<std::string>& hrefs) {
    const int n = league::Current().params.teamCount;
    // Team numbers start at 1, the entries at 0; at() throws if there are too few.
    const auto href = [&](int t) { return hrefs.at(static_cast<std::size_t>(t - 1)); };
    const auto full = [&](int t) { return E(charset::Printable(teamnames::FullName(names, t))); };
    std::string grid =
        "<table class=\"grid\">\n<thead>\n<tr><th scope=\"col\" class=\"team\">Home \\ Away</th>";
    // The column heads carry the short table name, turned from code page 437 to UTF-8, with the
    // full name as the tooltip, to keep the columns narrow.
    for (int a = 1; a <= n; ++a)
        grid += "<th scope=\"col\"><a href=\"" + href(a) + "\" title=\"" + full(a) + "\">" +
                E(charset::Cp437ToUtf8(charset::Printable(league::Team(a).name.Text()))) +
                "</a></th>";
    grid += "</tr>\n</thead>\n<tbody>\n";
    for (int h = 1; h <= n; ++h) {
        grid += "<tr><th scope=\"row\" class=\"team\"><a href=\"" + href(h) + "\">" + full(h) +
                "</a></th>";
        for (int a = 1; a <= n; ++a) {
            // A team doesn't play itself, but the cell must be there or the rest of the row would
            // move one column to the left.
            if (h == a) {
                grid += "<td class=\"self\"></td>";
                continue;
            }
            // Row first, column second: the cell of (h, a) is the match at h's ground, and (a, h)
            // is the return match.
            const league::FixtureCell& c = league::Cell(h, a);
            // Both goal counts must be zero or more; the home one also carries the mark for a
            // postponed match, which is looked at only when this test fails.
            const bool played = c.homeGoals >= 0 && c.awayGoals >= 0;
            // The date is cut after its first four characters to keep the cell narrow; substr
            // would throw on a text shorter than that.
            grid +=
                "<td>" +
                (played ? std::to_string(c.homeGoals) + "&ndash;" + std::to_string(c.awayGoals)
                 : c.homeGoals == league::Postponed ? std::string("P")
                                                    : calendar::ShortDateText(c.Date()).substr(4)) +
                "</td>";
        }
        grid += "</tr>\n";
    }
    return siteframe::Wide(grid + "</tbody>\n</table>\n") +
           "<p>Home teams down, away teams across; a date for a match not played yet, P for "
           "one postponed.</p>\n";
}

// The text goes in byte for byte, with no closing zero and no change of line ends or encoding.
seasonarchive::File Text(const std::string& name, const std::string& text) {
    return {name, std::vector<std::uint8_t>(text.begin(), text.end())};
}

std::vector<seasonarchive::File> Pages(const siteframe::Frame& frame,
                                       const siterecord::Season& season,
                                       const teamnames::Names& names) {
    const Site site{frame, season};
    const int n = league::Current().params.teamCount;
    std::vector<std::string> hrefs;
    // The same links serve the grid here; IndexBody makes its own in the same way.
    for (int t = 1; t <= n; ++t) hrefs.push_back(TeamPage(t));
    std::vector<seasonarchive::File> pages;
    pages.push_back(Text("index.html", site.Page("Table", IndexBody(site, names))));
    // Results and fixtures split the matches by Played alone, so each match is on exactly one of
    // the two pages, a postponed one among the fixtures.
    pages.push_back(Text("results.html",
                         site.Page("Results", ByDate(
                                                  site, [](const Match& m) { return m.Played(); },
                                                  "No results yet."))));
    pages.push_back(Text("fixtures.html",
                         site.Page("Fixtures", ByDate(
                                                   site, [](const Match& m) { return !m.Played(); },
                                                   "No fixtures left to play."))));
    pages.push_back(Text("grid.html", site.Page("Results grid", GridSection(names, hrefs))));
    // The moves and the date are read once before the loop, so that all the calendars written in
    // one run agree with each other.
    const matchmoves::Record moves = matchmoves::ForLeague();
    const sysclock::Today today = sysclock::Now();
    for (int t = 1; t <= n; ++t) {
        pages.push_back(Text(TeamPage(t), site.Page(site.Name(t), TeamBody(site, t))));
        pages.push_back(Text(TeamCalendar(t), leaguecalendar::Ics(names, moves, t, today)));
    }
    // Team 0 is no team's number; with it the calendar is the one the pages offer as every match
    // of the league.
    pages.push_back(Text(Calendar, leaguecalendar::Ics(names, moves, 0, today)));
    pages.push_back(Text(Data, leaguejson::Document({leaguejson::LeagueObject(names)}, {})));
    return pages;
}

}  // namespace leaguepages
