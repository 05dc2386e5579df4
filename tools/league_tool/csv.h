// Comma-separated values as RFC 4180 has them, and as spreadsheets write them: a field in
// double quotes may hold commas, doubled quotes and line breaks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace csv {

struct Line {
    int number = 0;  // the file's own line number where the record starts, 1 for the first
    std::vector<std::string> fields;
    std::string fault;  // why the record is not sound CSV; empty when it is
};

// Every record that holds anything but blanks; a UTF-8 byte order mark before the first is
// dropped. Records end at CR LF, LF or a lone CR outside quotes; a quoted line break belongs
// to its field. Blanks around an unquoted field are dropped, and blanks around a quoted one;
// anything else after a closing quote, or a quote left open at the end, is the record's fault.
std::vector<Line> ReadLines(std::string_view text);

// A field as it is written: in double quotes when it holds a comma, a quote or a line break,
// begins or ends with a blank, or begins with a byte order mark.
std::string Field(std::string_view text);
// The fields joined by commas and ended by a line feed.
std::string JoinLine(const std::vector<std::string>& fields);

}  // namespace csv
