/*
 * Turns CSV text into checked results and posts them to the league in memory. ReadResults settles
 * the layout and the column positions, then hands the lines one by one to a LineReader, which adds
 * a result or faults to the shared Reading. Reading only looks at the league, for its team names
 * and fixture dates; PostResults is the step that changes it. PostResults checks nothing again, so
 * a caller that wants all or nothing has to look at the faults before posting.
 */
#include "results_import.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <optional>
#include <utility>

#include "charset.h"
#include "civil_date.h"
#include "csv.h"
#include "league/league_data.h"
#include "league/standings.h"
#include "matches/posting.h"
#include "team_names.h"

namespace resultsimport {
namespace {

constexpr int MaxGoals = 99;

// Where the five values of a result stand in a line.
struct Columns {
    std::size_t date = 0, home = 1, away = 2, homeGoals = 3, awayGoals = 4;
    // The fewest fields a line must have for all five indexes to be in range: the highest index
    // plus one. The plain layout gives 4 + 1 = 5; a file with its last needed column at index 6
    // needs 7.
    std::size_t Needed() const { return std::max({date, home, away, homeGoals, awayGoals}) + 1; }
};

bool SameWord(std::string_view a, std::string_view b) {
    return charset::SameIgnoringCase(a, b);
}

// The outer loop runs over the names, so an earlier name wins wherever it stands: with {"FTHG",
// "HG"}, an FTHG column is taken even if HG is further left. Index 0 is a valid answer, so callers
// test the optional and not the number.
std::optional<std::size_t> ColumnNamed(const std::vector<std::string>& heading,
                                       std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names) {
        for (std::size_t i = 0; i < heading.size(); ++i)
            if (SameWord(heading[i], name)) return i;
    }
    return std::nullopt;
}

// Two names are enough to settle the layout. A heading that has them but lacks a date or goals
// column is then reported as a faulty football-data heading, not read as plain.
bool NamesFootballDataColumns(const std::vector<std::string>& heading) {
    return ColumnNamed(heading, {"HomeTeam"}) && ColumnNamed(heading, {"AwayTeam"});
}

// A field of digits with an optional minus: a number, whether or not it is a score.
bool IsNumberText(std::string_view field) {
    // A minus counts as part of a number so that "-3" is reported as out of range and not as no
    // number at all. A lone "-" is left empty here and fails.
    if (!field.empty() && field.front() == '-') field.remove_prefix(1);
    return !field.empty() && field.find_first_not_of("0123456789") == std::string_view::npos;
}

// The goals of a field: 0..99, or nullopt (and `number` tells whether it was a number).
std::optional<std::int16_t> Goals(const std::string& field, bool& number) {
    // Set before the range is checked, so the caller can tell "120" (a number, but no score) from
    // "x". Digits too many for an int make from_chars report an error, which ends as nullopt with
    // `number` still true.
    number = IsNumberText(field);
    int value = -1;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (!number || error != std::errc() || end != field.data() + field.size() || value < 0 ||
        value > MaxGoals)
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

bool IsPostponed(const std::string& field) {
    return field == "P" || field == "p";
}

std::string ShownTeam(int team) {
    return charset::Cp437ToUtf8(charset::Printable(league::Team(team).name.Text()));
}

std::string MatchText(int home, int away) {
    return ShownTeam(home) + " v " + ShownTeam(away);
}

// Checks lines one after another, keeping the matches seen so far. It is built as an aggregate in
// ReadResults, so the order of the members matters there. `reading` is a reference to the caller's
// object, which must outlive the reader.
struct LineReader {
    Columns columns;
    bool anyDate = false;
    teamnames::Names names;                   // the table's names and those of the names file
    std::map<std::pair<int, int>, int> seen;  // (home, away) -> line
    Reading& reading;
    std::map<std::string, std::string> suggestions{};  // unknown name -> its "did you mean"

    void Fault(int line, const std::string& text) { reading.faults.push_back({line, text}); }

    static std::string Quoted(const std::string& field) {
        return "\"" + charset::Shown(field) + "\"";
    }

    // The score of a line, or a fault; nullopt for a match not played yet.
    std::optional<std::array<std::int16_t, 2>> Score(const csv::Line& line, bool& bad) {
        const std::string& h = line.fields[columns.homeGoals];
        const std::string& a = line.fields[columns.awayGoals];
        if (h.empty() && a.empty()) return std::nullopt;
        // A "P" in the home field is enough, the away field being empty or "P" too. Both goals are
        // then set to Postponed, the form PostResults tests by the home goals alone.
        if (IsPostponed(h) && (a.empty() || IsPostponed(a)))
            return std::array<std::int16_t, 2>{league::Postponed, league::Postponed};
        bool hNumber = false, aNumber = false;
        const std::optional<std::int16_t> hg = Goals(h, hNumber), ag = Goals(a, aNumber);
        if (hg && ag) return std::array<std::int16_t, 2>{*hg, *ag};
        // nullopt alone means a match not played yet; `bad` is what marks the line as faulty.
        bad = true;
        if (!hNumber || !aNumber) {
            Fault(line.number, "the score " + Quoted(h) + " " + Quoted(a) +
                                   " is neither two numbers nor \"P\" for postponed");
            return std::nullopt;
        }
        // Both fields are numbers here, so at least one is out of range, and each such field gets
        // its own fault: "120" and "3" give one, for 120.
        for (const std::string* goals : {&h, &a}) {
            if (goals == &h ? !hg : !ag)
                Fault(line.number, charset::Shown(*goals) + " is not a score from 0 to 99");
        }
        return std::nullopt;
    }

    // Gives 0 and sets `bad` for an unknown name; Read stops on `bad` before the 0 can be used as
    // a team number.
    int Team(const csv::Line& line, std::size_t column, bool& bad) {
        const std::string& name = line.fields[column];
        const int team = teamnames::TeamNamed(names, name);
        if (team == 0) {
            // A name wrong on one line is often wrong on thousands: its suggestion made once.
            auto known = suggestions.find(name);
            if (known == suggestions.end())
                known = suggestions.emplace(name, teamnames::Suggestion(names, name)).first;
            Fault(line.number, "no team " + Quoted(name) + " in the league" + known->second);
            bad = true;
        }
        return team;
    }

    // Every line's date is a real date, whether or not it has to be its match's.
    std::optional<civildate::Date> DateOf(const csv::Line& line, bool& bad) {
        const std::string& field = line.fields[columns.date];
        const std::optional<civildate::Date> date = civildate::Parse(field);
        if (!date) {
            Fault(line.number, Quoted(field) + " is not a date (2026-08-15 or 15/08/2026)");
            bad = true;
        }
        return date;
    }

    // The match is in the fixture list, on the line's date unless any date will do.
    bool InFixtureList(const csv::Line& line, int home, int away, civildate::Date date) {
        // Tested before the cell is looked up, as a team has no fixture against itself.
        if (home == away) {
            Fault(line.number, MatchText(home, away) + " is not in the fixture list");
            return false;
        }
        const civildate::Date listed = civildate::InSeason(
            league::Cell(home, away).Date(), league::Current().params.seasonStartYear);
        if (!anyDate && date != listed) {
            Fault(line.number, MatchText(home, away) + " on " + civildate::IsoText(date) +
                                   " is not in the fixture list: it is listed on " +
                                   civildate::IsoText(listed));
            return false;
        }
        return true;
    }

    // A line with empty goals (a match not played yet) is checked as fully as any other,
    // and then passed over.
    void Read(const csv::Line& line) {
        ++reading.resultLines;
        if (!line.fault.empty()) {
            Fault(line.number, line.fault);
            return;
        }
        if (line.fields.size() < columns.Needed()) {
            Fault(line.number, "has " + std::to_string(line.fields.size()) +
                                   " fields; a result needs " + std::to_string(columns.Needed()));
            return;
        }
        // The four checks below share this flag and all run, so one pass reports a wrong date,
        // score and team on the same line together.
        bool bad = false;
        const auto date = DateOf(line, bad);
        const auto score = Score(line, bad);
        const int home = Team(line, columns.home, bad);
        const int away = Team(line, columns.away, bad);
        // `bad` has to be tested first: it is set whenever the date is missing, and *date may be
        // read only when there is one.
        if (bad || !InFixtureList(line, home, away, *date)) return;
        // The match is recorded even when its goals are empty, so a second line for it is a fault
        // in either case. The first line stays in the map and is the one named.
        const auto [it, isNew] = seen.emplace(std::pair{home, away}, line.number);
        if (!isNew) {
            Fault(line.number, MatchText(home, away) + " has a result on line " +
                                   std::to_string(it->second) + " already");
            return;
        }
        if (score)
            reading.results.push_back(Result{line.number, home, away, (*score)[0], (*score)[1]});
    }
};

}  // namespace

// A byte order mark decides at once, in either byte order. Otherwise exactly one of the first two
// bytes must be NUL: "D" is 44 00 or 00 44 in UTF-16, while plain "Da" has none. Text shorter than
// two bytes gives false.
bool IsUtf16(std::string_view text) {
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) return true;
    // Without a byte order mark: ASCII text, every other byte NUL.
    return text.size() >= 2 && ((text[0] == '\0') != (text[1] == '\0'));
}

