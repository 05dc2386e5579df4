#include "league_site.h"

#include <algorithm>
#include <map>

#include "charset.h"
#include "civil_date.h"
#include "league/league_data.h"
#include "league_export.h"
#include "matches/calendar.h"
#include "output_directory.h"
#include "platform/dos_file.h"
#include "platform/runtime_error.h"
#include "platform/whole_file.h"
#include "refusal.h"
#include "season_moves.h"
#include "season_name.h"
#include "ui/text.h"

namespace leaguesite {
namespace {

constexpr std::size_t FormLength = 5;

const char* const ExtraStyle =
    "nav{margin:1em 0}\n"
    "nav a{margin-right:1em;display:inline-block;padding:.2em 0}\n"
    "h2{margin-top:1.5em;font-size:1.1em}\n"
    "td.score{text-align:center;white-space:nowrap}\n"
    "table.grid td,table.grid th{text-align:center}\n"
    "table.grid td.self{background:#ccc}\n"
    // The grid's home teams stay in view while it scrolls across.
    "table.grid tbody th,table.grid thead th:first-child{position:sticky;left:0}\n"
    "span.form{font-family:monospace;font-size:1.2em;letter-spacing:.2em}\n"
    // Shown only when the keyboard reaches it.
    "a.skip{position:absolute;left:-100em}\n"
    "a.skip:focus{position:static}\n"
    "@media (prefers-color-scheme:dark){table.grid td.self{background:#3a3d44}}\n"
    // On paper the grid takes a page across, small enough for every column.
    "@media print{table.grid td.self{background:#ccc}"
    "table.grid tbody th,table.grid thead th:first-child{position:static}"
    "body:has(table.grid){page:across}table.grid{font-size:7pt}table.grid td,table.grid "
    "th{padding:.15em .25em}"
    "@page across{size:landscape}}\n";

std::string E(std::string_view utf8) {
    return leagueexport::HtmlText(utf8);
}

std::string TeamPage(int team) {
    return "team-" + std::to_string(team) + ".html";
}

struct Site {
    const teamnames::Names& names;
    std::string leagueName;  // escaped

    std::string Name(int team) const {
        return E(charset::Printable(teamnames::FullName(names, team)));
    }
    std::string Link(int team) const {
        return "<a href=\"" + TeamPage(team) + "\">" + Name(team) + "</a>";
    }

