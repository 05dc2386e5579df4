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

namespace dosfile {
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
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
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
bool Sync(int fd) {
    return fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
}

void SyncDirectory(const std::string& directory, const std::string& place) {
    const int dirFd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) FailErrno(errno, true, place);
    // Some file systems cannot sync a directory; the rename has happened all the same.
    if (!Sync(dirFd)) {
        CloseKeepingErrno(dirFd);
        FailErrno(errno, true, place);
    }
    close(dirFd);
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

    // Non-blocking so that a FIFO or device of that name cannot hang the program.
    const int fd = open(found->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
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
            const ssize_t n = read(fd, chunk.data(), chunk.size());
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
    if (close(fd) != 0) FailErrno(errno, false, place);
    return bytes;
}

void ReplaceFile(std::string_view name, std::span<const std::uint8_t> bytes,
                 std::string_view operation) {
    Save save;
    save.Stage(name, bytes, operation);
    save.Commit();
}

Save::~Save() {
    for (const Staged& file : staged) {
        if (!file.temp.empty()) unlink(file.temp.c_str());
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
    const int fd = mkstemp(temp.data());
    if (fd < 0) FailErrno(errno, true, place);
    // Owned by the save from here on: any stop below leaves it to the destructor.
    staged.push_back({temp, file.path, file.directory, place});
    // Best effort: only root may give the file back to another owner.
    [[maybe_unused]] const int ownerKept =
        target.exists ? fchown(fd, target.old.st_uid, target.old.st_gid) : 0;
    if (fchmod(fd, mode) != 0) {
        CloseKeepingErrno(fd);
        FailErrno(errno, true, place);
    }
    int writeError = 0;
    {
        const FileSizeSignalHeld guard;
        if (!WriteAll(fd, bytes) || !Sync(fd)) writeError = errno;
    }
    if (writeError != 0) {
        close(fd);
        FailErrno(writeError, true, place);
    }
    if (close(fd) != 0) FailErrno(errno, true, place);
}

void Save::Commit() {
    for (Staged& file : staged) {
        if (rename(file.temp.c_str(), file.target.c_str()) != 0) FailErrno(errno, true, file.place);
        file.temp.clear();
    }
    // One flush per directory makes every rename in it last.
    std::vector<std::string> synced;
    for (const Staged& file : staged) {
        if (std::find(synced.begin(), synced.end(), file.directory) != synced.end()) continue;
        SyncDirectory(file.directory, file.place);
        synced.push_back(file.directory);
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
