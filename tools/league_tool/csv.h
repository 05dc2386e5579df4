// Comma-separated values as spreadsheets write them: fields in double quotes may hold commas
// and doubled quotes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace csv {

struct Line {
    int number = 0;  // 1 for the first line of the file
    std::vector<std::string> fields;
};

// Every line that holds anything but blanks, without its line end; a UTF-8 byte order mark
// before the first line is dropped. Blanks around a field are dropped too.
std::vector<Line> ReadLines(std::string_view text);
// One line split into fields.
std::vector<std::string> SplitLine(std::string_view line);

// A field as it is written: in double quotes when it holds a comma, a quote or a line break.
std::string Field(std::string_view text);
// The fields joined by commas and ended by a line feed.
std::string JoinLine(const std::vector<std::string>& fields);

}  // namespace csv
