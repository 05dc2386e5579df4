/*
 * Carries out the system calls behind reads and saves. Thin wrappers first ask Injected, which can
 * log, kill, stop or fail the operation through one shared seam, and they hand errors back in
 * errno. The larger steps build on them: writing loops until all bytes are out, flushes and
 * closes, while reading collects a regular file into memory. These steps report failure through
 * FailErrno, which does not return, so errno must survive any clean-up before the report.
 */
#include "platform/file_calls.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <new>

#include "platform/dos_file.h"
#include "platform/runtime_error.h"

namespace dosfile {

namespace testseam {
Seam seam;
}

namespace calls {
namespace {

using testseam::Operation;

// Numbers and logs one operation while the test seam is on; true, with errno set, when the
// seam fails it.
bool Injected(Operation operation, const std::string& file) {
    testseam::Seam& seam = testseam::seam;
    if (!seam.active) return false;
    // The seam acts before the real call: from a count of 0, killAt 3 ends the process with two
    // operations done and the third not begun. A process halted by stopAt goes on from here when
    // continued, and may still be told to fail.
    if (++seam.count == seam.killAt) kill(getpid(), SIGKILL);
    if (seam.count == seam.stopAt) kill(getpid(), SIGSTOP);
    seam.log.push_back({operation, file});
    if (seam.count != seam.failAt) return false;
    errno = seam.failErrno;
    return true;
}

}  // namespace

std::string Place(std::string_view operation, std::string_view name) {
    std::string place(operation);
    place += ' ';
    place += name;
    return place;
}

void FailErrno(int err, bool writing, const std::string& place) {
    rt::Fail(DosErrorFromErrno(err, writing), place);
}

void CloseKeepingErrno(int fd) {
    const int saved = errno;
    close(fd);
    errno = saved;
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

bool Missing(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a dangling link counts as present. Only ENOENT proves
    // absence; other errors, such as a directory that may not be searched, give false.
    return lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

int OpenAs(const std::string& path, int flags, mode_t mode, const std::string& file) {
    if (Injected(Operation::Open, file)) return -1;
    return open(path.c_str(), flags, mode);
}

int MakeTemporary(std::string& path, const std::string& file) {
    if (Injected(Operation::Open, file)) return -1;
    // mkstemp needs `path` to end in XXXXXX and overwrites those letters, so afterwards `path`
    // holds the name of the file it made.
    return mkstemp(path.data());
}

bool MakeTemporaryDirectoryAs(std::string& pattern, const std::string& file) {
    if (Injected(Operation::Open, file)) return false;
    return mkdtemp(pattern.data()) != nullptr;
}

ssize_t ReadAs(int fd, std::span<std::uint8_t> into, const std::string& file) {
    if (Injected(Operation::Read, file)) return -1;
    return read(fd, into.data(), into.size());
}

ssize_t WriteAs(int fd, std::span<const std::uint8_t> bytes, const std::string& file) {
    if (Injected(Operation::Write, file)) return -1;
    return write(fd, bytes.data(), bytes.size());
}

int CloseAs(int fd, const std::string& file) {
    if (Injected(Operation::Close, file)) {
        // A failure made by the seam must still release the descriptor, because the callers here
        // do not close it again after CloseAs.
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

FileSizeSignalHeld::FileSizeSignalHeld() {
    sigemptyset(&held);
    sigaddset(&held, SIGXFSZ);
    pthread_sigmask(SIG_BLOCK, &held, &previous);
}

FileSizeSignalHeld::~FileSizeSignalHeld() {
    sigset_t pending{};
    // A pending signal must be taken before the old mask returns, or it would be delivered then
    // and by default end the program. The zero timeout keeps sigtimedwait from blocking.
    if (sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ) == 1) {
        const timespec now{0, 0};
        sigtimedwait(&held, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes, const std::string& file) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take only part: of 10000 bytes with 4096 taken, the next call starts at offset
        // 4096 with 5904 left.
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

bool Sync(int fd, const std::string& file) {
    // A failure made by the seam counts even with EINVAL or ENOTSUP, which are forgiven only when
    // fsync itself reports them.
    if (Injected(Operation::Flush, file)) return false;
    return fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
}

void SyncDirectory(const std::string& directory, const std::string& place) {
    const int dirFd = OpenAs(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0, directory);
    if (dirFd < 0) FailErrno(errno, true, place);
    // Some file systems cannot sync a directory; the rename has happened all the same.
    if (!Sync(dirFd, directory)) {
        CloseKeepingErrno(dirFd);
        // CloseKeepingErrno has kept the error of the flush, so that is what gets reported here.
        FailErrno(errno, true, place);
    }
    if (CloseAs(dirFd, directory) != 0) FailErrno(errno, true, place);
}

void FillFile(int fd, std::span<const std::uint8_t> bytes, const std::string& file,
              const std::string& place) {
    int writeError = 0;
    {
        // The guard's end restores the signal mask before any failure is reported. Its calls may
        // change errno, so the error is copied inside the block.
        const FileSizeSignalHeld guard;
        if (!WriteAll(fd, bytes, file) || !Sync(fd, file)) writeError = errno;
    }
    if (writeError != 0) {
        close(fd);
        FailErrno(writeError, true, place);
    }
    // Some file systems report a lost write only at close, so its result counts too.
    if (CloseAs(fd, file) != 0) FailErrno(errno, true, place);
}

std::vector<std::uint8_t> ReadPath(const std::string& path, const std::string& place) {
    const int fd = OpenAs(path, ReadFlags, 0, path);
    if (fd < 0) FailErrno(errno, false, place);
    return ReadOpenFile(fd, path, place);
}

std::vector<std::uint8_t> ReadOpenFile(int fd, const std::string& path, const std::string& place) {
    bool tooLong = false;
    return ReadOpenFile(fd, path, place, SIZE_MAX, tooLong);
}

std::vector<std::uint8_t> ReadOpenFile(int fd, const std::string& path, const std::string& place,
                                       std::size_t most, bool& tooLong) {
    tooLong = false;
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        CloseKeepingErrno(fd);
        FailErrno(errno, false, place);
    }
    // Checked on the open descriptor, so the file tested is the one that gets read. No call has
    // failed here, hence a fixed error instead of errno.
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        rt::Fail(rt::AccessDenied, place);
    }
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    if (size > most) {
        tooLong = true;
        close(fd);
        return {};
    }

    // One read of the size fstat gave, and a byte more: a read that stops short once that
    // size is in is the file's end, with no second read to learn it. A file that grows while
    // it is read fills the spare byte and is read on to its end.
    std::vector<std::uint8_t> bytes;
    std::size_t have = 0;
    try {
        bytes.resize(static_cast<std::size_t>(size) + 1);
        for (;;) {
            // A full buffer must grow first: a read into no space returns 0 and would pass for the
            // end of the file.
            if (have == bytes.size()) bytes.resize(have + 16384);
            const ssize_t n = ReadAs(fd, std::span<std::uint8_t>(bytes).subspan(have), path);
            if (n < 0) {
                if (errno == EINTR) continue;
                CloseKeepingErrno(fd);
                FailErrno(errno, false, place);
            }
            if (n == 0) break;
            have += static_cast<std::size_t>(n);
            // With `most` 100 and a file of 100 bytes, one byte added meanwhile fills the spare
            // place, and 101 > 100 rejects the file.
            if (have > most) {  // it grew while being read
                tooLong = true;
                close(fd);
                return {};
            }
            // For 100 bytes the buffer has 101, and a read of 100 ends here. If the file grew to
            // 130, a first read of 101 fills the buffer, it grows to 16485 and the next read
            // brings 29. If the file shrank, `have` stays below `size` and a read of 0 ends the
            // loop.
            if (have < bytes.size() && have >= size) break;
        }
    } catch (const std::bad_alloc&) {
        close(fd);
        rt::Fail(rt::HeapOverflow, place);
    }
    bytes.resize(have);
    if (CloseAs(fd, path) != 0) FailErrno(errno, false, place);
    return bytes;
}

}  // namespace calls
}  // namespace dosfile
