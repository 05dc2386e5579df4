/*
 * Renders the league in memory as CSV, plain text and HTML, without changing it. The table exports
 * walk the positions, find the team at each and flatten its record with Record, whose order the
 * column headings follow; the fixture export walks the matrix and sorts by date within the season.
 * A Naming travels with each CSV or HTML export and decides which names appear and whether they
 * carry links. The HTML is built in layers: HtmlRow and HtmlKey feed TableSection, which the
 * public section functions wrap and TableHtml sets in a whole page with its style.
 */
#include "league_export.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "charset.h"
#include "civil_date.h"
#include "csv.h"
#include "league/league_data.h"
#include "league/league_table_screen.h"
#include "league/standings.h"
#include "matches/calendar.h"
#include "print/reports.h"
#include "season_name.h"
#include "team_names.h"
#include "ui/text.h"

namespace leagueexport {
namespace {

// The names the export shows: the table's, or the full names of a names file.
struct Naming {
    // Null means the names of the league table itself. The pointers are borrowed, so what they
    // point to must outlive the export call.
    const teamnames::Names* full = nullptr;
    std::string (*link)(int team) = nullptr;          // a page per team, for the site's table
    const std::vector<std::string>* hrefs = nullptr;  // or the page of each team, by number
};

// The list wins over the function when both are set. Team 1 is its entry 0, and at() throws when
// the list is shorter than the team number. An empty result means a name without a link.
std::string LinkOf(int team, const Naming& naming) {
    if (naming.hrefs != nullptr) return naming.hrefs->at(static_cast<std::size_t>(team - 1));
    return naming.link ? naming.link(team) : "";
}

// Names from the table are in code page 437 and need converting; full names are taken as UTF-8
// already. Both pass through Printable, so control bytes do not reach the export.
std::string Name(int team, const Naming& naming = {}) {
    if (naming.full != nullptr) return charset::Printable(teamnames::FullName(*naming.full, team));
    return charset::Cp437ToUtf8(charset::Printable(league::Team(team).name.Text()));
}

std::string MarkText(leaguetable::Mark mark) {
    switch (mark) {
        case leaguetable::Mark::Deducted:
            return "*";
        case leaguetable::Mark::Champions:
            return "Ch";
        case leaguetable::Mark::Relegated:
            return "R";
        case leaguetable::Mark::Promoted:
            return "P";
        // A plain position has no mark and falls through to the empty string.
        case leaguetable::Mark::Position:
            break;
    }
    return "";
}

// Gives 18 values: played at index 0, home at 1 to 5, away at 6 to 10, overall at 11 to 15, goal
// difference at 16 and points at 17. HtmlRow picks columns by these indices, and the headings of
// TableCsv and TableSection are in the same order, so a change here touches all three.
std::vector<int> Record(const league::TeamRecord& r) {
    std::vector<int> values{r.played};
    for (const league::ResultBlock* b : {&r.home, &r.away, &r.overall}) {
        for (const std::int16_t v : {b->won, b->drawn, b->lost, b->goalsFor, b->goalsAgainst})
            values.push_back(v);
    }
    values.push_back(r.goalDifference);
    values.push_back(r.points);
    return values;
}

// Fit for element text and for attributes in double quotes; a single quote is not escaped. The
// bytes of a multi-byte UTF-8 letter match none of the cases and pass unchanged. Escaping twice
// would show: "&amp;" would become "&amp;amp;".
std::string Html(std::string_view utf8) {
    std::string out;
    for (const char c : utf8) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Called for each side's goals, so a postponed match has P in both columns and an unplayed one
// leaves both empty, which keeps it apart from a real 0.
std::string ScoreField(std::int16_t goals) {
    if (goals == league::Postponed) return "P";
    if (goals == league::NotPlayed) return "";
    return std::to_string(goals);
}

// Season order of a date, for sorting: August first.
int SeasonRank(league::SeasonDate d) {
    // August gives (8 + 4) % 12 = 0 and July gives 11. A month takes 32 steps, more than its days,
    // so months never overlap: 12 December is 4 * 32 + 12 = 140 and 3 January is 5 * 32 + 3 = 163,
    // later as it should be. The result is a rank for comparing, not a count of days.
    return ((d.month + 4) % 12) * 32 + d.day;
}

// The page's colours in both schemes, its narrow-screen and its print layout; every text at
// least 4.5:1 against its background (tests/tools/check_site.py checks both schemes).
const char* const PageStyle =
    ":root{color-scheme:light dark}\n"
    "body{font-family:system-ui,sans-serif;margin:2em auto;padding:0 1em;max-width:66em;"
    "color:#222;background:#fff;line-height:1.4}\n"
    "h1{margin-bottom:0}\n"
    "p.season{margin-top:.2em;color:#555}\n"
    "table{border-collapse:collapse;font-variant-numeric:tabular-nums}\n"
    "th,td{padding:.25em .5em;text-align:right}\n"
    "th{background:#1d3a7a;color:#fff}\n"
    "th a,th a:visited{color:#fff}\n"
    "td.team,th.team{text-align:left}\n"
    "tbody tr:nth-child(odd){background:#eef1f8}\n"
    "tr.boundary td{border-bottom:2px solid #1d3a7a}\n"
    "td.mark{font-weight:bold}\n"
    ".champions{color:#7a6000}\n"
    ".promoted{color:#146c34}\n"
    ".relegated{color:#b3261e}\n"
    ".deducted{color:#8e24aa}\n"
    "td.group{border-left:1px solid #bbb}\n"
    "ul.key{list-style:none;padding:0;color:#555}\n"
    "ul.key span.line{display:inline-block;width:2em;border-bottom:2px solid #1d3a7a;"
    "vertical-align:middle}\n"
    // Text for those who hear the page, not shown.
    ".vh{position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0);"
    "white-space:nowrap}\n"
    // A wide table scrolls in its own box, its team column kept in view; the box is
    // positioned, so that the hidden text of its headers stays inside it too.
    ".wide{overflow-x:auto;max-width:100%;position:relative}\n"
    ".wide:focus{outline:2px solid #1d3a7a}\n"
    "table.league td.team,table.league th.team{position:sticky;left:0;white-space:nowrap}\n"
    "table.league td.team{background:#fff}\n"
    "table.league tr:nth-child(odd) td.team{background:#eef1f8}\n"
    // Under the sticky header cell, which Chromium draws a pixel short.
    "table.league thead{background:#1d3a7a}\n"
    "@media (max-width:40em){body{margin:.5em auto;padding:0 .5em}h1{font-size:1.5em}"
    "th,td{padding:.25em .3em}}\n"
    "@media (prefers-color-scheme:dark){\n"
    "body{color:#e4e4e4;background:#121417}\n"
    "a{color:#8fb8ff}\n"
    "a:visited{color:#d0a8ff}\n"
    "p.season,ul.key{color:#b4b4b4}\n"
    "th,table.league thead{background:#2a4b94}\n"
    "tbody tr:nth-child(odd){background:#1e2430}\n"
    "table.league td.team{background:#121417}\n"
    "table.league tr:nth-child(odd) td.team{background:#1e2430}\n"
    "tr.boundary td{border-bottom-color:#8fb8ff}\n"
    "ul.key span.line{border-bottom-color:#8fb8ff}\n"
    "td.group{border-left-color:#555}\n"
    ".champions{color:#e8c547}\n"
    ".promoted{color:#6fd08c}\n"
    ".relegated{color:#ff8a80}\n"
    ".deducted{color:#dda5f5}\n"
    ".wide:focus{outline-color:#8fb8ff}\n"
    "}\n"
    // On paper: black on white, no navigation, every column of a table.
    "@media print{\n"
    "body{color:#000;background:#fff;margin:0;padding:0;max-width:none;font-size:10pt}\n"
    "nav,.skip{display:none}\n"
    "a,a:visited{color:#000;text-decoration:none}\n"
    "th,th a,th a:visited,table.league thead{color:#000;background:#fff}\n"
    "thead th{border-bottom:1px solid #000}\n"
    "tbody tr:nth-child(odd),table.league td.team,table.league tr:nth-child(odd) td.team"
    "{background:#fff}\n"
    "p.season,ul.key,.champions,.promoted,.relegated,.deducted{color:#000}\n"
    "tr.boundary td,ul.key span.line{border-bottom-color:#000}\n"
    ".wide{overflow:visible}\n"
    "table.league td.team,table.league th.team{position:static}\n"
    "thead{display:table-header-group}\n"
    "tr{break-inside:avoid}\n"
    "h2,h3{break-after:avoid}\n"
    "}\n";

// Ties a mark to its class in PageStyle and to the words shown for it; a class renamed here loses
// its colour unless the style follows.
struct MarkInfo {
    leaguetable::Mark mark;
    const char* cls;
    const char* meaning;
};

// Their order is the order of the key under the table. Mark::Position is left out on purpose of
// the lookup: InfoOf gives null for it.
constexpr MarkInfo Marks[] = {
    {leaguetable::Mark::Champions, "champions", "Champions"},
    {leaguetable::Mark::Promoted, "promoted", "Promoted"},
    {leaguetable::Mark::Relegated, "relegated", "Relegated"},
    {leaguetable::Mark::Deducted, "deducted", "Points deducted"},
};

// Null stands for a mark with nothing to explain, and HtmlMark relies on that to tell whether a
// position has a fate.
const MarkInfo* InfoOf(leaguetable::Mark mark) {
    for (const MarkInfo& info : Marks)
        if (info.mark == mark) return &info;
    return nullptr;
}

// The mark column of the page: what the season decided ("R") and a deduction's "*" after it,
// coloured by the fate when there is one.
std::string HtmlMark(int position) {
    // MarkAt gives a single mark, and a deduction can take the place of the fate there, so the
    // fate is asked for separately.
    const bool deducted = leaguetable::MarkAt(position) == leaguetable::Mark::Deducted;
    const MarkInfo* fate = InfoOf(leaguetable::FateAt(position));
    // The fate's colour comes first. A relegated team with a deduction gets the class "relegated",
    // the title "Relegated; Points deducted" and the text "R*"; with the deduction alone it is
    // "deducted" and "*".
    const MarkInfo* colour = fate != nullptr ? fate
                             : deducted      ? InfoOf(leaguetable::Mark::Deducted)
                                             : nullptr;
    // The cell is written even when empty, or the rest of the row would move one column to the
    // left.
    if (colour == nullptr) return "<td class=\"mark\"></td>";
    std::string title = fate != nullptr ? fate->meaning : "";
    if (deducted) title += std::string(title.empty() ? "" : "; ") + "Points deducted";
    return "<td class=\"mark " + std::string(colour->cls) + "\" title=\"" + title + "\">" +
           (fate != nullptr ? MarkText(fate->mark) : "") + (deducted ? "*" : "") + "</td>";
}

std::string HtmlRow(int position, const Naming& naming) {
    const int team = league::TeamAt(position);
    // No line is drawn under the last row, where nothing follows for it to divide.
    std::string row =
        leaguetable::BoundaryAfter(position) && position < league::Current().params.teamCount
            ? "<tr class=\"boundary\">"
            : "<tr>";
    row += "<td>" + std::to_string(position) + "</td>" + HtmlMark(position);
    // The name is escaped here, but the link goes into the href as it stands, so whoever supplies
    // it must make it fit for a double-quoted attribute.
    const std::string name = Html(Name(team, naming));
    const std::string link = LinkOf(team, naming);
    row += "<td class=\"team\">" +
           (link.empty() ? name : "<a href=\"" + link + "\">" + name + "</a>") + "</td>";
    const std::vector<int> values = Record(league::Team(team));
    for (std::size_t k = 0; k < values.size(); ++k) {
        // A rule before each block of five and before the goal difference.
        const bool group = k == 1 || k == 6 || k == 11 || k == 16;
        std::string value = std::to_string(values[k]);
        // Only the goal difference gets a sign: 7 is shown as +7, while 0 and -3 stay as they are.
        if (k == 16 && values[k] > 0) value = "+" + value;
        row += group ? "<td class=\"group\">" : "<td>";
        row += value + "</td>";
    }
    return row + "</tr>\n";
}

// The teens are tested before the last digit: 11, 12 and 13 take "th", though 21, 22 and 23 take
// "st", "nd" and "rd". The remainder by 100 makes 111 come out as 111th.
std::string Ordinal(int n) {
    const int tens = n % 100, units = n % 10;
    const char* suffix = (tens >= 11 && tens <= 13) ? "th"
                         : units == 1               ? "st"
                         : units == 2               ? "nd"
                         : units == 3               ? "rd"
                                                    : "th";
    return std::to_string(n) + suffix;
}

std::string Places(int from, int to) {
    return from == to ? Ordinal(from) : Ordinal(from) + " to " + Ordinal(to);
}

// What the table's lines mark: the zones the league has, each with its places.
std::string LinesKey() {
    const league::LeagueParameters& p = league::Current().params;
    const int n = p.teamCount;
    std::string key;
    // A zone without places has from one above to and is skipped, as is one that would reach
    // outside the table.
    auto item = [&](const char* what, int from, int to) {
        if (from <= to && from >= 1 && to <= n)
            key += "<li><span class=\"line\"></span> " + std::string(what) + ": " +
                   Places(from, to) + "</li>\n";
    };
    item("Promotion", 1, p.promotionPlaces);
    item("Play-off zone", p.promotionPlaces + 1, p.promotionPlaces + p.promotionZoneExtra);
    // The last place above relegation. With 20 teams, 3 relegated and 1 extra, safe is 17: the
    // play-out zone is 17th and relegation 18th to 20th. With none relegated, safe is 20 and the
    // relegation range 21 to 20 is dropped.
    const int safe = n - p.relegationPlaces;
    item("Play-out zone", safe - p.relegationZoneExtra + 1, safe);
    item("Relegation", safe + 1, n);
    return key;
}

// Explains just what this table shows: marks in use, then each deduction by team number, the zones
// and the tie-break rule.
std::string HtmlKey(const Naming& naming) {
    const league::League& lg = league::Current();
    std::string key;
    for (const MarkInfo& info : Marks) {
        bool shown = false;
        // Both are asked, since a fate hidden behind a deduction's "*" still appears in the row
        // and needs its entry.
        for (int p = 1; p <= lg.params.teamCount; ++p)
            shown |= leaguetable::MarkAt(p) == info.mark || leaguetable::FateAt(p) == info.mark;
        if (shown)
            key += "<li><b class=\"" + std::string(info.cls) + "\">" + MarkText(info.mark) +
                   "</b> " + info.meaning + "</li>\n";
    }
    for (int t = 1; t <= lg.params.teamCount; ++t) {
        const league::TeamRecord& r = league::Team(t);
        if (r.pointsDeducted != 0)
            key += "<li>" + Html(Name(t, naming)) + ": " + std::to_string(r.pointsDeducted) +
                   (r.pointsDeducted == 1 ? " point" : " points") + " deducted</li>\n";
    }
    key += LinesKey();
    // The rule the table's columns cannot show, as under the program's key and on paper.
    if (const std::string_view note = standings::TieBreakNote(lg.params.tieBreak); !note.empty())
        key += "<li>" + std::string(note) +
               " By the points, then the goal difference, of the matches between them.</li>\n";
    // With nothing to explain, the list is left out altogether rather than written without items.
    return key.empty() ? "" : "<ul class=\"key\">\n" + key + "</ul>\n";
}

// "Results to Saturday, 12 Dec 2026": the latest date with a result, if any.
std::string ResultsTo() {
    const league::League& lg = league::Current();
    const int n = lg.params.teamCount;
    std::optional<league::SeasonDate> latest;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (i == j) continue;
            const league::FixtureCell& c = league::Cell(i, j);
            // Skips unplayed and postponed matches, whose markers are negative; their dates say
            // nothing about how far the results go.
            if (c.homeGoals < 0) continue;
            // Compared by rank and not by month number, so a result in January counts as later
            // than one in December.
            if (!latest || SeasonRank(c.Date()) > SeasonRank(*latest)) latest = c.Date();
        }
    }
    if (!latest) return "no results yet";
    return "results to " + calendar::LongDateText(latest->month, latest->day);
}

}  // namespace

