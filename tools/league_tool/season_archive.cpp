/*
 * Collects a season's files as named byte blocks and puts them on disk as folders. FolderOfLeague
 * only reads: it takes the league files from the current directory and the exports from the league
 * in memory. Write makes the disk changes, in an order that matters: check every target, fill and
 * flush hidden folders, rename them, flush the parent directory. Paths are relative, so the
 * current directory has to be the league's for both.
 */
#include "season_archive.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "league/fixture_files.h"
#include "league/league_info.h"
#include "league/league_table_file.h"
#include "league/settings.h"
#include "league_export.h"
#include "output_directory.h"
#include "platform/dos_file.h"
#include "platform/runtime_error.h"
#include "platform/whole_file.h"
#include "refusal.h"
#include "team_names.h"

namespace seasonarchive {
namespace {

constexpr const char* ArchiveDirectory = "archive";
constexpr const char* LeftoverPrefix = ".new-";  // a folder being filled, "archive/.new-XXXXXX"

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Turns an errno value into the DOS error code that FatalError carries. It throws, so a Cleanup in
// a calling frame removes its folders as the stack unwinds.
[[noreturn]] void Fail(const std::string& operation, const std::string& name, int err) {
    throw rt::FatalError{dosfile::DosErrorFromErrno(err, true), {operation, name}};
}

// A file's name lives in its directory, so flushing the file's contents alone does not make a new
// or renamed entry last through a power cut.
void SyncPath(const std::string& directory) {
    if (const int err = wholefile::SyncDirectory(directory)) Fail("WriteArchive", directory, err);
}

void WriteFlushed(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    if (const int err = wholefile::WriteNewFile(path, bytes)) Fail("WriteArchive", path, err);
}

// Removes the folders it holds unless released: a failure halfway leaves nothing behind.
struct Cleanup {
    std::vector<std::string> paths;
    ~Cleanup() {
        for (const std::string& p : paths) {
            // The error_code overload reports a failed removal instead of throwing it. An
            // exception leaving this destructor would end the program and hide the failure that
            // led here.
            std::error_code ignored;
            std::filesystem::remove_all(p, ignored);
        }
    }
};

// True when the folder at f.path holds f's files, byte for byte, and nothing else.
bool Holds(const Folder& f) {
    std::error_code error;
    // symlink_status does not follow links, so a link to a matching folder does not count as the
    // folder itself.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(f.path, error)))
        return false;
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(f.path, error)) {
        (void)entry;
        ++entries;
    }
    // Each expected name is looked up below, so an equal count also rules out strangers: 10
    // expected files beside one extra give 11 entries and fail here.
    if (error || entries != f.files.size()) return false;
    for (const File& file : f.files) {
        const std::string path = f.path + "/" + file.name;
        if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error)))
            return false;
        std::ifstream in(path, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        // istreambuf_iterator reads the buffer and leaves the stream's state alone, so this
        // catches a file that did not open. Without it such a file would pass for an empty one.
        if (!in.good() && !in.eof()) return false;
        if (bytes != file.bytes) return false;
    }
    return true;
}

void AddIfThere(Folder& folder, const std::string& name, const std::string& operation) {
    if (const auto entry = dosfile::FindFile(name))
        folder.files.push_back({name, dosfile::ReadFile(*entry, operation)});
}

}  // namespace

std::string FolderName(const league::LeagueCode& code, int seasonStartYear) {
    return std::string(ArchiveDirectory) + "/" + code + "-" + std::to_string(seasonStartYear);
}

