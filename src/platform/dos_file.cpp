#include "platform/dos_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <new>

#include "platform/runtime_error.h"
#include "platform/save_record.h"

namespace dosfile {

namespace testseam {
Seam seam;
}

namespace {

struct ErrnoMapping {
    int err;
    int readCode;
    int writeCode;
};

constexpr std::array<ErrnoMapping, 26> ErrnoTable{{
    {ENOENT, 2, 2},     {ENOTDIR, 3, 3},       {ENAMETOOLONG, 3, 3}, {ELOOP, 3, 3},
    {EMFILE, 4, 4},     {ENFILE, 4, 4},        {EACCES, 5, 5},       {EPERM, 5, 5},
    {EISDIR, 5, 5},     {EEXIST, 5, 5},        {ETXTBSY, 5, 5},      {EBUSY, 5, 5},
    {EAGAIN, 5, 5},     {EBADF, 6, 6},         {ENOMEM, 8, 8},       {EINVAL, 12, 12},
    {EXDEV, 17, 17},    {EIO, 100, 101},       {ENOSPC, 100, 101},   {EFBIG, 100, 101},
    {EDQUOT, 100, 101}, {EOVERFLOW, 100, 101}, {EROFS, 150, 150},    {ENXIO, 152, 152},
    {ENODEV, 152, 152}, {ESPIPE, 156, 156},
}};

std::string Place(std::string_view operation, std::string_view name) {
    std::string place(operation);
    place += ' ';
    place += name;
    return place;
}

[[noreturn]] void FailErrno(int err, bool writing, const std::string& place) {
    rt::Fail(DosErrorFromErrno(err, writing), place);
}

char FoldCase(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Letter case is folded for a..z only, as DOS does without a country table.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return FoldCase(x) == FoldCase(y);
           });
}

bool StartsIgnoringCase(std::string_view name, std::string_view prefix) {
    return name.size() >= prefix.size() && SameIgnoringCase(name.substr(0, prefix.size()), prefix);
}

std::vector<std::string> DirectoryEntries() {
    std::vector<std::string> names;
    DIR* dir = opendir(".");
    if (dir == nullptr) return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view n = entry->d_name;
        if (n != "." && n != "..") names.emplace_back(n);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

bool EntryExists(const std::string& name) {
    struct stat st {};
    return lstat(name.c_str(), &st) == 0;
}

mode_t CurrentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

void CloseKeepingErrno(int fd) {
    const int saved = errno;
    close(fd);
    errno = saved;
}

using testseam::Operation;

// Numbers and logs one operation while the test seam is on; true, with errno set, when the
// seam fails it.
bool Injected(Operation operation, const std::string& file) {
    testseam::Seam& seam = testseam::seam;
    if (!seam.active) return false;
    if (++seam.count == seam.killAt) kill(getpid(), SIGKILL);
    seam.log.push_back({operation, file});
    if (seam.count != seam.failAt) return false;
    errno = seam.failErrno;
    return true;
}

// The system calls of reads and saves, each through the seam; `file` names the file for the
// log.
int OpenAs(const std::string& path, int flags, mode_t mode, const std::string& file) {
    if (Injected(Operation::Open, file)) return -1;
    return open(path.c_str(), flags, mode);
}

int MakeTemporary(std::string& path, const std::string& file) {
    if (Injected(Operation::Open, file)) return -1;
    return mkstemp(path.data());
}

ssize_t ReadAs(int fd, std::span<std::uint8_t> into, const std::string& file) {
    if (Injected(Operation::Read, file)) return -1;
    return read(fd, into.data(), into.size());
}

ssize_t WriteAs(int fd, std::span<const std::uint8_t> bytes, const std::string& file) {
    if (Injected(Operation::Write, file)) return -1;
    return write(fd, bytes.data(), bytes.size());
}

// A refused close still gives the descriptor back.
int CloseAs(int fd, const std::string& file) {
    if (Injected(Operation::Close, file)) {
        CloseKeepingErrno(fd);
        return -1;
    }
    return close(fd);
}

int RenameAs(const std::string& from, const std::string& to, const std::string& file) {
    if (Injected(Operation::Rename, file)) return -1;
    return rename(from.c_str(), to.c_str());
}

int LinkAs(const std::string& from, const std::string& to, const std::string& file) {
    if (Injected(Operation::Link, file)) return -1;
    return link(from.c_str(), to.c_str());
}

int RemoveAs(const std::string& path, const std::string& file) {
    if (Injected(Operation::Remove, file)) return -1;
    return unlink(path.c_str());
}

// Holds back SIGXFSZ while a file is written, so that going past the file-size limit fails
// the write (EFBIG, reported as 101) instead of killing the program; a signal raised
// meanwhile is taken off again.
struct FileSizeSignalHeld {
    sigset_t held{};
    sigset_t previous{};
    FileSizeSignalHeld() {
        sigemptyset(&held);
        sigaddset(&held, SIGXFSZ);
        pthread_sigmask(SIG_BLOCK, &held, &previous);
    }
    ~FileSizeSignalHeld() {
        sigset_t pending{};
        if (sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ) == 1) {
            const timespec now{0, 0};
            sigtimedwait(&held, nullptr, &now);
        }
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }
    FileSizeSignalHeld(const FileSizeSignalHeld&) = delete;
    FileSizeSignalHeld& operator=(const FileSizeSignalHeld&) = delete;
};