// Each line has 23 fields: position, mark and team, the 18 values of Record, then the deduction
// and the fate. The headings are a separate list, so a new field has to go into both at the same
// place.
std::string TableCsv(const teamnames::Names* fullNames) {
    const Naming naming{fullNames};
    std::string out = csv::JoinLine(
        {"Position", "Mark",           "Team",        "Played",         "HomeWon",   "HomeDrawn",
         "HomeLost", "HomeFor",        "HomeAgainst", "AwayWon",        "AwayDrawn", "AwayLost",
         "AwayFor",  "AwayAgainst",    "Won",         "Drawn",          "Lost",      "For",
         "Against",  "GoalDifference", "Points",      "PointsDeducted", "Fate"});
    for (int p = 1; p <= league::Current().params.teamCount; ++p) {
        const int team = league::TeamAt(p);
        std::vector<std::string> fields{std::to_string(p), MarkText(leaguetable::MarkAt(p)),
                                        Name(team, naming)};
        for (const int v : Record(league::Team(team))) fields.push_back(std::to_string(v));
        fields.push_back(std::to_string(league::Team(team).pointsDeducted));
        fields.push_back(MarkText(leaguetable::FateAt(p)));  // what a "*" of Mark hides
        out += csv::JoinLine(fields);
    }
    return out;
}