    std::string Page(const std::string& title, const std::string& body) const {
        return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
               "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
               "<title>" +
               title + " - " +
               seasonname::Titled(leagueName, league::Current().params.seasonStartYear,
                                  text::SeasonText()) +
               "</title>\n<link rel=\"stylesheet\" href=\"style.css\">\n</head>\n<body>\n"
               "<a class=\"skip\" href=\"#main\">Skip to the page's content</a>\n<header>\n<h1>" +
               leagueName + "</h1>\n<p class=\"season\">" + E(leagueexport::SeasonLine()) +
               "</p>\n<nav><a href=\"index.html\">Table</a> <a href=\"results.html\">Results</a> "
               "<a href=\"fixtures.html\">Fixtures</a> <a href=\"grid.html\">Results "
               "grid</a></nav>\n</header>\n<main id=\"main\">\n<h2>" +
               title + "</h2>\n" + body + "</main>\n</body>\n</html>\n";
    }
};

struct Match {
    long day = 0;
    int home = 0, away = 0;
};

civildate::Date DateOf(const league::FixtureCell& c) {
    return civildate::InSeason(c.Date(), league::Current().params.seasonStartYear);
}

// Every match in date order, home team then away team by number.
std::vector<Match> MatchesByDate() {
    std::vector<Match> matches;
    const int n = league::Current().params.teamCount;
    for (int h = 1; h <= n; ++h) {
        for (int a = 1; a <= n; ++a)
            if (h != a) matches.push_back({civildate::DayNumber(DateOf(league::Cell(h, a))), h, a});
    }
    std::stable_sort(matches.begin(), matches.end(),
                     [](const Match& x, const Match& y) { return x.day < y.day; });
    return matches;
}

bool Played(const league::FixtureCell& c) {
    return c.homeGoals >= 0 && c.awayGoals >= 0;
}

std::string DateText(const league::FixtureCell& c) {
    return calendar::LongDateText(c.month, c.day);
}

std::string Score(const league::FixtureCell& c) {
    if (Played(c)) return std::to_string(c.homeGoals) + "&ndash;" + std::to_string(c.awayGoals);
    return c.homeGoals == league::Postponed ? "postponed" : "v";
}

// The matches that `wanted` picks, under a heading for each date.
template <typename Pick>
std::string ByDate(const Site& site, Pick wanted, const char* none) {
    std::string body;
    long day = -1;
    for (const Match& m : MatchesByDate()) {
        const league::FixtureCell& c = league::Cell(m.home, m.away);
        if (!wanted(c)) continue;
        if (m.day != day) {
            if (day != -1) body += "</tbody>\n</table>\n";
            body += "<h3 id=\"d" + civildate::IsoText(DateOf(c)) + "\">" + DateText(c) +
                    "</h3>\n<table>\n<tbody>\n";
            day = m.day;
        }
        body += "<tr><td class=\"team\">" + site.Link(m.home) + "</td><td class=\"score\">" +
                Score(c) + "</td><td class=\"team\">" + site.Link(m.away) + "</td></tr>\n";
    }
    if (day != -1) body += "</tbody>\n</table>\n";
    return body.empty() ? "<p>" + std::string(none) + "</p>\n" : body;
}

constexpr int LatestDays = 3;

// The results of the last few days with results, the latest first, for the index page.
std::string LatestResults(const Site& site) {
    std::vector<Match> played;
    for (const Match& m : MatchesByDate())
        if (Played(league::Cell(m.home, m.away))) played.push_back(m);
    std::stable_sort(played.begin(), played.end(),
                     [](const Match& x, const Match& y) { return x.day > y.day; });
    std::string rows;
    int days = 0;
    long day = -1;
    for (const Match& m : played) {
        if (m.day != day && ++days > LatestDays) break;
        day = m.day;
        const league::FixtureCell& c = league::Cell(m.home, m.away);
        rows += "<tr><td class=\"team\">" + DateText(c) + "</td><td class=\"team\">" +
                site.Link(m.home) + "</td><td class=\"score\">" + Score(c) +
                "</td><td class=\"team\">" + site.Link(m.away) + "</td></tr>\n";
    }
    if (rows.empty()) return "";
    return "<h3>Latest results</h3>\n<div class=\"wide\">\n<table>\n<tbody>\n" + rows +
           "</tbody>\n</table>\n</div>\n<p><a href=\"results.html\">All results</a></p>\n";
}

char Outcome(int forGoals, int againstGoals) {
    return forGoals > againstGoals ? 'W' : forGoals == againstGoals ? 'D' : 'L';
}

std::string TeamBody(const Site& site, int team) {
    std::string rows;
    std::string form;
    for (const Match& m : MatchesByDate()) {
        if (m.home != team && m.away != team) continue;
        const league::FixtureCell& c = league::Cell(m.home, m.away);
        const bool home = m.home == team;
        const int other = home ? m.away : m.home;
        std::string result, score = Score(c);
        if (Played(c)) {
            const int f = home ? c.homeGoals : c.awayGoals, a = home ? c.awayGoals : c.homeGoals;
            result = std::string(1, Outcome(f, a));
            score = std::to_string(f) + "&ndash;" + std::to_string(a);  // the team's goals first
            form += result;
        }
        rows += "<tr><td class=\"team\">" + DateText(c) + "</td><td>" + (home ? "H" : "A") +
                "</td><td class=\"team\">" + site.Link(other) + "</td><td class=\"score\">" +
                score + "</td><td>" + result + "</td></tr>\n";
    }
    if (form.size() > FormLength) form = form.substr(form.size() - FormLength);
    const league::TeamRecord& r = league::Team(team);
    std::string record =
        "<table>\n<thead>\n<tr><th class=\"team\"><span "
        "class=\"vh\">Matches</span></th><th>P</th><th>W</th>"
        "<th>D</th><th>L</th><th>F</th><th>A</th></tr>\n</thead>\n<tbody>\n";
    for (const auto& [label, b] : {std::pair{"Home", &r.home}, std::pair{"Away", &r.away},
                                   std::pair{"Overall", &r.overall}}) {
        record += "<tr><th scope=\"row\" class=\"team\">" + std::string(label) + "</th><td>" +
                  std::to_string(b->won + b->drawn + b->lost) + "</td>";
        for (const int v : {b->won, b->drawn, b->lost, b->goalsFor, b->goalsAgainst})
            record += "<td>" + std::to_string(v) + "</td>";
        record += "</tr>\n";
    }
    record += "</tbody>\n</table>\n";
    return "<p>Form (last " + std::to_string(FormLength) + ", latest last): <span class=\"form\">" +
           (form.empty() ? std::string("none yet") : form) + "</span>; " +
           std::to_string(r.points) + " points.</p>\n" + record +
           "<h3>Fixtures and results</h3>\n<div class=\"wide\">\n<table>\n<thead>\n<tr><th "
           "class=\"team\">Date</th><th>H/A</th><th class=\"team\">Opponent</th><th>Score</th>"
           "<th><span class=\"vh\">Result</span></th></tr>\n</thead>\n<tbody>\n" +
           rows + "</tbody>\n</table>\n</div>\n";
}

std::string GridBody(const Site& site) {
    const int n = league::Current().params.teamCount;
    std::string grid =
        "<div class=\"wide\">\n<table class=\"grid\">\n<thead>\n<tr><th class=\"team\">Home \\ "
        "Away</th>";
    for (int a = 1; a <= n; ++a)
        grid += "<th><a href=\"" + TeamPage(a) + "\" title=\"" + site.Name(a) + "\">" +
                E(charset::Cp437ToUtf8(charset::Printable(league::Team(a).name.Text()))) +
                "</a></th>";
    grid += "</tr>\n</thead>\n<tbody>\n";
    for (int h = 1; h <= n; ++h) {
        grid += "<tr><th class=\"team\">" + site.Link(h) + "</th>";
        for (int a = 1; a <= n; ++a) {
            if (h == a) {
                grid += "<td class=\"self\"></td>";
                continue;
            }
            const league::FixtureCell& c = league::Cell(h, a);
            grid += "<td>" +
                    (Played(c) || c.homeGoals == league::Postponed
                         ? (Played(c) ? Score(c) : std::string("P"))
                         : calendar::ShortDateText(c.Date()).substr(4)) +
                    "</td>";
        }
        grid += "</tr>\n";
    }
    return grid +
           "</tbody>\n</table>\n</div>\n<p>Home teams down, away teams across; a date for a "
           "match not played yet, P for one postponed.</p>\n";
}

seasonarchive::File Text(const std::string& name, const std::string& text) {
    return {name, std::vector<std::uint8_t>(text.begin(), text.end())};
}

// ---- Writing --------------------------------------------------------------------------------

// The names a site holds: every league's, up to the largest.
outputdirectory::Kind SiteKind() {
    outputdirectory::Kind kind;
    kind.marker = std::string(Marker);
    kind.markerText = "A web site of the league " + league::Current().params.leagueCode +
                      ", written by pitchkeeper-league export site, which replaces it whole.\n";
    kind.names = {"style.css", "index.html", "results.html", "fixtures.html", "grid.html"};
    for (int t = 1; t <= league::MaxTeams; ++t) kind.names.push_back(TeamPage(t));
    return kind;
}

}  // namespace

std::vector<seasonarchive::File> Pages(const teamnames::Names& names) {
    const league::LeagueParameters& p = league::Current().params;
    const Site site{names, E(charset::Cp437ToUtf8(charset::Printable(p.leagueName)))};
    std::vector<seasonarchive::File> pages;
    pages.push_back(Text("style.css", leagueexport::Style() + ExtraStyle));
    pages.push_back(Text("index.html",
                         site.Page("Table", leagueexport::TableHtmlSection(
                                                &names, [](int t) { return TeamPage(t); }) +
                                                LatestResults(site) + seasonmoves::SiteSection())));
    pages.push_back(
        Text("results.html", site.Page("Results", ByDate(site, Played, "No results yet."))));
    pages.push_back(Text(
        "fixtures.html",
        site.Page("Fixtures", ByDate(
                                  site, [](const league::FixtureCell& c) { return !Played(c); },
                                  "No fixtures left to play."))));
    pages.push_back(Text("grid.html", site.Page("Results grid", GridBody(site))));
    for (int t = 1; t <= p.teamCount; ++t)
        pages.push_back(Text(TeamPage(t), site.Page(site.Name(t), TeamBody(site, t))));
    return pages;
}

void Write(const std::string& directory, const std::vector<seasonarchive::File>& pages) {
    outputdirectory::Replace(directory, pages, SiteKind(), "the site");
}

}  // namespace leaguesite
