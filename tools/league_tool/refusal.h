// How the league tool ends when it will not do what it was asked: a message for the user and
// the exit status, as sysexits.h numbers them.
#pragma once

#include <string>

namespace leaguetool {

inline constexpr int DifferencesFound = 1;  // check: the table and the scores disagree
inline constexpr int UsageStatus = 64;      // a bad command line
inline constexpr int DataStatus = 65;       // a team list, a results file or a plan refused
inline constexpr int NoInputStatus = 66;    // a directory or an input file that is not there
inline constexpr int CannotCreate = 73;     // the league exists already
inline constexpr int IoStatus = 74;         // an output file could not be written
inline constexpr int InUseStatus = 75;      // Pitchkeeper has the directory open

// Thrown where the tool refuses; caught once, where the command line is run.
struct Refusal {
    int status;
    std::string message;  // one or more lines, each shown after the program's name
    std::string footer;   // lines shown as they are (a usage line)
};

[[noreturn]] inline void Refuse(int status, std::string message, std::string footer = {}) {
    throw Refusal{status, std::move(message), std::move(footer)};
}

}  // namespace leaguetool