std::string TableText(bool divisionLines) {
    std::string text = reports::LeagueTableText(divisionLines);
    // The report's own line ends stay; a control byte of a name does not reach the file.
    for (char& c : text) {
        // Without the cast, a plain char may be signed, and letters from 0x80 up would be
        // negative, fall below 0x20 and turn into "?".
        const auto byte = static_cast<std::uint8_t>(c);
        if ((byte < 0x20 && c != '\r' && c != '\n') || byte == 0x7F) c = '?';
    }
    return text;
}

namespace {

// The heading has two rows: six columns span both, and Home, Away and Overall each cover five
// below, 21 columns in all, as many cells as HtmlRow writes. The box around the table can take the
// keyboard focus, so a wide table can be scrolled without a mouse.
std::string TableSection(const Naming& naming) {
    std::string table =
        "<div class=\"wide\" role=\"region\" aria-label=\"League table\" tabindex=\"0\">\n"
        "<table class=\"league\">\n<thead>\n"
        "<tr><th rowspan=\"2\">Pos</th><th rowspan=\"2\"><span class=\"vh\">Mark</span></th>"
        "<th rowspan=\"2\" class=\"team\">Team</th>"
        "<th rowspan=\"2\">P</th><th colspan=\"5\">Home</th><th colspan=\"5\">Away</th>"
        "<th colspan=\"5\">Overall</th><th rowspan=\"2\">GD</th><th rowspan=\"2\">Pts</th></tr>\n"
        "<tr>";
    // One run of five headings for each of the three blocks, in the order Record lists the
    // counters.
    for (int block = 0; block < 3; ++block)
        for (const char* h : {"W", "D", "L", "F", "A"}) table += "<th>" + std::string(h) + "</th>";
    table += "</tr>\n</thead>\n<tbody>\n";
    for (int pos = 1; pos <= league::Current().params.teamCount; ++pos)
        table += HtmlRow(pos, naming);
    return table + "</tbody>\n</table>\n</div>\n" + HtmlKey(naming);
}

}  // namespace

