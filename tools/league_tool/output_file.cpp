/*
 * Keeps an export from landing on a file the league directory needs, and turns failed writes into
 * refusals. CheckTarget judges the path twice: by directory and name through IsKeptName, then by
 * file identity through CheckSameFile, which sees through links. Write makes no such check itself,
 * so CheckTarget has to come first.
 */
#include "output_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>

#include "charset.h"
#include "platform/dos_file.h"
#include "platform/whole_file.h"
#include "refusal.h"

namespace outputfile {
namespace {

// The information file's prefix must stay first: IsLeagueFile picks it out as element 0.
constexpr std::string_view LeaguePrefixes[] = {"LeagInfo.", "LeagTabl.", "Fixtures.", "Scores."};
constexpr std::string_view KeptNames[] = {"Settings.REC", "LPT1"};

// Folds a to z only, whatever the locale; other bytes must match exactly.
char Folded(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool StartsIgnoringCase(std::string_view name, std::string_view prefix) {
    return name.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), name.begin(),
                      [](char a, char b) { return Folded(a) == Folded(b); });
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && StartsIgnoringCase(a, b);
}

// A league's file: its information file, which alone makes a league appear in the League
// menu, whenever the name could be one; the others when the file or its league is there
// ("fixtures.csv" is a fine name for an export while there is no league "CSV").
bool IsLeagueFile(std::string_view name) {
    for (const std::string_view prefix : LeaguePrefixes) {
        // A league code has 1 to 3 characters, so "Scores.ENG" may be a league's file, while
        // "Scores." and "Scores.json" are not.
        if (name.size() <= prefix.size() || name.size() > prefix.size() + 3 ||
            !StartsIgnoringCase(name, prefix))
            continue;
        const std::string code(name.substr(prefix.size()));
        if (prefix == LeaguePrefixes[0] || dosfile::FindFile(name) ||
            dosfile::FindFile(std::string(LeaguePrefixes[0]) + code))
            return true;
    }
    return false;
}

// ".NAME.XXXXXX" or ".NAME.XXXXXX.old": a save's temporary file or backup of any name.
bool HasSaveSuffix(std::string_view name) {
    // For "Scores.ENG.a1B2c3.old" the ".old" goes first, then the six characters after the last
    // dot are tested. The caller has already taken off the leading dot, so a dot at 0 means there
    // is no name before the suffix. Any six letters or digits will do: ".notes.backup" counts as
    // kept too.
    if (name.ends_with(".old")) name.remove_suffix(4);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || name.size() - dot - 1 != 6) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(dot) + 1, name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

bool IsKeptDotFile(std::string_view name) {
    if (name.size() < 2 || name.front() != '.') return false;
    const std::string_view rest = name.substr(1);
    // IsKeptName calls back here for a name with a second leading dot; each round is one character
    // shorter, so this ends.
    return HasSaveSuffix(rest) || IsKeptName(rest) || StartsIgnoringCase(rest, "Pitchkeeper");
}

std::optional<std::filesystem::path> Canonical(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path real = std::filesystem::canonical(path, error);
    if (error) return std::nullopt;
    return real;
}

[[noreturn]] void RefuseKept(const std::string& path, const std::string& kept) {
    leaguetool::Refuse(leaguetool::CannotCreate, "will not write the output to \"" +
                                                     charset::Shown(path) + "\": it is " + kept +
                                                     "; name another file with -o");
}

// The same file as one the directory keeps, by a hard or symbolic link from anywhere.
void CheckSameFile(const std::string& path, const std::string& shown) {
    struct stat target {};
    // A target that is not there yet cannot be another name for an existing file.
    if (stat(path.c_str(), &target) != 0) return;
    for (const std::string& entry : dosfile::MatchingFiles("")) {
        if (!IsKeptName(entry)) continue;
        struct stat kept {};
        // Inode numbers are unique only within one file system, so the device must match as well.
        if (stat(entry.c_str(), &kept) == 0 && kept.st_dev == target.st_dev &&
            kept.st_ino == target.st_ino)
            RefuseKept(shown, charset::Shown(entry) + " of the league directory by another name");
    }
}

}  // namespace

bool IsKeptName(std::string_view name) {
    if (IsLeagueFile(name) || IsKeptDotFile(name)) return true;
    if (SameIgnoringCase(name, dosfile::JournalName)) return true;
    return std::any_of(std::begin(KeptNames), std::end(KeptNames),
                       [&](std::string_view k) { return SameIgnoringCase(name, k); });
}

void CheckTarget(const std::string& path, const std::string& shown) {
    const std::optional<std::filesystem::path> here = Canonical(".");
    // A link is judged by the file it names, a missing file by the directory it would be in.
    const std::filesystem::path given(path);
    std::filesystem::path resolved = Canonical(given).value_or(given);
    if (const auto parent = Canonical(resolved.parent_path())) {
        resolved = *parent / resolved.filename();
    }
    // Both forms are needed. The path as given catches a link called Settings.REC in the league
    // directory that points elsewhere; the resolved one catches a link elsewhere that points to a
    // kept file here.
    for (const std::filesystem::path& candidate : {given, resolved}) {
        const std::optional<std::filesystem::path> parent = Canonical(candidate.parent_path());
        if (here && parent && *parent == *here && IsKeptName(candidate.filename().string()))
            RefuseKept(shown,
                       "a file the league directory keeps (a league's file, Settings.REC, LPT1, "
                       "a journal or a save's dot-file)");
    }
    CheckSameFile(path, shown);
}

void Write(const std::string& path, std::string_view bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    // The result is an errno value, 0 for success, which strerror puts into words.
    const int err = wholefile::WriteWholeFile(path, std::span(data, bytes.size()));
    if (err != 0)
        leaguetool::Refuse(leaguetool::IoStatus,
                           "cannot write \"" + charset::Shown(path) + "\": " + std::strerror(err) +
                               "; any earlier file of that name is as it was");
}

void WriteStandard(std::ostream& out, std::string_view bytes) {
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    CheckFlushed(out);
}

void CheckFlushed(std::ostream& out) {
    // Buffered bytes may fail only when they are flushed, as on a full disk, so the stream is
    // tested again afterwards.
    if (out.good()) out.flush();
    if (!out.good()) leaguetool::Refuse(leaguetool::IoStatus, "cannot write to standard output");
}

}  // namespace outputfile
