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
#include "input_layout.h"
#include "league/league_data.h"
#include "league/standings.h"
#include "matches/posting.h"
#include "reschedule.h"
#include "team_names.h"

namespace resultsimport {
namespace {

constexpr int MaxGoals = 99;

// Where the five values of a result stand in a line; footballcsv's one score column stands
// in both goal columns' place.
struct Columns {
    std::size_t date = 0, home = 1, away = 2, homeGoals = 3, awayGoals = 4;
    bool oneScore = false;  // the score "2-1" in the column homeGoals
    std::size_t Needed() const {
        return std::max({date, home, away, homeGoals, oneScore ? homeGoals : awayGoals}) + 1;
    }
};

bool SameWord(std::string_view a, std::string_view b) {
    return charset::SameIgnoringCase(a, b);
}

std::optional<std::size_t> ColumnNamed(const std::vector<std::string>& heading,
                                       std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names) {
        for (std::size_t i = 0; i < heading.size(); ++i)
            if (SameWord(heading[i], name)) return i;
    }
    return std::nullopt;
}

// A field of digits with an optional minus: a number, whether or not it is a score.
bool IsNumberText(std::string_view field) {
    if (!field.empty() && field.front() == '-') field.remove_prefix(1);
    return !field.empty() && field.find_first_not_of("0123456789") == std::string_view::npos;
}

// The goals of a field: 0..99, or nullopt (and `number` tells whether it was a number).
std::optional<std::int16_t> Goals(const std::string& field, bool& number) {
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

bool IsNotPlayed(const std::string& field) {
    return field == NotPlayedWord;
}

// The two goal fields of a line: footballcsv's "2-1" taken apart ("-" alone, empty and "P"
// stand for both).
std::array<std::string, 2> GoalFields(const csv::Line& line, const Columns& columns) {
    if (!columns.oneScore) return {line.fields[columns.homeGoals], line.fields[columns.awayGoals]};
    const std::string& score = line.fields[columns.homeGoals];
    if (score.empty() || IsNotPlayed(score)) return {score, score};
    const std::size_t dash = score.find('-');
    if (dash == std::string::npos) return {score, IsPostponed(score) ? score : ""};
    auto trimmed = [](std::string s) {
        const std::size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
        return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
    };
    return {trimmed(score.substr(0, dash)), trimmed(score.substr(dash + 1))};
}

std::string ShownTeam(int team) {
    return charset::Cp437ToUtf8(charset::Printable(league::Team(team).name.Text()));
}

std::string MatchText(int home, int away) {
    return ShownTeam(home) + " v " + ShownTeam(away);
}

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

    // The score of a line, or a fault; nullopt for a match not played yet. "-" for both
    // goals is league::NotPlayed in both: the match not played after all.
    std::optional<std::array<std::int16_t, 2>> Score(const csv::Line& line, bool& bad) {
        const auto [h, a] = GoalFields(line, columns);
        if (h.empty() && a.empty()) return std::nullopt;
        if (IsNotPlayed(h) && IsNotPlayed(a))
            return std::array<std::int16_t, 2>{league::NotPlayed, league::NotPlayed};
        if (IsPostponed(h) && (a.empty() || IsPostponed(a)))
            return std::array<std::int16_t, 2>{league::Postponed, league::Postponed};
        bool hNumber = false, aNumber = false;
        const std::optional<std::int16_t> hg = Goals(h, hNumber), ag = Goals(a, aNumber);
        if (hg && ag) return std::array<std::int16_t, 2>{*hg, *ag};
        bad = true;
        if (!hNumber || !aNumber) {
            const std::string shown = columns.oneScore ? Quoted(line.fields[columns.homeGoals])
                                                       : Quoted(h) + " " + Quoted(a);
            Fault(line.number, "the score " + shown +
                                   " is neither two numbers nor \"P\" for postponed nor \"-\" "
                                   "for not played");
            return std::nullopt;
        }
        for (const std::string* goals : {&h, &a}) {
            if (goals == &h ? !hg : !ag)
                Fault(line.number, charset::Shown(*goals) + " is not a score from 0 to 99");
        }
        return std::nullopt;
    }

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
            Fault(line.number,
                  Quoted(field) + " is not a date (2026-08-15, 15/08/2026 or Sat Aug 15 2026)");
            bad = true;
        }
        return date;
    }

    static civildate::Date Listed(int home, int away) {
        return civildate::InSeason(league::Cell(home, away).Date(),
                                   league::Current().params.seasonStartYear);
    }

    // The match is in the fixture list, on the line's date unless any date will do; then the
    // date must be one the match can move to, when the line `moves` it.
    bool InFixtureList(const csv::Line& line, int home, int away, civildate::Date date,
                       bool moves) {
        if (home == away) {
            Fault(line.number, MatchText(home, away) + " is not in the fixture list");
            return false;
        }
        const civildate::Date listed = Listed(home, away);
        if (anyDate && date != listed) {
            if (!moves) return true;
            const std::vector<std::string> faults =
                reschedule::Faults({line.number, home, away, date});
            for (const std::string& f : faults) Fault(line.number, f);
            return faults.empty();
        }
        if (date != listed) {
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
        bool bad = false;
        const auto date = DateOf(line, bad);
        const auto score = Score(line, bad);
        const int home = Team(line, columns.home, bad);
        const int away = Team(line, columns.away, bad);
        // A result moves its match; empty goals and "-" leave it where it is.
        const bool moves = score && (*score)[0] != league::NotPlayed;
        if (bad || !InFixtureList(line, home, away, *date, moves)) return;
        const auto [it, isNew] = seen.emplace(std::pair{home, away}, line.number);
        if (!isNew) {
            Fault(line.number, MatchText(home, away) + " has a result on line " +
                                   std::to_string(it->second) + " already");
            return;
        }
        const league::FixtureCell& cell = league::Cell(home, away);
        if (!score) {
            if (cell.homeGoals >= 0)
                reading.warnings.push_back(
                    {line.number, MatchText(home, away) + " has the result " +
                                      std::to_string(cell.homeGoals) + "-" +
                                      std::to_string(cell.awayGoals) +
                                      ", which empty goals leave as it is (\"" + NotPlayedWord +
                                      "\" for both goals takes it out)"});
            return;
        }
        Result result{line.number, home, away, (*score)[0], (*score)[1], std::nullopt};
        if (moves && *date != Listed(home, away)) result.newDate = *date;
        reading.results.push_back(result);
    }
};

}  // namespace

