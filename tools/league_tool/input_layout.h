// The layouts of the CSV files the tool reads (fixture lists, new dates and results), told
// apart by their first line: plain (Date,Home,Away[,HomeGoals,AwayGoals], the heading
// optional), football-data.co.uk's (a heading naming Date, HomeTeam and AwayTeam among
// others) and footballcsv's (Round,Date,Team 1,FT,Team 2, the score "2-1" in one column).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "csv.h"

namespace inputlayout {

enum class Layout { Plain, FootballData, FootballCsv };

struct Found {
    Layout layout = Layout::Plain;
    bool heading = false;  // the first line names the columns
};

// The layout of the file whose lines these are; nullopt when the first line is a heading of
// no known layout (no field of it holds a digit, as a plain line's date or goals would).
// A file without lines is plain.
std::optional<Found> Detect(const std::vector<csv::Line>& lines);

// The column of `heading` named `name`, ignoring letter case.
std::optional<std::size_t> ColumnNamed(const std::vector<std::string>& heading,
                                       std::string_view name);

// "\"LINE\" is the heading of no layout the tool reads: ...": the first line and the layouts.
std::string UnknownText(const csv::Line& first);

}  // namespace inputlayout
