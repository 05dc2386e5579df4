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
#include "fixtures/posting.h"
#include "league/league_data.h"
#include "league/standings.h"
#include "team_names.h"

namespace resultsimport {
namespace {

constexpr int MaxGoals = 99;

// Where the five values of a result stand in a line.
struct Columns {
    std::size_t date = 0, home = 1, away = 2, homeGoals = 3, awayGoals = 4;
    std::size_t Needed() const { return std::max({date, home, away, homeGoals, awayGoals}) + 1; }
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

bool NamesFootballDataColumns(const std::vector<std::string>& heading) {
    return ColumnNamed(heading, {"HomeTeam"}) && ColumnNamed(heading, {"AwayTeam"});
}

std::optional<int> Goals(const std::string& field) {
    int value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (field.empty() || error != std::errc() || end != field.data() + field.size())
        return std::nullopt;
    return value;
}

bool IsPostponed(const std::string& field) {
    return field == "P" || field == "p";
}

std::string MatchText(int home, int away) {
    return charset::Cp437ToUtf8(league::Team(home).name.Text()) + " v " +
           charset::Cp437ToUtf8(league::Team(away).name.Text());
}

struct LineReader {
    Columns columns;
    bool anyDate = false;
    teamnames::Names names;                   // the table's names and those of the names file
    std::map<std::pair<int, int>, int> seen;  // (home, away) -> line
    Reading& reading;

    void Fault(int line, const std::string& text) {
        reading.faults.push_back("line " + std::to_string(line) + ": " + text);
    }

    // The score of a line, or a fault; nullopt for a match not played yet.
    std::optional<std::array<std::int16_t, 2>> Score(const csv::Line& line, bool& bad) {
        const std::string& h = line.fields[columns.homeGoals];
        const std::string& a = line.fields[columns.awayGoals];
        if (h.empty() && a.empty()) return std::nullopt;
        if (IsPostponed(h) && (a.empty() || IsPostponed(a)))
            return std::array<std::int16_t, 2>{league::Postponed, league::Postponed};
        const std::optional<int> hg = Goals(h), ag = Goals(a);
        if (!hg || !ag) {
            Fault(line.number, "the score \"" + h + "\" \"" + a +
                                   "\" is neither two numbers nor \"P\" for postponed");
        } else if (*hg < 0 || *hg > MaxGoals || *ag < 0 || *ag > MaxGoals) {
            Fault(line.number, "the score " + h + "-" + a + " is outside 0..99");
        } else {
            return std::array<std::int16_t, 2>{static_cast<std::int16_t>(*hg),
                                               static_cast<std::int16_t>(*ag)};
        }
        bad = true;
        return std::nullopt;
    }

    int Team(const csv::Line& line, std::size_t column, bool& bad) {
        const int team = teamnames::TeamNamed(names, line.fields[column]);
        if (team == 0) {
            Fault(line.number, "no team \"" + line.fields[column] + "\" in the league" +
                                   teamnames::Suggestion(names, line.fields[column]));
            bad = true;
        }
        return team;
    }

    // The match's place in the fixture list, checked against the line's date.
    bool InFixtureList(const csv::Line& line, int home, int away) {
        const std::string& dateField = line.fields[columns.date];
        const std::optional<civildate::Date> date = civildate::Parse(dateField);
        if (!date && !anyDate) {
            Fault(line.number, "\"" + dateField + "\" is not a date (2026-08-15 or 15/08/2026)");
            return false;
        }
        if (home == away) {
            Fault(line.number, MatchText(home, away) + " is not in the fixture list");
            return false;
        }
        const civildate::Date listed = civildate::InSeason(
            league::Cell(home, away).Date(), league::Current().params.seasonStartYear);
        if (!anyDate && *date != listed) {
            Fault(line.number, MatchText(home, away) + " on " + civildate::IsoText(*date) +
                                   " is not in the fixture list: it is listed on " +
                                   civildate::IsoText(listed));
            return false;
        }
        return true;
    }

    void Read(const csv::Line& line) {
        if (line.fields.size() < columns.Needed()) {
            Fault(line.number, "has " + std::to_string(line.fields.size()) +
                                   " fields; a result needs " + std::to_string(columns.Needed()));
            return;
        }
        bool bad = false;
        const auto score = Score(line, bad);
        const int home = Team(line, columns.home, bad);
        const int away = Team(line, columns.away, bad);
        if (bad || !score) return;
        if (!InFixtureList(line, home, away)) return;
        const auto [it, isNew] = seen.emplace(std::pair{home, away}, line.number);
        if (!isNew) {
            Fault(line.number, MatchText(home, away) + " has a result on line " +
                                   std::to_string(it->second) + " already");
            return;
        }
        reading.results.push_back(Result{line.number, home, away, (*score)[0], (*score)[1]});
    }
};

}  // namespace

Reading ReadResults(std::string_view text, Layout layout, bool anyDate) {
    Reading reading;
    std::vector<csv::Line> lines = csv::ReadLines(text);
    const bool footballHeading = !lines.empty() && NamesFootballDataColumns(lines[0].fields);
    if (layout == Layout::Auto) layout = footballHeading ? Layout::FootballData : Layout::Plain;
    reading.layout = layout;
    LineReader reader{Columns{}, anyDate, teamnames::ForLeague(), {}, reading};

    std::size_t first = 0;
    if (layout == Layout::FootballData) {
        const auto heading = lines.empty() ? std::vector<std::string>{} : lines[0].fields;
        const auto date = ColumnNamed(heading, {"Date"});
        const auto home = ColumnNamed(heading, {"HomeTeam"});
        const auto away = ColumnNamed(heading, {"AwayTeam"});
        const auto hg = ColumnNamed(heading, {"FTHG", "HG"});
        const auto ag = ColumnNamed(heading, {"FTAG", "AG"});
        if (!date || !home || !away || !hg || !ag) {
            reading.faults.push_back(
                "line 1: a football-data heading names the columns Date, HomeTeam, AwayTeam, "
                "FTHG and FTAG");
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
        const league::FixtureCell before = league::Cell(r.home, r.away);
        if (before.homeGoals == r.homeGoals && before.awayGoals == r.awayGoals) {
            ++posted.unchanged;
        } else if (before.homeGoals == league::NotPlayed) {
            ++posted.added;
        } else {
            ++posted.changed;
        }
        if (r.homeGoals == league::Postponed) ++posted.postponed;
        posting::UnpostResult(r.home, r.away);
        posting::PostResult(r.home, r.away, r.homeGoals, r.awayGoals);
    }
    standings::SortTable();
    return posted;
}

}  // namespace resultsimport