// Writes all of `bytes`; false with errno set on failure. A write that makes no progress
// counts as a full disk.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes, const std::string& file) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = WriteAs(fd, bytes.subspan(done), file);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// fsync, where the file system can do it: some (FUSE, virtual ones) refuse with EINVAL or
// ENOTSUP, which is no failure of the write itself.
bool Sync(int fd, const std::string& file) {
    if (Injected(Operation::Flush, file)) return false;
    return fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
}

void SyncDirectory(const std::string& directory, const std::string& place) {
    const int dirFd = OpenAs(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0, directory);
    if (dirFd < 0) FailErrno(errno, true, place);
    // Some file systems cannot sync a directory; the rename has happened all the same.
    if (!Sync(dirFd, directory)) {
        CloseKeepingErrno(dirFd);
        FailErrno(errno, true, place);
    }
    if (CloseAs(dirFd, directory) != 0) FailErrno(errno, true, place);
}

// Writes `bytes` to the new file open at `fd`, flushes it to disk and closes it; on failure
// the descriptor is closed and the program stops at `place`.
void FillFile(int fd, std::span<const std::uint8_t> bytes, const std::string& file,
              const std::string& place) {
    int writeError = 0;
    {
        const FileSizeSignalHeld guard;
        if (!WriteAll(fd, bytes, file) || !Sync(fd, file)) writeError = errno;
    }
    if (writeError != 0) {
        close(fd);
        FailErrno(writeError, true, place);
    }
    if (CloseAs(fd, file) != 0) FailErrno(errno, true, place);
}

// The whole content of the regular file at `path`.
std::vector<std::uint8_t> ReadPath(const std::string& path, const std::string& place) {
    // Non-blocking so that a FIFO or device of that name cannot hang the program.
    const int fd = OpenAs(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0, path);
    if (fd < 0) FailErrno(errno, false, place);
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        CloseKeepingErrno(fd);
        FailErrno(errno, false, place);
    }
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        rt::Fail(rt::AccessDenied, place);
    }

    std::vector<std::uint8_t> bytes;
    try {
        std::array<std::uint8_t, 16384> chunk{};
        for (;;) {
            const ssize_t n = ReadAs(fd, chunk, path);
            if (n < 0) {
                if (errno == EINTR) continue;
                CloseKeepingErrno(fd);
                FailErrno(errno, false, place);
            }
            if (n == 0) break;
            bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + n);
        }
    } catch (const std::bad_alloc&) {
        close(fd);
        rt::Fail(rt::HeapOverflow, place);
    }
    if (CloseAs(fd, path) != 0) FailErrno(errno, false, place);
    return bytes;
}

// The file that a write replaces. A symbolic link (a league kept in a synced folder, say)
// is followed, so that the file it names is replaced and the link stays; a link that names
// nothing is replaced itself.
struct ReplacedFile {
    std::string path;
    std::string directory;
    std::string baseName;
};

