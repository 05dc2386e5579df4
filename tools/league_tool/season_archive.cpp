/*
 * Builds the folders of finished seasons in memory and writes them under the archive directory.
 * FolderOfLeague gathers files from the current directory and exports made from the league in
 * memory, so the right league has to be loaded and current when it is called. Write then puts a
 * whole set of folders on disk: it refuses if one exists, fills temporary folders, and renames
 * them once all are complete. Paths are relative, so both steps depend on the working directory.
 */
#include "season_archive.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "league/fixture_files.h"
#include "league/league_info.h"
#include "league/league_table_file.h"
#include "league/settings.h"
#include "league_export.h"
#include "platform/dos_file.h"
#include "platform/runtime_error.h"
#include "platform/whole_file.h"
#include "refusal.h"
#include "team_names.h"

namespace seasonarchive {
namespace {

constexpr const char* ArchiveDirectory = "archive";

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Turns a system error number into the DOS error code that the runtime's fatal error carries,
// together with the operation and the file it failed on.
[[noreturn]] void Fail(const std::string& operation, const std::string& name, int err) {
    throw rt::FatalError{dosfile::DosErrorFromErrno(err, true), operation + " " + name};
}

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
            // The error_code form reports a failure instead of throwing it; an exception leaving
            // this destructor while another unwinds would end the program.
            std::error_code ignored;
            std::filesystem::remove_all(p, ignored);
        }
    }
};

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
        const auto entry = dosfile::FindFile(name);
        // Unlike AddIfThere, a file that is not found is not skipped: its plain name goes to
        // ReadFile instead. The archive stores the expected name, whatever entry the lookup
        // returned.
        folder.files.push_back({name, dosfile::ReadFile(entry.value_or(name), "ArchiveLeague")});
    }
    AddIfThere(folder, teamnames::FileName(code), "ArchiveLeague");
    AddIfThere(folder, "LeagHelp.TXT", "ArchiveLeague");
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
    for (const Folder& f : folders) {
        // Every target is checked before anything is created, so a refusal for the last folder
        // leaves the disk untouched.
        if (std::filesystem::exists(f.path))
            leaguetool::Refuse(leaguetool::CannotCreate,
                               f.path +
                                   " exists already: the season is archived there; move "
                                   "it away to archive it again");
    }
    std::error_code error;
    // A directory that is there already is not an error here, so later seasons join the same one.
    std::filesystem::create_directory(ArchiveDirectory, error);
    if (error) Fail("WriteArchive", ArchiveDirectory, error.value());
    Cleanup cleanup;
    std::vector<std::string> temps;
    for (const Folder& f : folders) {
        std::string pattern = std::string(ArchiveDirectory) + "/.new-XXXXXX";
        // mkdtemp overwrites the X's in place, so from here on `pattern` is the real name. Being
        // inside the archive directory, the folder can be renamed into place without copying.
        if (::mkdtemp(pattern.data()) == nullptr) Fail("WriteArchive", f.path, errno);
        // Registered before the first file is written, so a failed write removes the half-filled
        // folder.
        cleanup.paths.push_back(pattern);
        temps.push_back(pattern);
        for (const File& file : f.files) WriteFlushed(pattern + "/" + file.name, file.bytes);
        SyncPath(pattern);
    }
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (::rename(temps[i].c_str(), folders[i].path.c_str()) != 0)
            Fail("WriteArchive", folders[i].path, errno);
        // Index i means the same folder in `folders`, `temps` and `cleanup.paths`. If the second
        // of three renames fails, the first is removed under its final name and the other two
        // under their temporary ones.
        cleanup.paths[i] = folders[i].path;  // until all are in place, a failure takes it back
    }
    SyncPath(ArchiveDirectory);
    // Released last, after the sync, so a failure there still takes every folder back.
    cleanup.paths.clear();
}

}  // namespace seasonarchive
