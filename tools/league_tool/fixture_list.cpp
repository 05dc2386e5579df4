/*
 * Turns a CSV fixture list into a league with numbered teams and dated matches, and puts those
 * dates into the league in memory. Rows are read first, then the season is settled, the teams are
 * numbered, each row's names are matched to those numbers, and the list is checked for missing and
 * repeated pairs. Faults are collected along the way instead of stopping at the first, so one run
 * reports as many as it can. A team's number is its place in the team list counted from 1, and
 * matches, checks and fixture cells all rely on it.
 */
#include "fixture_list.h"

#include <algorithm>
#include <map>

#include "charset.h"
#include "csv.h"
#include "league/league_data.h"
#include "line_fault.h"

namespace fixturelist {
namespace {

// The defaults are the plain layout. Needed is the smallest field count that reaches all three
// columns: 3 for the defaults, 5 for a date at 1 and teams at 3 and 4.
struct Columns {
    std::size_t date = 0, home = 1, away = 2;
    std::size_t Needed() const { return std::max({date, home, away}) + 1; }
};

// The index of the first heading with that name in any letter case, or nothing.
std::optional<std::size_t> ColumnNamed(const std::vector<std::string>& heading,
                                       std::string_view name) {
    for (std::size_t i = 0; i < heading.size(); ++i)
        if (charset::SameIgnoringCase(heading[i], name)) return i;
    return std::nullopt;
}

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Takes a team number from 1 up; 0, the mark of an unknown team, would index outside the list.
const std::string& Name(const League& lg, int team) {
    return lg.teams[static_cast<std::size_t>(team - 1)];
}

// Asks Find with a list of one team, so that two names count as the same here by the same rules as
// when rows are matched to teams later.
bool SameName(std::string_view a, std::string_view b) {
    teamnames::Names one{{teamnames::Team{std::string(a), std::string(a), {}}}};
    return teamnames::Find(one, b).has_value();
}

// The file's name of a team as a table name: through the names file, else as it stands.
std::string TableName(const teamnames::Names& names, const std::string& name) {
    if (const auto found = teamnames::Find(names, name)) return names.teams[*found].table;
    return name;
}

// The teams the file names, each once, as table names in alphabetical order.
std::vector<std::string> TeamsOf(const std::vector<Row>& rows, const teamnames::Names& names) {
    std::vector<std::string> teams;
    for (const Row& row : rows) {
        for (const std::string& n : {row.home, row.away}) {
            const std::string table = TableName(names, n);
            // Compared with SameName and not ==, so that two spellings which Find takes as one do
            // not become two teams. The first spelling met is kept.
            if (std::none_of(teams.begin(), teams.end(),
                             [&](const std::string& t) { return SameName(t, table); }))
                teams.push_back(table);
        }
    }
    // Alphabetical, as a table stands before a ball is kicked.
    auto folded = [](std::string s) {
        // Folds only the letters A to Z. Other letters are compared by their UTF-8 bytes and so
        // sort after z.
        for (char& c : s)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return s;
    };
    std::sort(teams.begin(), teams.end(),
              [&](const std::string& a, const std::string& b) { return folded(a) < folded(b); });
    return teams;
}

void CheckTeamNames(const std::vector<std::string>& teams,
                    std::vector<leaguetool::LineFault>& faults) {
    if (teams.size() < 2 || teams.size() > league::MaxTeams)
        faults.push_back(
            {0, "the list names " + std::to_string(teams.size()) + " teams; a league has 2 to 24"});
    for (const std::string& t : teams) {
        // The length is measured after conversion, where each character is one byte; an accented
        // letter takes two bytes or more in UTF-8 and would count too much.
        const auto cp437 = charset::Utf8ToCp437(t);
        if (!cp437) {
            faults.push_back({0, Quoted(t) + " has a character that Pitchkeeper cannot show"});
        } else if (cp437->size() > 15) {
            faults.push_back({0, Quoted(t) +
                                     " is longer than the table's 15 characters: give it a "
                                     "table name (\"" +
                                     t + "=Short Name\" in the team list, or a names file)"});
        }
    }
}

// Every ordered pair once: the missing ones by name, the repeated ones by name and line.
void CheckPairs(const League& lg, std::vector<leaguetool::LineFault>& faults) {
    const int n = static_cast<int>(lg.teams.size());
    // From each pair of home and away team to the line it first stands on. emplace leaves an
    // existing entry alone, so a third listing is also reported against the first.
    std::map<std::pair<int, int>, int> first;
    for (const Match& m : lg.matches) {
        const auto [it, isNew] = first.emplace(std::pair{m.home, m.away}, m.line);
        if (!isNew)
            faults.push_back({m.line, Name(lg, m.home) + " v " + Name(lg, m.away) +
                                          " is listed on line " + std::to_string(it->second) +
                                          " already"});
    }
    for (int h = 1; h <= n; ++h) {
        for (int a = 1; a <= n; ++a) {
            // Home and away are separate matches, so 20 teams need 20 * 19 = 380 entries; a team
            // against itself is not one of them.
            if (h != a && !first.count({h, a}))
                faults.push_back(
                    {0, Name(lg, h) + " v " + Name(lg, a) + " is missing from the list"});
        }
    }
}

// A real date, but one the program's calendar has only in a run started in a leap year.
void NoteLeapDays(League& lg) {
    // Added as a note and not a fault, so such a date does not keep the list from being used.
    for (const Match& m : lg.matches) {
        if (m.date.month == 2 && m.date.day == 29)
            lg.notes.push_back(leaguetool::Shown(
                {m.line, Name(lg, m.home) + " v " + Name(lg, m.away) +
                             " is on 29 February, which Pitchkeeper's calendar has only in a "
                             "run started in a leap year"}));
    }
}

void NoteDoubleDates(League& lg) {
    std::map<std::pair<long, int>, int> seen;  // (day, team) -> line
    for (const Match& m : lg.matches) {
        for (const int team : {m.home, m.away}) {
            // Each match enters its day once for either team, so a clash is found whether the team
            // is at home or away in the two matches.
            const auto [it, isNew] =
                seen.emplace(std::pair{civildate::DayNumber(m.date), team}, m.line);
            if (!isNew)
                lg.notes.push_back(leaguetool::Shown(
                    {m.line, Name(lg, team) + " plays twice on " + civildate::IsoText(m.date) +
                                 " (also on line " + std::to_string(it->second) + ")"}));
        }
    }
}

}  // namespace

// Settles the columns from the first record, then turns the others into rows. A line with a fault
// gives no row, but the reading goes on to the next.
Rows ReadRows(std::string_view utf8) {
    Rows out;
    const std::vector<csv::Line> lines = csv::ReadLines(utf8);
    Columns columns;
    std::size_t first = 0;
    if (!lines.empty()) {
        const auto& heading = lines[0].fields;
        const auto home = ColumnNamed(heading, "HomeTeam");
        const auto away = ColumnNamed(heading, "AwayTeam");
        const auto date = ColumnNamed(heading, "Date");
        // With both team columns named, the heading decides where all three fields are, in
        // whatever order they stand.
        if (home && away) {
            if (!date) {
                out.faults.push_back(
                    {lines[0].number, "the heading names HomeTeam and AwayTeam but no Date"});
                // Without a date column no row could be read rightly, so one fault is given here
                // and not one for every line.
                return out;
            }
            columns = Columns{*date, *home, *away};
            first = 1;
        } else if (!heading.empty() && charset::SameIgnoringCase(heading[0], "Date")) {
            // A plain heading is known by its first field alone and keeps the default columns. A
            // first line that matches neither heading is read as a fixture.
            first = 1;
        }
    }
    for (std::size_t i = first; i < lines.size(); ++i) {
        const csv::Line& line = lines[i];
        if (!line.fault.empty()) {
            out.faults.push_back({line.number, line.fault});
            continue;
        }
        // Must come before the fields are indexed. Fields beyond the needed ones are ignored.
        if (line.fields.size() < columns.Needed()) {
            out.faults.push_back(
                {line.number, "has " + std::to_string(line.fields.size()) +
                                  " fields; a fixture needs the date, the home and the away team"});
            continue;
        }
        const std::string& dateField = line.fields[columns.date];
        const auto date = civildate::Parse(dateField);
        const std::string& home = line.fields[columns.home];
        const std::string& away = line.fields[columns.away];
        if (!date)
            out.faults.push_back(
                {line.number, Quoted(dateField) + " is not a date (2026-08-15 or 15/08/2026)"});
        if (home.empty() || away.empty())
            out.faults.push_back({line.number, "a fixture needs both teams"});
        // The checks above do not exclude each other: a line with a bad date and an empty team
        // gets two faults. Only a line that passes both becomes a row.
        if (date && !home.empty() && !away.empty())
            out.rows.push_back(Row{line.number, *date, home, away});
    }
    return out;
}

int SeasonOfRows(const Rows& rows, std::optional<int> seasonYear,
                 std::vector<leaguetool::LineFault>& faults) {
    // A season given by the caller is used as it is, and the rows are only checked against it.
    int season = seasonYear.value_or(0);
    if (!seasonYear) {
        std::map<int, int> count;
        for (const Row& r : rows.rows) ++count[civildate::SeasonOf(r.date)];
        int most = 0;
        // The map runs from the earliest year up and only a higher count replaces the choice, so a
        // tie goes to the earlier season: 5 rows in 2025 and 5 in 2026 give 2025.
        for (const auto& [year, c] : count) {
            if (c > most) {
                most = c;
                season = year;
            }
        }
    }
    for (const Row& r : rows.rows) {
        if (civildate::SeasonOf(r.date) != season)
            faults.push_back({r.line, civildate::IsoText(r.date) + " is not in the season " +
                                          std::to_string(season) + "-" +
                                          std::to_string(season + 1) +
                                          ", which runs from 1 August to 31 July"});
    }
    return season;
}

League ReadLeague(std::string_view utf8, const std::optional<std::vector<std::string>>& teamList,
                  const teamnames::Names& names, std::optional<int> seasonYear) {
    League lg;
    Rows rows = ReadRows(utf8);
    std::vector<leaguetool::LineFault> faults = rows.faults;
    // Without rows there is no season or team to work out, so the faults found so far are returned
    // at once.
    if (rows.rows.empty()) {
        faults.push_back({0, "the list holds no fixtures"});
        lg.faults = leaguetool::ShownInLineOrder(faults);
        return lg;
    }
    lg.seasonYear = SeasonOfRows(rows, seasonYear, faults);
    lg.teams = teamList ? *teamList : TeamsOf(rows.rows, names);
    // Only names taken from the file are checked here; those of a given team list are used as they
    // come.
    if (!teamList) CheckTeamNames(lg.teams, faults);
    // Holds the same teams in the same order as lg.teams, so a number found in known is also the
    // team's number in lg.
    teamnames::Names known;
    for (const std::string& t : lg.teams) {
        teamnames::Team team{t, t, {}};
        // Adds the other spellings the names file has for this team, while the table name stays
        // the one in the list.
        if (const auto found = teamnames::Find(names, t)) {
            team.full = names.teams[*found].full;
            team.others = names.teams[*found].others;
        }
        known.teams.push_back(team);
    }
    for (const Row& r : rows.rows) {
        const int home = teamnames::TeamNamed(known, r.home);
        const int away = teamnames::TeamNamed(known, r.away);
        for (const auto& [team, name] : {std::pair{home, r.home}, std::pair{away, r.away}}) {
            if (team == 0)
                faults.push_back({r.line, "no team " + Quoted(name) + " in the team list" +
                                              teamnames::Suggestion(known, name)});
        }
        // A row with an unknown team is left out of the matches, so the later checks, which look
        // names up by number, see valid numbers only. Its pair may then be reported as missing as
        // well.
        if (home == 0 || away == 0) continue;
        if (home == away) {
            faults.push_back({r.line, Name(lg, home) + " cannot play itself"});
            continue;
        }
        lg.matches.push_back(Match{home, away, r.date, r.line});
    }
    if (teamList) {
        // Needed only with a given list: teams taken from the file are named in it by definition.
        // Here t counts from 0, team numbers from 1.
        for (std::size_t t = 0; t < lg.teams.size(); ++t) {
            const bool listed = std::any_of(lg.matches.begin(), lg.matches.end(), [&](auto& m) {
                return m.home == static_cast<int>(t) + 1 || m.away == static_cast<int>(t) + 1;
            });
            if (!listed)
                faults.push_back(
                    {0, "the team list names " + lg.teams[t] + ", but the fixture list does not"});
        }
    }
    // Runs after the loop, as a missing pair can be known only when all rows are in.
    CheckPairs(lg, faults);
    NoteDoubleDates(lg);
    NoteLeapDays(lg);
    // Faults were added check by check, so they are put in line order only now.
    lg.faults = leaguetool::ShownInLineOrder(faults);
    return lg;
}

// The list must hold at least one match, because front() is used. A list from ReadLeague without
// faults does, since an empty one is a fault and so is each row left out.
void PutDates(const League& list) {
    league::LeagueParameters& p = league::Current().params;
    civildate::Date first = list.matches.front().date, last = first;
    for (const Match& m : list.matches) {
        league::FixtureCell& cell = league::Cell(m.home, m.away);
        const league::SeasonDate d = civildate::ToSeasonDate(m.date);
        cell.day = d.day;
        cell.month = d.month;
        // Any result in the cell is cleared, so this must not be used on a season whose results
        // are to be kept.
        cell.homeGoals = league::NotPlayed;
        cell.awayGoals = league::NotPlayed;
        // The matches need not be in date order. Full dates are compared, so that January comes
        // after the August before it.
        first = std::min(first, m.date);
        last = std::max(last, m.date);
    }
    p.seasonFirstDate = civildate::ToSeasonDate(first);
    p.seasonLastDate = civildate::ToSeasonDate(last);
    league::Current().dateInView = p.seasonFirstDate;
}

}  // namespace fixturelist
