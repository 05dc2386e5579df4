/*
 * Turns the program's arguments into a Request, then carries it out. Parse works on its arguments
 * alone, while Settle writes to the streams it is given or changes the working directory. From
 * Settle down to EnterDirectory a returned number means "end with this status" and an empty
 * optional means "go on", so main can return the value as it stands.
 */
#include "shell/command_line.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#ifndef PK_VERSION
#error "PK_VERSION must be defined by the build"
#endif

namespace cmdline {
namespace {

constexpr std::string_view ProgramName = "pitchkeeper";

// A directory as the user gave it, its control bytes written as \x1b so that no name can
// drive the terminal.
std::string Escaped(std::string_view text) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        // Where char is signed, a byte from 0x80 up would be negative, fail the 0x20 test and
        // index Hex out of range. As unsigned it passes unchanged, which keeps UTF-8 names
        // readable.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            out += c;
            continue;
        }
        out += "\\x";
        // High half first, always two digits: a line feed, 0x0A, becomes \x0a.
        out += Hex[byte >> 4];
        out += Hex[byte & 0xF];
    }
    return out;
}

std::string HelpText() {
    return UsageLine() +
           "\n"
           "Keeps the league tables of the leagues whose files are in DIR, or in the current\n"
           "directory when no DIR is given. Settings.REC and each league's files must be\n"
           "there already: pitchkeeper-league new makes them. The program needs a terminal\n"
           "of at least 80 columns by 50 rows, with a mouse unless --keyboard is given.\n"
           "\n"
           "  -k, --keyboard  run on a terminal without a mouse, by the keys alone\n"
           "  -h, --help      show this text and end\n"
           "      --version   show the version and end\n";
}

Request Bad(std::string problem) {
    return Request{Action::Usage, {}, std::move(problem)};
}

}  // namespace

Request Parse(std::span<const std::string_view> arguments) {
    bool help = false;
    bool version = false;
    bool keyboard = false;
    bool optionsEnded = false;
    std::optional<std::string> directory;
    for (const std::string_view arg : arguments) {
        // The first "--" is dropped; a second one is taken as a directory name.
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (arg == "--help" || arg == "-h")) {
            help = true;
        } else if (!optionsEnded && arg == "--version") {
            version = true;
        } else if (!optionsEnded && (arg == "--keyboard" || arg == "-k")) {
            keyboard = true;
        } else if (!optionsEnded && arg.size() > 1 && arg.front() == '-') {
            // Reading stops at the first bad argument. Short options cannot be joined, so "-kh"
            // ends here, while a lone "-" is too short for this test and counts as a directory.
            return Bad("unknown option \"" + std::string(arg) + "\"");
        } else if (arg.empty()) {
            // An empty name must not reach the Request, where it stands for the current directory.
            return Bad("an empty directory name");
        } else if (directory) {
            return Bad("more than one directory given");
        } else {
            directory = std::string(arg);
        }
    }
    // Help is given whatever else the line holds; a version asked for beside a directory is
    // a line that says two things, so neither is done.
    if (help) return Request{Action::Help, {}, {}};
    if (version && directory)
        return Bad("\"--version\" takes no directory (\"" + *directory + "\")");
    if (version) return Request{Action::Version, {}, {}};
    // "-k -- -old" gives Run with directory "-old" and keyboard set.
    return Request{Action::Run, directory.value_or(std::string()), {}, keyboard};
}

std::string UsageLine() {
    return "Usage: " + std::string(ProgramName) + " [--help | --version | [--keyboard] [DIR]]";
}

std::string VersionText() {
    // The literals are joined at compile time, so PK_VERSION has to be a quoted string.
    return "Pitchkeeper " PK_VERSION;
}

std::optional<int> Settle(const Request& request, std::ostream& out, std::ostream& err) {
    switch (request.action) {
        case Action::Help:
            out << HelpText();
            return 0;
        case Action::Version:
            out << VersionText() << '\n';
            return 0;
        case Action::Usage:
            err << ProgramName << ": " << request.problem << '\n' << UsageLine() << '\n';
            return UsageStatus;
        case Action::Run:
            break;
    }
    if (request.directory.empty()) return std::nullopt;
    return EnterDirectory(request.directory, ProgramName, err);
}

std::optional<std::string> ChangeDirectory(const std::string& directory) {
    // With an error_code the filesystem calls report failure instead of throwing. A path that is
    // missing or cannot be examined gets the same answer as a plain file.
    std::error_code error;
    const std::filesystem::path dir = directory;
    if (!std::filesystem::is_directory(dir, error))
        return "\"" + Escaped(directory) + "\" is not a directory";
    // A directory that exists may still refuse entry, so this needs its own check. The change
    // holds for the whole process: relative file names opened later are looked up in DIR.
    std::filesystem::current_path(dir, error);
    if (error) return "cannot change to \"" + Escaped(directory) + "\": " + error.message();
    return std::nullopt;
}

std::optional<int> EnterDirectory(const std::string& directory, std::string_view program,
                                  std::ostream& err) {
    const std::optional<std::string> problem = ChangeDirectory(directory);
    if (!problem) return std::nullopt;
    err << program << ": " << *problem << '\n';
    return NoDirectoryStatus;
}

}  // namespace cmdline
