// The command line of pitchkeeper-league: the shape of an option and of a command, the words
// a command line was parsed into, and the usage refusal every command words its faults with.
#pragma once

#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

inline constexpr std::string_view ProgramName = "pitchkeeper-league";

struct OptionDef {
    std::string_view name;  // without the two dashes
    char shortName;         // 0 for none
    bool takesValue;
    bool path = false;  // a file of the caller's, made absolute before the move into --dir
};

// The options of the program itself, before or after the command.
inline constexpr OptionDef GlobalOptions[] = {
    {"dir", 'd', true}, {"help", 'h', false}, {"version", 0, false}};

// What a command reads and writes besides the league directory.
struct Io {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;  // the lines of a put-back journal
    const std::string& programPath;
};

struct Parsed;

struct Command {
    std::string_view name;
    int (*run)(const Parsed&, Io&);  // the exit status
    std::span<const OptionDef> options;
    std::string_view usage;
    std::string_view help;
};

struct Parsed {
    const Command* command = nullptr;
    std::vector<std::string> positional;
    std::map<std::string, std::vector<std::string>, std::less<>> options;
    bool help = false;
    bool version = false;
    // File options as the user gave them, where the value became an absolute path.
    std::map<std::string, std::string, std::less<>> shown;

    bool Has(std::string_view name) const { return options.find(name) != options.end(); }
    std::optional<std::string> Value(std::string_view name) const {
        const auto it = options.find(name);
        if (it == options.end()) return std::nullopt;
        return it->second.back();
    }
    std::string Shown(std::string_view name) const {
        const auto it = shown.find(name);
        return it != shown.end() ? it->second : Value(name).value_or("");
    }
    std::vector<std::string> Values(std::string_view name) const {
        const auto it = options.find(name);
        return it == options.end() ? std::vector<std::string>{} : it->second;
    }
};

// The command line through CLI11: options before or after the command, short forms, values
// as "--opt VALUE" or "--opt=VALUE" ("-oFILE" too), "--" before positional words. Refuses
// (64) an unknown command or option and an option without its value.
Parsed Parse(std::span<const std::string_view> arguments, std::span<const Command> commands);

// The parsed line with every path option made absolute, its value as given kept in `shown`:
// paths on the command line are the caller's, not the league directory's.
Parsed WithAbsolutePaths(const Parsed& parsed);

// A path named on the command line, made absolute before the move into the league directory.
std::string Absolute(const std::string& path);

// "Usage: pitchkeeper-league [--dir DIR] ..." for the command, or for the program.
std::string UsageOf(const Command* command);

// Refuses (64) with `problem`, the usage line and where to read more.
[[noreturn]] void UsageError(const Command* command, const std::string& problem);

}  // namespace cli
