// File services in the current directory with DOS error numbers. Every failure stops the
// program with the fatal error report at "OPERATION FILENAME".
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dosfile {

// The DOS code nearest to an errno value (table in the README).
int DosErrorFromErrno(int err, bool writing);

// A name may be used only when it has no "/", NUL or control character: every file lives in
// the current directory.
bool IsSafeName(std::string_view name);

// The directory entry for `name`: the exact spelling when it exists, else the first entry (in
// byte order) that differs from it only in letter case; nullopt when there is none or the
// name is unsafe.
std::optional<std::string> FindFile(std::string_view name);

// The whole content of a file; fails with code 2 when it is missing (or unsafe), 5 when it
// is a directory or device, else the code of the failing operation. `operation` names the
// caller for the report.
std::vector<std::uint8_t> ReadFile(std::string_view name, std::string_view operation);

// Replaces (or creates) the file with `bytes`: written to a temporary file in the same
// directory, flushed to disk and renamed over the old one, keeping its permissions. A file
// with no write bit, one the user may not write, or one in a directory the user may not
// write fails with 5; a read-only file system with 150; a full disk or the file-size limit
// with 101. On failure the old file is intact and no temporary file is left. An unsafe name
// fails with 2. The same as a Save of one file.
void ReplaceFile(std::string_view name, std::span<const std::uint8_t> bytes,
                 std::string_view operation);

// The files of one save, which change together or not at all. Stage writes each file in
// full to a temporary file beside it and flushes it; Commit renames them all over the old
// files and then flushes each directory once. A failure while staging stops the program
// with every old file as it was, and the guard removes the temporary files it still holds
// (also when a stop or any other exception leaves the save uncommitted). A rename that fails
// in Commit, after every check has passed, stops the program with the files before it
// already replaced.
struct Save {
    struct Staged {
        std::string temp;  // empty once renamed
        std::string target;
        std::string directory;
        std::string place;
    };
    std::vector<Staged> staged;

    Save() = default;
    ~Save();
    Save(const Save&) = delete;
    Save& operator=(const Save&) = delete;

    // The failures of ReplaceFile, at "OPERATION NAME".
    void Stage(std::string_view name, std::span<const std::uint8_t> bytes,
               std::string_view operation);
    void Commit();
};

// Stops with the code that replacing `name` would stop with, without writing anything:
// 5 when the file or its directory may not be written (or the file has no write bit), 150
// on a read-only file system, 2 for an unsafe name. A missing file is no failure.
void CheckReplaceable(std::string_view name, std::string_view operation);

// Thrown when another copy of the program holds the lock on the current directory.
struct DirectoryInUse {};

// An advisory lock on the current directory for the life of the value, so that two copies
// of the program never keep the same leagues. The operating system drops it with the
// process; it leaves no file behind. A file system that cannot lock is used unlocked.
class DirectoryLock {
  public:
    DirectoryLock();  // throws DirectoryInUse
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

  private:
    int fd_ = -1;
};

// Names of the regular, readable files of the current directory whose names begin with
// `prefix` in any letter case, sorted by name (byte order).
std::vector<std::string> MatchingFiles(std::string_view prefix);

}  // namespace dosfile