// Either argument may be null: no full names means those of the table, and no link function means
// plain names.
std::string TableHtmlSection(const teamnames::Names* fullNames, std::string (*teamLink)(int)) {
    return TableSection(Naming{fullNames, teamLink});
}

// Needs an entry for each team, in team-number order; an empty one leaves that team's name
// unlinked.
std::string TableHtmlSection(const teamnames::Names& fullNames,
                             const std::vector<std::string>& hrefs) {
    return TableSection(Naming{&fullNames, nullptr, &hrefs});
}

// A section carries class names but no style of its own, so a page that embeds one needs this text
// in its head.
std::string Style() {
    return PageStyle;
}

std::string HtmlText(std::string_view utf8) {
    return Html(utf8);
}

std::string SeasonLine() {
    return "Season " + text::SeasonText() + ", " + ResultsTo();
}

// Makes a page that stands alone: the style is written into it, and the team names have no links
// because there are no other pages to lead to.
std::string TableHtml(const teamnames::Names* fullNames) {
    const league::LeagueParameters& p = league::Current().params;
    // Escaped once here and then used as it is in both the title and the heading.
    const std::string name = Html(charset::Cp437ToUtf8(charset::Printable(p.leagueName)));
    const std::string season = text::SeasonText();
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>" +
        seasonname::Titled(name, p.seasonStartYear, season) + "</title>\n<style>\n" + PageStyle +
        "</style>\n</head>\n<body>\n";
    page += "<main>\n<h1>" + name + "</h1>\n<p class=\"season\">" + SeasonLine() + "</p>\n";
    page += TableHtmlSection(fullNames, nullptr) + "</main>\n</body>\n</html>\n";
    return page;
}