bool IsUtf16(std::string_view text) {
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) return true;
    // Without a byte order mark: ASCII text, every other byte NUL.
    return text.size() >= 2 && ((text[0] == '\0') != (text[1] == '\0'));
}

Reading ReadResults(std::string_view text, Layout layout, bool anyDate) {
    Reading reading;
    std::vector<csv::Line> lines = csv::ReadLines(text);
    const std::optional<inputlayout::Found> found = inputlayout::Detect(lines);
    if (layout == Layout::Auto) {
        if (!found) {
            reading.unknownLayout = inputlayout::UnknownText(lines[0]);
            return reading;
        }
        layout = found->layout == inputlayout::Layout::FootballData  ? Layout::FootballData
                 : found->layout == inputlayout::Layout::FootballCsv ? Layout::FootballCsv
                                                                     : Layout::Plain;
    }
    reading.layout = layout;
    LineReader reader{
        Columns{}, anyDate, teamnames::ForLeague(teamnames::Use::Matching), {}, reading};

    std::size_t first = 0;
    const auto heading = lines.empty() ? std::vector<std::string>{} : lines[0].fields;
    if (layout == Layout::FootballData) {
        const auto date = ColumnNamed(heading, {"Date"});
        const auto home = ColumnNamed(heading, {"HomeTeam"});
        const auto away = ColumnNamed(heading, {"AwayTeam"});
        const auto hg = ColumnNamed(heading, {"FTHG", "HG"});
        const auto ag = ColumnNamed(heading, {"FTAG", "AG"});
        if (!date || !home || !away || !hg || !ag) {
            reading.faults.push_back(
                {1,
                 "a football-data heading names the columns Date, HomeTeam, AwayTeam, "
                 "FTHG and FTAG"});
            return reading;
        }
        reader.columns = Columns{*date, *home, *away, *hg, *ag};
        first = 1;
    } else if (layout == Layout::FootballCsv) {
        const auto date = ColumnNamed(heading, {"Date"});
        const auto home = ColumnNamed(heading, {"Team 1"});
        const auto away = ColumnNamed(heading, {"Team 2"});
        const auto score = ColumnNamed(heading, {"FT"});
        if (!date || !home || !away || !score) {
            reading.faults.push_back(
                {1, "a footballcsv heading names the columns Date, Team 1, FT and Team 2"});
            return reading;
        }
        reader.columns = Columns{*date, *home, *away, *score, *score, true};
        first = 1;
    } else if (!lines.empty() && !lines[0].fields.empty() && SameWord(lines[0].fields[0], "Date")) {
        first = 1;  // a heading
    }
    for (std::size_t i = first; i < lines.size(); ++i) reader.Read(lines[i]);
    return reading;
}

Posted PostResults(const std::vector<Result>& results) {
    Posted posted;
    std::vector<reschedule::Move> moves;
    for (const Result& r : results)
        if (r.newDate) moves.push_back({r.line, r.home, r.away, *r.newDate});
    posted.moved = reschedule::Apply(moves).moved;
    for (const Result& r : results) {
        const league::FixtureCell before = league::Cell(r.home, r.away);
        if (before.homeGoals == r.homeGoals && before.awayGoals == r.awayGoals) {
            ++posted.unchanged;
        } else if (before.homeGoals == league::NotPlayed) {
            ++posted.added;
        } else {
            ++posted.changed;
        }
        if (r.homeGoals == league::Postponed) ++posted.postponed;
        if (r.homeGoals == league::NotPlayed && before.homeGoals != league::NotPlayed)
            ++posted.cleared;
        posting::UnpostResult(r.home, r.away);
        posting::PostResult(r.home, r.away, r.homeGoals, r.awayGoals);
    }
    standings::SortTable();
    return posted;
}

}  // namespace resultsimport
