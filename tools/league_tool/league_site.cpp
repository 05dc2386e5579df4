#include "league_site.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "charset.h"
#include "civil_date.h"
#include "league/league_data.h"
#include "league_export.h"
#include "matches/calendar.h"
#include "platform/dos_file.h"
#include "platform/runtime_error.h"
#include "platform/whole_file.h"
#include "refusal.h"
#include "season_moves.h"
#include "season_name.h"
#include "ui/text.h"

namespace leaguesite {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t FormLength = 5;

const char* const ExtraStyle =
    "nav{margin:1em 0}\n"
    "nav a{margin-right:1em}\n"
    "h2{margin-top:1.5em;font-size:1.1em}\n"
    "td.score{text-align:center;white-space:nowrap}\n"
    "table.grid td,table.grid th{text-align:center}\n"
    "table.grid td.self{background:#ccc}\n"
    "span.form{font-family:monospace;font-size:1.2em;letter-spacing:.2em}\n";

std::string E(std::string_view utf8) {
    return leagueexport::HtmlText(utf8);
}

std::string TeamPage(int team) {
    return "team-" + std::to_string(team) + ".html";
}

struct Site {
    const teamnames::Names& names;
    std::string leagueName;  // escaped

    std::string Name(int team) const { return E(teamnames::FullName(names, team)); }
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
               "<h1>" +
               leagueName + "</h1>\n<p class=\"season\">" + E(leagueexport::SeasonLine()) +
               "</p>\n<nav><a href=\"index.html\">Table</a> <a href=\"results.html\">Results</a> "
               "<a href=\"fixtures.html\">Fixtures</a> <a href=\"grid.html\">Results "
               "grid</a></nav>\n"
               "<h2>" +
               title + "</h2>\n" + body + "</body>\n</html>\n";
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
        "<table>\n<thead>\n<tr><th class=\"team\"></th><th>P</th><th>W</th>"
        "<th>D</th><th>L</th><th>F</th><th>A</th></tr>\n</thead>\n<tbody>\n";
    for (const auto& [label, b] : {std::pair{"Home", &r.home}, std::pair{"Away", &r.away},
                                   std::pair{"Overall", &r.overall}}) {
        record += "<tr><td class=\"team\">" + std::string(label) + "</td><td>" +
                  std::to_string(b->won + b->drawn + b->lost) + "</td>";
        for (const int v : {b->won, b->drawn, b->lost, b->goalsFor, b->goalsAgainst})
            record += "<td>" + std::to_string(v) + "</td>";
        record += "</tr>\n";
    }
    record += "</tbody>\n</table>\n";
    return "<p>Form (last " + std::to_string(FormLength) + ", latest last): <span class=\"form\">" +
           (form.empty() ? std::string("none yet") : form) + "</span>; " +
           std::to_string(r.points) + " points.</p>\n" + record +
           "<h3>Fixtures and results</h3>\n<table>\n<thead>\n<tr><th class=\"team\">Date</th>"
           "<th>H/A</th><th class=\"team\">Opponent</th><th>Score</th><th></th></tr>\n</thead>\n"
           "<tbody>\n" +
           rows + "</tbody>\n</table>\n";
}

std::string GridBody(const Site& site) {
    const int n = league::Current().params.teamCount;
    std::string grid = "<table class=\"grid\">\n<thead>\n<tr><th class=\"team\">Home \\ Away</th>";
    for (int a = 1; a <= n; ++a)
        grid += "<th><a href=\"" + TeamPage(a) + "\" title=\"" + site.Name(a) + "\">" +
                E(charset::Cp437ToUtf8(league::Team(a).name.Text())) + "</a></th>";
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
           "</tbody>\n</table>\n<p>Home teams down, away teams across; a date for a "
           "match not played yet, P for one postponed.</p>\n";
}

seasonarchive::File Text(const std::string& name, const std::string& text) {
    return {name, std::vector<std::uint8_t>(text.begin(), text.end())};
}

// ---- Writing --------------------------------------------------------------------------------

[[noreturn]] void Fail(const std::string& path, int err) {
    throw rt::FatalError{dosfile::DosErrorFromErrno(err, true), "WriteSite " + path};
}

void Flush(const std::string& directory) {
    if (const int err = wholefile::SyncDirectory(directory)) Fail(directory, err);
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    if (const int err = wholefile::WriteNewFile(path, bytes)) Fail(path, err);
}

// A directory the site may take: missing, or holding only an earlier site's files, and not
// the league directory itself.
void CheckTarget(const fs::path& target) {
    std::error_code error;
    if (fs::equivalent(target, fs::current_path(), error))
        leaguetool::Refuse(leaguetool::CannotCreate,
                           "the site cannot go into the league directory: give a directory of "
                           "its own, such as -o site");
    if (!fs::exists(target, error)) return;
    if (!fs::is_directory(target, error))
        leaguetool::Refuse(leaguetool::CannotCreate, target.string() + " is not a directory");
    for (const fs::directory_entry& entry : fs::directory_iterator(target, error)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file(error) || (ext != ".html" && ext != ".css"))
            leaguetool::Refuse(leaguetool::CannotCreate,
                               target.string() + " holds " + entry.path().filename().string() +
                                   ", which is not part of a site: give an empty or new "
                                   "directory");
    }
}

}  // namespace

std::vector<seasonarchive::File> Pages(const teamnames::Names& names) {
    const league::LeagueParameters& p = league::Current().params;
    const Site site{names, E(charset::Cp437ToUtf8(p.leagueName))};
    std::vector<seasonarchive::File> pages;
    pages.push_back(Text("style.css", leagueexport::Style() + ExtraStyle));
    pages.push_back(
        Text("index.html", site.Page("Table", leagueexport::TableHtmlSection(&names, [](int t) {
                                                  return TeamPage(t);
                                              }) + seasonmoves::SiteSection())));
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
    const fs::path target = fs::absolute(directory).lexically_normal();
    const fs::path where = target.has_filename() ? target : target.parent_path();
    CheckTarget(where);
    std::string temp =
        (where.parent_path() / ("." + where.filename().string() + ".new-XXXXXX")).string();
    if (::mkdtemp(temp.data()) == nullptr) Fail(where.string(), errno);
    struct Cleanup {
        std::string path;
        ~Cleanup() {
            std::error_code ignored;
            if (!path.empty()) fs::remove_all(path, ignored);
        }
    } cleanup{temp};
    for (const seasonarchive::File& page : pages) WriteFile(temp + "/" + page.name, page.bytes);
    Flush(temp);
    std::error_code error;
    if (fs::exists(where, error)) {
        // One step: the new site takes the old one's place, and the old goes to be removed.
        // A file system that cannot exchange gets two renames, the old site first set aside.
        if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, where.c_str(), RENAME_EXCHANGE) != 0) {
            if (errno != EINVAL && errno != ENOSYS) Fail(where.string(), errno);
            std::string aside = temp + ".old";
            if (::rename(where.c_str(), aside.c_str()) != 0) Fail(where.string(), errno);
            if (::rename(temp.c_str(), where.c_str()) != 0) {
                const int err = errno;
                ::rename(aside.c_str(), where.c_str());
                Fail(where.string(), err);
            }
            cleanup.path = aside;
        }
    } else if (::rename(temp.c_str(), where.c_str()) != 0) {
        Fail(where.string(), errno);
    } else {
        cleanup.path.clear();
    }
    Flush(where.parent_path().string());
}

}  // namespace leaguesite
