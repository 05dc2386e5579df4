// The command line: "pitchkeeper [--keyboard] [DIR]", or --help or --version. Reading it is pure;
// acting on it answers the two options, reports a bad line, or moves into DIR before the program
// runs.
#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace cmdline {

// Exit statuses of a command line the program cannot run with, as sysexits.h numbers them:
// no fatal error report of the program ends with them.
inline constexpr int UsageStatus = 64;        // an unknown option or too many arguments
inline constexpr int NoDirectoryStatus = 66;  // DIR is missing or not a usable directory

enum class Action { Run, Help, Version, Usage };

struct Request {
    Action action = Action::Run;
    std::string directory;  // Run: where the leagues are; empty for the current directory
    std::string problem;    // Usage: what was wrong, for the message
    bool keyboard = false;  // Run: --keyboard, so that a terminal without a mouse will do
    friend bool operator==(const Request&, const Request&) = default;
};

// Reads the arguments after the program's name. --help (or -h) wins over --version, and both
// over a directory; "--" ends the options, so a directory may begin with "-".
Request Parse(std::span<const std::string_view> arguments);

std::string UsageLine();    // "Usage: pitchkeeper [--help | --version | [--keyboard] [DIR]]"
std::string VersionText();  // "Pitchkeeper 1.2"

// Moves into `directory`, as both programs take their league directory; on failure tells
// `err` why, in the name of `program`, and gives NoDirectoryStatus.
// Moves into `directory`; the problem in words ("\"DIR\" is not a directory") when it cannot.
std::optional<std::string> ChangeDirectory(const std::string& directory);

std::optional<int> EnterDirectory(const std::string& directory, std::string_view program,
                                  std::ostream& err);

// Acts on everything but running the program: prints help or the version on `out`, a bad
// line's problem and the usage line on `err`, and moves into the requested directory. The
// exit status when the program is not to run; nothing when it is.
std::optional<int> Settle(const Request& request, std::ostream& out, std::ostream& err);

}  // namespace cmdline