// Lists the matches in season order, played or not, with a line for each ordered pair of teams: 20
// teams give 380 lines under the heading.
std::string FixturesCsv(const teamnames::Names* fullNames) {
    const Naming naming{fullNames};
    struct Entry {
        int rank, home, away;
    };
    std::vector<Entry> entries;
    const league::LeagueParameters& p = league::Current().params;
    for (int i = 1; i <= p.teamCount; ++i) {
        for (int j = 1; j <= p.teamCount; ++j) {
            if (i != j) entries.push_back({SeasonRank(league::Cell(i, j).Date()), i, j});
        }
    }
    // Matches of the same date keep the order they were gathered in, by home and then away number,
    // so equal fixtures give an equal file.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.rank < b.rank; });
    std::string out = csv::JoinLine({"Date", "Home", "Away", "HomeGoals", "AwayGoals"});
    for (const Entry& e : entries) {
        const league::FixtureCell& c = league::Cell(e.home, e.away);
        // A cell's date has no year of its own; the season's first year settles which one is
        // written.
        const civildate::Date date = civildate::InSeason(c.Date(), p.seasonStartYear);
        out += csv::JoinLine({civildate::IsoText(date), Name(e.home, naming), Name(e.away, naming),
                              ScoreField(c.homeGoals), ScoreField(c.awayGoals)});
    }
    return out;
}

}  // namespace leagueexport
