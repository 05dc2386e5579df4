// The change journal's file operations: appended records flushed one by one, the journal's
// removal and its renaming aside.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "platform/dos_file.h"
#include "platform/file_calls.h"
#include "platform/runtime_error.h"

namespace dosfile {
namespace {

int Code(int err) {
    return DosErrorFromErrno(err, true);
}

// Plain system calls, not the test seam's: the seam numbers the operations of a save, which
// the journal's work around it must leave as they are. It only counts the flushes.

// Flushes `fd`, open at `path`, to disk: its data alone, or everything when `whole`.
bool Flushed(int fd, const std::string& path, bool whole) {
    if (testseam::seam.active) ++testseam::seam.flushes[path];
    const int done = whole ? fsync(fd) : fdatasync(fd);
    // As for a save: a file system that cannot flush is no failure of the write itself.
    return done == 0 || errno == EINVAL || errno == ENOTSUP;
}

int SyncCurrentDirectory() {
    const int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Code(errno);
    const int err = Flushed(fd, ".", true) ? 0 : errno;
    close(fd);
    return err == 0 ? 0 : Code(err);
}

// Writes all of `bytes`; errno on failure, 0 when done. A write that makes no progress counts
// as a full disk.
int WriteWhole(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// One step of a journal's retirement refused by the test seam.
bool Refused() {
    if (testseam::seam.retireRefusals <= 0) return false;
    --testseam::seam.retireRefusals;
    return true;
}

}  // namespace

int AppendFlushed(std::string_view name, std::span<const std::uint8_t> bytes) {
    testseam::Seam& seam = testseam::seam;
    if (seam.appendErrno != 0) {
        const int err = seam.appendErrno;
        if (seam.appendFailures > 0 && --seam.appendFailures == 0) seam.appendErrno = 0;
        return Code(err);
    }
    if (!IsSafeName(name)) return rt::FileNotFound;
    const std::string path(name);
    bool created = true;
    int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) {
        created = false;
        // No O_CREAT: a dangling link or a name taken by something else fails plainly.
        fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    }
    if (fd < 0) return Code(errno);
    int err = 0;
    {
        const calls::FileSizeSignalHeld guard;
        err = WriteWhole(fd, bytes);
#ifndef PK_BENCH_UNFLUSHED_JOURNAL  // the benchmark's yardstick only: the same work, no flush
        if (err == 0 && !Flushed(fd, path, false)) err = errno;
#endif
    }
    if (close(fd) != 0 && err == 0) err = errno;
    if (err != 0) return Code(err);
    return created ? SyncCurrentDirectory() : 0;
}

int RemoveFlushed(std::string_view name) {
    if (!IsSafeName(name)) return rt::FileNotFound;
    if (unlink(std::string(name).c_str()) != 0) return errno == ENOENT ? 0 : Code(errno);
    return SyncCurrentDirectory();
}

int RenameFlushed(std::string_view from, std::string_view to) {
    if (!IsSafeName(from) || !IsSafeName(to)) return rt::FileNotFound;
    if (rename(std::string(from).c_str(), std::string(to).c_str()) != 0) return Code(errno);
    return SyncCurrentDirectory();
}

int RetireFlushed(std::string_view name, std::string_view aside) {
    if (!IsSafeName(name) || !IsSafeName(aside)) return rt::FileNotFound;
    const std::string path(name);
    const int removal = Refused() ? EPERM : unlink(path.c_str()) == 0 ? 0 : errno;
    if (removal == 0) return SyncCurrentDirectory();
    if (removal == ENOENT) return 0;
    // Emptied, it puts nothing back; no O_CREAT, so a name that went meanwhile stays gone.
    if (!Refused()) {
        const int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd >= 0) {
            const bool done = Flushed(fd, path, true);
            if (close(fd) == 0 && done) return 0;
        }
    }
    if (!Refused() && rename(path.c_str(), std::string(aside).c_str()) == 0)
        return SyncCurrentDirectory();
    return Code(removal);
}

JournalBytes ReadJournalFile(std::string_view name, std::size_t most, std::string_view operation) {
    const std::string place = calls::Place(operation, name);
    const std::optional<std::string> found = FindFile(name);
    if (!found) rt::Fail(rt::FileNotFound, place);
    JournalBytes journal;
    const int fd = calls::OpenAs(*found, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0, *found);
    if (fd < 0 && errno == ELOOP) {
        journal.fault = JournalBytes::Fault::Link;
        return journal;
    }
    if (fd < 0) calls::FailErrno(errno, false, place);
    bool tooLong = false;
    journal.bytes = calls::ReadOpenFile(fd, *found, place, most, tooLong);
    if (tooLong) journal.fault = JournalBytes::Fault::TooLong;
    return journal;
}

}  // namespace dosfile
