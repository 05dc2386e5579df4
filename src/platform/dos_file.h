// File services in the current directory with DOS error numbers. Every failure stops the
// program with the fatal error report at "OPERATION FILENAME".
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime_error.h"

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
// full to a temporary dot-file beside it and flushes it; Commit puts them all in place. A
// save of several files first gives each old file a second name (a backup dot-file) and
// writes the journal, which lists the files, to disk; then it renames every temporary file
// over its old file, flushes each directory, and removes the journal, which is the moment
// the new files count. Any failure before that moment puts every old file back, leaves no
// dot-file and stops the program with the code of the failing operation; a crash or power
// cut in that time leaves the journal, and RecoverSave at the next start puts the old files
// back. The guard removes the temporary files it still holds when a stop or any other
// exception leaves the save uncommitted.
struct Save {
    struct Staged {
        std::string temp;
        std::string target;
        std::string directory;
        rt::Place place;
        std::string backup;  // the old file's second name during the commit; empty when none
        bool existed = false;
        bool renamed = false;
    };
    std::vector<Staged> staged;

    Save() = default;
    ~Save();
    Save(const Save&) = delete;
    Save& operator=(const Save&) = delete;

    // The failures of ReplaceFile, at "OPERATION NAME".
    void Stage(std::string_view name, std::span<const std::uint8_t> bytes,
               std::string_view operation);
    // Failures of the journal are reported at "Save " + JournalName, the others at the
    // place of the file concerned.
    void Commit();
};

// The journal of a save of several files while it is being committed, in the current
// directory. The leading dot keeps it out of every league's pattern.
inline constexpr std::string_view JournalName = ".Pitchkeeper.save";

// Makes good a save that a crash or power cut broke off: when the journal is there, every
// file it lists gets its old version back; then the dot-files that saves leave behind
// (".NAME.XXXXXX" and ".NAME.XXXXXX.old" beside a file NAME of the current directory, and
// the journal's own) are removed. Run with the directory lock held, before anything is read.
// Failures stop the program at "RecoverSave NAME".
void RecoverSave();

// True when RecoverSave has something to do: a journal, or a dot-file a save leaves behind.
// A reader without the lock asks first and takes the lock only when it must recover.
bool SaveLeftBehind();

// Stops with the code that replacing `name` would stop with, without writing anything:
// 5 when the file or its directory may not be written (or the file has no write bit), 150
// on a read-only file system, 2 for an unsafe name. A missing file is no failure.
void CheckReplaceable(std::string_view name, std::string_view operation);

// What tells one version of a file of the current directory from the next: every save puts
// a new file in place, so a file's identity changes with each save that writes it. A reader
// without the lock compares the directory's identities before and after reading.
struct FileIdentity {
    std::string name;
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t changedSeconds = 0, changedNanoseconds = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
// Every entry of the current directory but the change journals (which the running program
// appends to without saving), sorted by name.
std::vector<FileIdentity> DirectoryIdentities();

// Thrown when another copy of the program holds the lock on the current directory.
struct DirectoryInUse {};

// Who holds the lock on the current directory: nobody, Pitchkeeper, or a command of
// pitchkeeper-league, which marks its hold (MarkHeldByTool) so that the others can say so.
enum class LockHolder { Nobody, Program, Tool };
LockHolder HolderOfLock();
// The mark of a league tool's hold for the life of the descriptor it gives (-1 when the file
// system cannot mark it: the lock holds all the same).
int MarkHeldByTool();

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

// The change journal's file operations. They never stop the program: each returns 0, or the
// DOS code of the failing operation (DosErrorFromErrno, writing).
//
// Appends `bytes` to the file `name` of the current directory and flushes them to disk
// (fdatasync) before it returns; a file it creates gets its directory flushed as well, so
// that the file itself outlives a power cut. The file stays open between appends and is kept
// preallocated with zeros after its records (whose reader must stop at them); the next
// append after RemoveFlushed, RenameFlushed or a change of the file opens it afresh.
// How far ahead of its records a journal is kept in zeros, at most.
inline constexpr std::size_t JournalPreallocation = 16 * 1024;
int AppendFlushed(std::string_view name, std::span<const std::uint8_t> bytes);
// The same in two steps, so that a frame can go out between the write and the flush: Append
// writes `bytes` (into the page cache only), FlushAppended flushes what was appended since
// the last flush (and the directory of a file Append created). Nothing to flush is no
// failure.
int Append(std::string_view name, std::span<const std::uint8_t> bytes);
int FlushAppended();
// Removes the file and flushes the directory; a missing file is no failure.
int RemoveFlushed(std::string_view name);
// Renames `from` to `to`, replacing `to`, and flushes the directory.
int RenameFlushed(std::string_view from, std::string_view to);
// A journal whose changes are saved, made harmless: removed; where that is refused (an
// append-only file, a directory that refuses unlinking), emptied and flushed; failing that,
// renamed to `aside`. 0 when one of them worked, else the DOS code of the removal.
int RetireFlushed(std::string_view name, std::string_view aside);

// The whole of the journal `name` for its put-back, read as ReadFile reads (failures stop at
// "OPERATION NAME"), except that a symbolic link is never followed and a file longer than
// `most` bytes is not read.
struct JournalBytes {
    enum class Fault { None, Link, TooLong } fault = Fault::None;
    std::vector<std::uint8_t> bytes;
};
JournalBytes ReadJournalFile(std::string_view name, std::size_t most, std::string_view operation);

// Names of the regular, readable files of the current directory whose names begin with
// `prefix` in any letter case, sorted by name (byte order).
std::vector<std::string> MatchingFiles(std::string_view prefix);

// For tests only: a seam in every file operation of a read or a save (open, read, write,
// flush to disk, rename, link, remove, close). While `active`, each operation is numbered
// from 1 and logged with the file it is for (the file being saved, not its temporary name;
// a directory for a directory's flush), and operation number `failAt` fails with errno
// `failErrno` as though the system had refused it; or the process is killed (SIGKILL) just
// before operation number `killAt`. Off, it costs one test per operation.
//
// The change journal's operations are neither numbered nor logged, so that the operations of
// a save keep their numbers; while `active`, their flushes to disk are counted in `flushes`
// by the path flushed ("." for the current directory).
namespace testseam {

enum class Operation : std::uint8_t { Open, Read, Write, Flush, Rename, Link, Remove, Close };

struct Entry {
    Operation operation;
    std::string file;
    friend bool operator==(const Entry&, const Entry&) = default;
};

struct Seam {
    bool active = false;
    long failAt = 0;  // 0: nothing fails
    int failErrno = 0;
    long killAt = 0;  // 0: never
    long count = 0;
    std::vector<Entry> log;
    // While non-zero, every AppendFlushed fails with this errno; or, when `appendFailures` is
    // above 0, only that many more do (a disk full for a while).
    int appendErrno = 0;
    int appendFailures = 0;
    std::map<std::string, int> flushes{};
    // The process stops itself (SIGSTOP) just before operation number `stopAt`, so that a
    // test can change the directory at that very step and let it go on (SIGCONT).
    long stopAt = 0;
    // The next `retireRefusals` steps of RetireFlushed (the removal, the emptying, the
    // renaming aside) fail with EPERM, as an append-only journal makes them.
    int retireRefusals = 0;
};

extern Seam seam;

}  // namespace testseam

}  // namespace dosfile
