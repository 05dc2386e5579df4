/*
 * Reads the tool's input from a file or standard input, and finds the help file to copy. A path of
 * "-" stands for standard input throughout. Callers pass both the path to open and the name to
 * show in messages, and a file that cannot be read ends in a refusal, not an empty text. A missing
 * help file is no error: the caller gets nothing back.
 */
#include "input_files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "charset.h"
#include "refusal.h"
#include "results_import.h"

namespace inputfiles {
namespace {

using leaguetool::Refuse;

// Reads to the end of the stream, byte for byte; an empty stream gives an empty string.
std::string Slurp(std::istream& stream) {
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

}  // namespace

std::string Read(const std::string& path, const std::string& shown, std::istream& in) {
    if (path == "-") return Slurp(in);
    std::error_code error;
    // Tested first because some systems let a directory be opened as a file and fail only on
    // reading. With an error code the test does not throw, and a path that does not exist goes on
    // to the message below.
    if (std::filesystem::is_directory(path, error))
        Refuse(leaguetool::NoInputStatus, "\"" + charset::Shown(shown) + "\" is a directory");
    std::ifstream file(path, std::ios::binary);
    if (!file)
        Refuse(leaguetool::NoInputStatus,
               "cannot read \"" + charset::Shown(shown) + "\": " + std::strerror(errno));
    std::string text = Slurp(file);
    // Tells a read that broke off from a normal end of file, so that half a file is not taken for
    // the whole.
    if (file.bad())
        Refuse(leaguetool::NoInputStatus, "cannot read \"" + charset::Shown(shown) + "\"");
    return text;
}

std::string ReadUtf8(const std::string& path, const std::string& shown, std::istream& in) {
    std::string text = Read(path, shown, in);
    // Looked at before any parsing, so that the user is told how to save the file and does not get
    // a fault for every line.
    if (resultsimport::IsUtf16(text))
        leaguetool::Refuse(leaguetool::DataStatus,
                           Shown(path, shown) + " is UTF-16: save it as UTF-8");
    return text;
}

std::string Shown(const std::string& path, const std::string& given) {
    return path == "-" ? "standard input" : charset::Shown(given);
}

std::optional<std::vector<std::uint8_t>> HelpFileToCopy(const std::string& programPath) {
    std::vector<std::filesystem::path> candidates;
    if (!programPath.empty()) {
        const std::filesystem::path bin = std::filesystem::path(programPath).parent_path();
        // Relative to the program's own directory, so an installed copy is found wherever the tree
        // was put. It is tried before the source directory.
        candidates.push_back(bin / ".." / PK_INSTALL_DATADIR / HelpFileName);
    }
    candidates.push_back(std::filesystem::path(PK_SOURCE_DATADIR) / HelpFileName);
    for (const auto& candidate : candidates) {
        std::ifstream file(candidate, std::ios::binary);
        if (!file) continue;
        const std::string text = Slurp(file);
        // An empty file counts as not found, and the next place is tried.
        if (!text.empty()) return std::vector<std::uint8_t>(text.begin(), text.end());
    }
    return std::nullopt;
}

}  // namespace inputfiles
