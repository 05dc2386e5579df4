#include "input_layout.h"

#include "charset.h"

namespace inputlayout {

std::optional<std::size_t> ColumnNamed(const std::vector<std::string>& heading,
                                       std::string_view name) {
    for (std::size_t i = 0; i < heading.size(); ++i)
        if (charset::SameIgnoringCase(heading[i], name)) return i;
    return std::nullopt;
}

std::optional<Found> Detect(const std::vector<csv::Line>& lines) {
    if (lines.empty() || lines[0].fields.empty()) return Found{};
    const std::vector<std::string>& first = lines[0].fields;
    if (ColumnNamed(first, "HomeTeam") && ColumnNamed(first, "AwayTeam"))
        return Found{Layout::FootballData, true};
    // Date too: a plain line may name teams "Team 1" and "Team 2".
    if (ColumnNamed(first, "Team 1") && ColumnNamed(first, "Team 2") && ColumnNamed(first, "Date"))
        return Found{Layout::FootballCsv, true};
    if (charset::SameIgnoringCase(first[0], "Date")) return Found{Layout::Plain, true};
    // A line of results or fixtures has digits in its date or its goals, real or not: a line
    // without any is taken for a heading rather than faulted field by field.
    for (const std::string& field : first)
        if (field.find_first_of("0123456789") != std::string::npos) return Found{};
    return std::nullopt;
}

std::string UnknownText(const csv::Line& first) {
    std::string shown;
    for (const std::string& field : first.fields) shown += (shown.empty() ? "" : ",") + field;
    return "\"" + charset::Shown(shown) +
           "\" is the heading of no layout the tool reads: plain (Date,Home,Away,HomeGoals,"
           "AwayGoals, the heading optional), football-data (Date, HomeTeam, AwayTeam, FTHG, "
           "FTAG among other columns) or footballcsv (Round,Date,Team 1,FT,Team 2)";
}

}  // namespace inputlayout