Reading ReadResults(std::string_view text, Layout layout, bool anyDate) {
    Reading reading;
    std::vector<csv::Line> lines = csv::ReadLines(text);
    const bool footballHeading = !lines.empty() && NamesFootballDataColumns(lines[0].fields);
    if (layout == Layout::Auto) layout = footballHeading ? Layout::FootballData : Layout::Plain;
    // Stored before anything can fail, so the caller learns the layout even when the heading is
    // refused.
    reading.layout = layout;
    LineReader reader{
        Columns{}, anyDate, teamnames::ForLeague(teamnames::Use::Matching), {}, reading};

    std::size_t first = 0;
    if (layout == Layout::FootballData) {
        // With football-data asked for, an empty file has no heading; the empty list finds no
        // column and ends in the fault below.
        const auto heading = lines.empty() ? std::vector<std::string>{} : lines[0].fields;
        const auto date = ColumnNamed(heading, {"Date"});
        const auto home = ColumnNamed(heading, {"HomeTeam"});
        const auto away = ColumnNamed(heading, {"AwayTeam"});
        const auto hg = ColumnNamed(heading, {"FTHG", "HG"});
        const auto ag = ColumnNamed(heading, {"FTAG", "AG"});
        // Without all five columns no line can be read, so this single fault stands for the whole
        // file and resultLines stays 0.
        if (!date || !home || !away || !hg || !ag) {
            reading.faults.push_back(
                {1,
                 "a football-data heading names the columns Date, HomeTeam, AwayTeam, "
                 "FTHG and FTAG"});
            return reading;
        }
        reader.columns = Columns{*date, *home, *away, *hg, *ag};
        first = 1;
    } else if (!lines.empty() && !lines[0].fields.empty() && SameWord(lines[0].fields[0], "Date")) {
        first = 1;  // a heading
    }
    for (std::size_t i = first; i < lines.size(); ++i) reader.Read(lines[i]);
    return reading;
}

Posted PostResults(const std::vector<Result>& results) {
    Posted posted;
    for (const Result& r : results) {
        // A copy, taken before the posting below alters the cell.
        const league::FixtureCell before = league::Cell(r.home, r.away);
        // The three counts exclude each other and add up to the number of results. A postponed
        // match that now has a score counts as changed, since its goals were not NotPlayed;
        // `postponed` is counted on top of these.
        if (before.homeGoals == r.homeGoals && before.awayGoals == r.awayGoals) {
            ++posted.unchanged;
        } else if (before.homeGoals == league::NotPlayed) {
            ++posted.added;
        } else {
            ++posted.changed;
        }
        if (r.homeGoals == league::Postponed) ++posted.postponed;
        // The old result comes out before the new one goes in, or the match would count twice in
        // the table. An unchanged result takes the same two steps and ends where it began.
        posting::UnpostResult(r.home, r.away);
        posting::PostResult(r.home, r.away, r.homeGoals, r.awayGoals);
    }
    // Sorted once, after the last result, as nothing in the loop depends on the table's order.
    standings::SortTable();
    return posted;
}

}  // namespace resultsimport