ReplacedFile FileBehind(const std::string& entry) {
    ReplacedFile file{entry, ".", entry};
    struct stat st {};
    if (lstat(entry.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return file;
    char* real = realpath(entry.c_str(), nullptr);
    if (real == nullptr) return file;
    file.path = real;
    std::free(real);
    const std::size_t slash = file.path.rfind('/');
    file.directory = slash == 0 ? "/" : file.path.substr(0, slash);
    file.baseName = file.path.substr(slash + 1);
    return file;
}

// The file that replacing `name` writes, after the tests a replacement makes before it
// writes anything. The directory comes first, so that a read-only file system reports 150
// whatever the file's own permissions.
struct Target {
    ReplacedFile file;
    bool exists = false;
    struct stat old {};
};

Target CheckedTarget(std::string_view name, const std::string& place) {
    if (!IsSafeName(name)) rt::Fail(rt::FileNotFound, place);
    // A file spelt in another letter case is the same file to the user: replace it in place.
    Target target{FileBehind(FindFile(name).value_or(std::string(name)))};
    if (access(target.file.directory.c_str(), W_OK | X_OK) != 0) FailErrno(errno, true, place);
    target.exists = stat(target.file.path.c_str(), &target.old) == 0;
    if (!target.exists) return target;
    // No write bit at all is the read-only attribute, which stops root as well.
    if (!S_ISREG(target.old.st_mode) || (target.old.st_mode & 0222) == 0) {
        rt::Fail(rt::AccessDenied, place);
    }
    if (access(target.file.path.c_str(), W_OK) != 0) FailErrno(errno, true, place);
    return target;
}

}  // namespace

int DosErrorFromErrno(int err, bool writing) {
    for (const ErrnoMapping& m : ErrnoTable) {
        if (m.err == err) return writing ? m.writeCode : m.readCode;
    }
    // Anything else is a failure of the device itself.
    return writing ? rt::WriteFailed : rt::ReadPastEnd;
}

bool IsSafeName(std::string_view name) {
    if (name.empty()) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return c == '/' || u < 32 || u == 127;
    });
}

std::optional<std::string> FindFile(std::string_view name) {
    if (!IsSafeName(name)) return std::nullopt;
    std::string exact(name);
    if (EntryExists(exact)) return exact;
    for (const std::string& entry : DirectoryEntries()) {
        if (SameIgnoringCase(entry, name)) return entry;
    }
    return std::nullopt;
}

std::vector<std::uint8_t> ReadFile(std::string_view name, std::string_view operation) {
    const std::string place = Place(operation, name);
    const std::optional<std::string> found = FindFile(name);
    if (!found) rt::Fail(rt::FileNotFound, place);
    return ReadPath(*found, place);
}

void ReplaceFile(std::string_view name, std::span<const std::uint8_t> bytes,
                 std::string_view operation) {
    Save save;
    save.Stage(name, bytes, operation);
    save.Commit();
}