Folder FolderOfLeague(bool divisionLines) {
    const league::LeagueParameters& p = league::Current().params;
    const league::LeagueCode& code = p.leagueCode;
    Folder folder{FolderName(code, p.seasonStartYear), {}};
    for (const std::string& name :
         {leagueinfo::InfoFileName(code), tablefile::TableFileName(code),
          fixturefiles::FixturesFileName(code), fixturefiles::ScoresFileName(code)}) {
        // These four files are required. A name that is not found still goes to ReadFile, where
        // AddIfThere would skip it without a word.
        const auto entry = dosfile::FindFile(name);
        folder.files.push_back({name, dosfile::ReadFile(entry.value_or(name), "ArchiveLeague")});
    }
    AddIfThere(folder, teamnames::FileName(code), "ArchiveLeague");
    AddIfThere(folder, "LeagHelp.TXT", "ArchiveLeague");
    // The exports come from memory and the files above from disk, so the two must agree when this
    // is called.
    folder.files.push_back({"table.csv", Bytes(leagueexport::TableCsv())});
    folder.files.push_back({"table.txt", Bytes(leagueexport::TableText(divisionLines))});
    folder.files.push_back({"table.html", Bytes(leagueexport::TableHtml())});
    folder.files.push_back({"fixtures.csv", Bytes(leagueexport::FixturesCsv())});
    // The record names the league in memory, with the display choices settings hold now.
    const settings::SettingsRecord record = settings::PackSettings();
    folder.files.push_back({settings::FileName, {record.begin(), record.end()}});
    return folder;
}

void Write(const std::vector<Folder>& folders) {
    std::vector<bool> there(folders.size(), false);
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const Folder& f = folders[i];
        // With symlink_status a dangling link counts as existing too. All targets are checked
        // before the first change on disk, so a refusal over the second folder does not leave the
        // first one archived.
        if (!std::filesystem::exists(std::filesystem::symlink_status(f.path))) continue;
        // A run killed after its archive went into place, before the league moved on, left
        // this very folder: it is taken over. Anything else is a season archived before.
        if (!Holds(f))
            leaguetool::Refuse(leaguetool::CannotCreate,
                               f.path +
                                   " exists already: the season is archived there; move "
                                   "it away to archive it again");
        there[i] = true;
    }
    std::error_code error;
    // An archive directory that exists already is no error here: create_directory then just
    // returns false.
    std::filesystem::create_directory(ArchiveDirectory, error);
    if (error) Fail("WriteArchive", ArchiveDirectory, error.value());
    // This has to come before the new hidden folders are made, as they carry the same prefix and
    // would be removed with the old ones.
    outputdirectory::RemoveLeftovers(ArchiveDirectory, LeftoverPrefix);
    Cleanup cleanup;
    std::vector<std::string> temps(folders.size());
    for (std::size_t i = 0; i < folders.size(); ++i) {
        // A folder taken over gets no temporary and never enters cleanup, so a later failure
        // leaves it where it is.
        if (there[i]) continue;
        // The hidden folder is made inside archive/ so that the rename stays within one directory.
        // MakeTemporaryDirectory puts the chosen name back into pattern, which serves as the path
        // from then on.
        std::string pattern = std::string(ArchiveDirectory) + "/" + LeftoverPrefix + "XXXXXX";
        if (const int err = wholefile::MakeTemporaryDirectory(pattern))
            Fail("WriteArchive", folders[i].path, err);
        // Registered before the first file is written, so a failed write removes the half-filled
        // folder.
        cleanup.paths.push_back(pattern);
        temps[i] = pattern;
        for (const File& file : folders[i].files)
            WriteFlushed(pattern + "/" + file.name, file.bytes);
        // The folder's entries are flushed before the rename; otherwise a crash could leave the
        // final name on a folder that lacks files.
        SyncPath(pattern);
    }
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (there[i]) continue;
        if (const int err = wholefile::Rename(temps[i], folders[i].path))
            Fail("WriteArchive", folders[i].path, err);
        // Until all are in place, a failure takes it back.
        std::replace(cleanup.paths.begin(), cleanup.paths.end(), temps[i], folders[i].path);
    }
    // The renames changed archive/ itself, so it is flushed last. Cleanup still holds the final
    // paths here, and a failed flush takes the new folders back.
    SyncPath(ArchiveDirectory);
    // Releases the folders: with no paths left, the destructor removes nothing.
    cleanup.paths.clear();
}

}  // namespace seasonarchive
