// The fatal error report: every failed file operation and every value out of its range
// stops the program with "Runtime error N at PLACE." and exit status N.
#pragma once

#include <string>
#include <string_view>

namespace rt {

// Error numbers of the report. File failures carry the DOS code of the failure
// (see dosfile::DosErrorFromErrno); these are the program's own.
inline constexpr int FileNotFound = 2;
inline constexpr int PathNotFound = 3;
inline constexpr int AccessDenied = 5;
inline constexpr int ReadPastEnd = 100;    // a record file ends too early
inline constexpr int WriteFailed = 101;    // a record could not be written in full
inline constexpr int InvalidNumber = 106;  // a number in a text file is not a whole number
inline constexpr int RangeCheck = 201;     // a value outside its range
inline constexpr int HeapOverflow = 203;   // memory exhausted

// Where a stop happened: the operation ("ReadLeagueTable") and the file it worked on
// ("LeagTabl.PRM"), empty where it names none. The report shows "OPERATION FILE"; the plain
// words under it take the file from here, never from that text.
struct Place {
    std::string operation;
    std::string file = {};
    std::string Text() const;  // "ReadLeagueTable LeagTabl.PRM", "SortTable teamCount"
    friend bool operator==(const Place&, const Place&) = default;
};

// Thrown by Fail and caught once, at the program's entry, which gives the terminal back,
// prints Message() on the normal screen and ends with status `code`. Nothing is written
// after it: no shut-down step runs.
struct FatalError {
    int code;
    Place place;
    // What was found where the check failed, in words, for the plain line under the report
    // (errorwords::PlainLine): "31 2, which is not a date". Empty when there is nothing to add.
    std::string detail = {};
    std::string Message() const;  // "Runtime error N at PLACE."
};

[[noreturn]] void Fail(int code, const Place& place, std::string_view detail = {});

// The value when it lies in lo..hi, otherwise the range-check stop (201) at `place`, whose
// detail gives the value and the range, with `what` ("as the number of teams") when set.
long CheckRange(long value, long lo, long hi, const Place& place, std::string_view what = {});

// "25, which is outside 0..24", or "1 as the number of teams, which is outside 2..24".
std::string OutsideRange(std::string_view value, long lo, long hi, std::string_view what = {});

}  // namespace rt