namespace {

const std::string Journal(JournalName);

std::string JournalPlace() {
    return Place("Save", JournalName);
}

bool Missing(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

// Link failures that mean the file system has no hard links, not that the disk failed.
bool NoHardLinks(int err) {
    return err == EPERM || err == ENOTSUP || err == EMLINK || err == ENOSYS;
}

// A second name for the old file, so that it can be put back: a hard link, or where the file
// system has none a copy flushed to disk with the old file's permissions.
void KeepOldFile(Save::Staged& file) {
    const std::string backup = file.temp + ".old";
    if (LinkAs(file.target, backup, file.target) == 0) {
        file.backup = backup;
        return;
    }
    if (!NoHardLinks(errno)) FailErrno(errno, true, file.place);
    const std::vector<std::uint8_t> old = ReadPath(file.target, file.place);
    struct stat st {};
    const mode_t mode = stat(file.target.c_str(), &st) == 0 ? st.st_mode & 07777 : 0600;
    const int fd = OpenAs(backup, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode, file.target);
    if (fd < 0) FailErrno(errno, true, file.place);
    file.backup = backup;
    FillFile(fd, old, file.target, file.place);
}

// The journal: for each file its name, its backup (empty when there was no old file) and its
// temporary file, each ended by a NUL, which no path contains.
std::vector<std::uint8_t> JournalBytes(const std::vector<Save::Staged>& files) {
    std::vector<std::uint8_t> bytes;
    for (const Save::Staged& file : files) {
        for (const std::string* part : {&file.target, &file.backup, &file.temp}) {
            bytes.insert(bytes.end(), part->begin(), part->end());
            bytes.push_back(0);
        }
    }
    return bytes;
}

std::vector<Save::Staged> ParseJournal(const std::vector<std::uint8_t>& bytes,
                                       const std::string& place) {
    std::vector<std::string> parts;
    std::string part;
    for (const std::uint8_t b : bytes) {
        if (b == 0) {
            parts.push_back(part);
            part.clear();
        } else {
            part += static_cast<char>(b);
        }
    }
    // Written in full before it got its name, so anything else is not a journal of ours.
    if (!part.empty() || parts.size() % 3 != 0) rt::Fail(rt::ReadPastEnd, place);
    std::vector<Save::Staged> files;
    for (std::size_t i = 0; i < parts.size(); i += 3) {
        Save::Staged file;
        file.target = parts[i];
        file.backup = parts[i + 1];
        file.temp = parts[i + 2];
        file.existed = !file.backup.empty();
        const std::size_t slash = file.target.rfind('/');
        file.directory = slash == std::string::npos ? "."
                         : slash == 0               ? "/"
                                                    : file.target.substr(0, slash);
        file.place = place;
        files.push_back(file);
    }
    if (!saverecord::AreFilesOfASave(files)) rt::Fail(rt::ReadPastEnd, place);
    return files;
}

void WriteJournal(const std::vector<Save::Staged>& files) {
    std::string temp = "./" + Journal + ".XXXXXX";
    const int fd = MakeTemporary(temp, Journal);
    if (fd < 0) FailErrno(errno, true, JournalPlace());
    try {
        FillFile(fd, JournalBytes(files), Journal, JournalPlace());
        if (RenameAs(temp, Journal, Journal) != 0) FailErrno(errno, true, JournalPlace());
    } catch (...) {
        unlink(temp.c_str());
        throw;
    }
}

// Each directory once, the current one (the journal's) first when `withJournal`.
void SyncDirectories(const std::vector<Save::Staged>& files, bool withJournal) {
    std::vector<std::string> synced;
    if (withJournal) {
        SyncDirectory(".", JournalPlace());
        synced.emplace_back(".");
    }
    for (const Save::Staged& file : files) {
        if (std::find(synced.begin(), synced.end(), file.directory) != synced.end()) continue;
        SyncDirectory(file.directory, file.place);
        synced.push_back(file.directory);
    }
}

// Every file of the save back to its old version, from its backup; a file that had none is
// removed again once its new version is in place. What `renamed` says need not be known: a
// backup renamed over the file it is a second name of changes nothing, and is removed.
void PutBackOldFiles(std::vector<Save::Staged>& files) {
    for (Save::Staged& file : files) {
        if (!file.backup.empty() && !Missing(file.backup)) {
            if (RenameAs(file.backup, file.target, file.target) != 0) {
                FailErrno(errno, true, file.place);
            }
            unlink(file.backup.c_str());
        } else if (!file.existed && (file.renamed || Missing(file.temp))) {
            unlink(file.target.c_str());
        }
        unlink(file.temp.c_str());
        file.renamed = false;
    }
}

// After a failure before the commit point: the old files back, flushed, and the journal gone.
// Should this fail as well, the journal stays for RecoverSave at the next start.
void RollBack(std::vector<Save::Staged>& files, bool journalWritten) {
    try {
        PutBackOldFiles(files);
        SyncDirectories(files, false);
        if (journalWritten) {
            if (RemoveAs(Journal, Journal) != 0) FailErrno(errno, true, JournalPlace());
            SyncDirectory(".", JournalPlace());
        }
    } catch (const rt::FatalError&) {
        // The first failure is the one reported.
    }
}

void DropBackups(std::vector<Save::Staged>& files) {
    for (Save::Staged& file : files) {
        if (!file.backup.empty()) unlink(file.backup.c_str());
        file.backup.clear();
    }
}

bool IsTemporarySuffix(std::string_view suffix) {
    return suffix.size() == 6 && std::all_of(suffix.begin(), suffix.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

// ".NAME.XXXXXX" or ".NAME.XXXXXX.old" beside a regular file NAME, or a temporary journal.
bool IsLeftBySave(std::string_view entry) {
    if (entry.size() < 2 || entry[0] != '.') return false;
    if (entry.ends_with(".old")) entry.remove_suffix(4);
    const std::size_t dot = entry.rfind('.');
    if (dot == 0 || dot == std::string_view::npos || !IsTemporarySuffix(entry.substr(dot + 1))) {
        return false;
    }
    const std::string name(entry.substr(1, dot - 1));
    struct stat st {};
    return name == Journal.substr(1) || (stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode));
}

}  // namespace

Save::~Save() {
    // Backups are never removed here: one left over means the old file could not be put
    // back, and the journal keeps it for RecoverSave.
    for (const Staged& file : staged) {
        if (!file.renamed) unlink(file.temp.c_str());
    }
}

void Save::Stage(std::string_view name, std::span<const std::uint8_t> bytes,
                 std::string_view operation) {
    const std::string place = Place(operation, name);
    const Target target = CheckedTarget(name, place);
    const ReplacedFile& file = target.file;
    const mode_t mode = target.exists ? target.old.st_mode & 07777 : 0666 & ~CurrentUmask();

    // The leading dot keeps the temporary file out of every league's pattern.
    std::string temp = file.directory + "/." + file.baseName + ".XXXXXX";
    const int fd = MakeTemporary(temp, file.path);
    if (fd < 0) FailErrno(errno, true, place);
    // Owned by the save from here on: any stop below leaves it to the destructor.
    staged.push_back({temp, file.path, file.directory, place, "", target.exists, false});
    // Best effort: only root may give the file back to another owner.
    [[maybe_unused]] const int ownerKept =
        target.exists ? fchown(fd, target.old.st_uid, target.old.st_gid) : 0;
    if (fchmod(fd, mode) != 0) {
        CloseKeepingErrno(fd);
        FailErrno(errno, true, place);
    }
    FillFile(fd, bytes, file.path, place);
}

void Save::Commit() {
    // One rename replaces one file whole: nothing to put back.
    if (staged.size() == 1) {
        Staged& file = staged.front();
        if (RenameAs(file.temp, file.target, file.target) != 0) FailErrno(errno, true, file.place);
        file.renamed = true;
        SyncDirectory(file.directory, file.place);
        return;
    }
    bool journalWritten = false;
    try {
        for (Staged& file : staged) {
            if (file.existed) KeepOldFile(file);
        }
        WriteJournal(staged);
        journalWritten = true;
        SyncDirectories(staged, true);
        for (Staged& file : staged) {
            if (RenameAs(file.temp, file.target, file.target) != 0) {
                FailErrno(errno, true, file.place);
            }
            file.renamed = true;
        }
        SyncDirectories(staged, false);
        if (RemoveAs(Journal, Journal) != 0) FailErrno(errno, true, JournalPlace());
    } catch (...) {
        RollBack(staged, journalWritten);
        throw;
    }
    // The new files count from here. Should this flush fail, a power cut could still bring
    // the journal back, and RecoverSave would put back the old files from their backups.
    try {
        SyncDirectory(".", JournalPlace());
    } catch (const rt::FatalError&) {
        DropBackups(staged);
        throw;
    }
    DropBackups(staged);
}

void RecoverSave() {
    if (!Missing(Journal)) {
        const std::string place = Place("RecoverSave", JournalName);
        std::vector<Save::Staged> files = ParseJournal(ReadPath(Journal, place), place);
        PutBackOldFiles(files);
        SyncDirectories(files, false);
        if (RemoveAs(Journal, Journal) != 0) FailErrno(errno, true, place);
        SyncDirectory(".", place);
    }
    for (const std::string& entry : DirectoryEntries()) {
        if (IsLeftBySave(entry)) unlink(entry.c_str());
    }
}

void CheckReplaceable(std::string_view name, std::string_view operation) {
    CheckedTarget(name, Place(operation, name));
}

DirectoryLock::DirectoryLock() {
    fd_ = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A directory that cannot be opened for reading, or a file system without locks, is
    // used unlocked: only a lock held by another copy stops the program.
    if (fd_ < 0) return;
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
    const int err = errno;
    close(fd_);
    fd_ = -1;
    if (err == EWOULDBLOCK) throw DirectoryInUse{};
}

DirectoryLock::~DirectoryLock() {
    if (fd_ >= 0) close(fd_);  // closing the only descriptor drops the lock
}

std::vector<std::string> MatchingFiles(std::string_view prefix) {
    std::vector<std::string> names;
    for (const std::string& entry : DirectoryEntries()) {
        if (!IsSafeName(entry) || !StartsIgnoringCase(entry, prefix)) continue;
        struct stat st {};
        if (stat(entry.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (access(entry.c_str(), R_OK) != 0) continue;
        names.push_back(entry);
    }
    return names;
}

}  // namespace dosfile
