// The change journal's file operations: appended records flushed one by one into a journal
// kept open and preallocated, the journal's removal and its renaming aside.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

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

// The journal stays open for the session and is kept ahead of its records with zeros
// written to disk: a record's fdatasync then writes one data block and no file size or
// extent (fallocate alone would leave unwritten extents, whose first write changes them).
// The reader takes the first block of zeros for the end (changerecords::Decode).
constexpr auto PreallocateBytes = static_cast<off_t>(JournalPreallocation);

struct KeptFile {
    int fd = -1;
    std::string name;
    dev_t device = 0;
    ino_t inode = 0;
    off_t end = 0;           // where the next record goes
    off_t allocated = 0;     // the file's size: records, then zeros
    bool created = false;    // made by this program: its directory is still to be flushed
    bool unflushed = false;  // appended to since the last flush
};

KeptFile& Kept() {
    static KeptFile kept;
    return kept;
}

void Close(KeptFile& kept) {
    if (kept.fd >= 0) close(kept.fd);
    kept = KeptFile{};
}

// The name still leads to the file kept open, as it was left (a save removes the journal,
// a change of directory finds another, a test may write one of its own).
bool StillTheSame(const KeptFile& kept) {
    struct stat st {};
    return lstat(kept.name.c_str(), &st) == 0 && st.st_dev == kept.device &&
           st.st_ino == kept.inode && st.st_size == kept.allocated;
}

// Writes all of `bytes` at `offset`; errno on failure, 0 when done. A write that makes no
// progress counts as a full disk.
int WriteAt(int fd, std::span<const std::uint8_t> bytes, off_t offset) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Room for one more record of `size` bytes, in zeros, when the preallocated ones are used up.
int Preallocate(KeptFile& kept, std::size_t size) {
    if (kept.end + static_cast<off_t>(size) <= kept.allocated) return 0;
    const off_t to = (kept.end + static_cast<off_t>(size) + PreallocateBytes - 1) /
                     PreallocateBytes * PreallocateBytes;
    const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(to - kept.allocated), 0);
    const int err = WriteAt(kept.fd, zeros, kept.allocated);
    if (err == 0) kept.allocated = to;
    return err;
}

// Where the next record of `size` bytes goes in a journal already there: after its last
// non-zero byte, on a record's boundary (a record may end in a zero byte).
off_t EndOfRecords(int fd, off_t fileSize, std::size_t size) {
    std::vector<std::uint8_t> content(static_cast<std::size_t>(fileSize));
    std::size_t got = 0;
    while (got < content.size()) {
        const ssize_t n =
            pread(fd, content.data() + got, content.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    std::size_t last = got;
    while (last > 0 && content[last - 1] == 0) --last;
    return static_cast<off_t>((last + size - 1) / size * size);
}

int Open(KeptFile& kept, std::string_view name, std::size_t size, bool& created) {
    const std::string path(name);
    created = true;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) {
        created = false;
        // No O_CREAT: a dangling link or a name taken by something else fails plainly.
        fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    }
    if (fd < 0) return errno;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = S_ISREG(st.st_mode) ? errno : EINVAL;
        close(fd);
        return err;
    }
    kept.fd = fd;
    kept.name = path;
    kept.device = st.st_dev;
    kept.inode = st.st_ino;
    kept.allocated = st.st_size;
    kept.end = created ? 0 : EndOfRecords(fd, st.st_size, size);
    return 0;
}

// One step of a journal's retirement refused by the test seam.
bool Refused() {
    if (testseam::seam.retireRefusals <= 0) return false;
    --testseam::seam.retireRefusals;
    return true;
}

}  // namespace

int Append(std::string_view name, std::span<const std::uint8_t> bytes) {
    testseam::Seam& seam = testseam::seam;
    if (seam.appendErrno != 0) {
        const int err = seam.appendErrno;
        if (seam.appendFailures > 0 && --seam.appendFailures == 0) seam.appendErrno = 0;
        return Code(err);
    }
    if (!IsSafeName(name)) return rt::FileNotFound;
    KeptFile& kept = Kept();
    if (kept.fd >= 0 && (kept.name != name || !StillTheSame(kept))) Close(kept);
    if (kept.fd < 0) {
        const int err = Open(kept, name, bytes.size(), kept.created);
        if (err != 0) return Code(err);
    }
    int err = 0;
    {
        const calls::FileSizeSignalHeld guard;
        err = Preallocate(kept, bytes.size());
        if (err == 0) err = WriteAt(kept.fd, bytes, kept.end);
    }
    if (err != 0) {
        Close(kept);  // the next append finds the end afresh
        return Code(err);
    }
    kept.end += static_cast<off_t>(bytes.size());
    kept.unflushed = true;
    return 0;
}

int FlushAppended() {
    KeptFile& kept = Kept();
    if (kept.fd < 0 || !kept.unflushed) return 0;
    kept.unflushed = false;
#ifndef PK_BENCH_UNFLUSHED_JOURNAL  // the benchmark's yardstick only: the same work, no flush
    if (!Flushed(kept.fd, kept.name, false)) {
        const int err = errno;
        Close(kept);
        return Code(err);
    }
#endif
    if (!kept.created) return 0;
    kept.created = false;
    return SyncCurrentDirectory();
}

int AppendFlushed(std::string_view name, std::span<const std::uint8_t> bytes) {
    const int code = Append(name, bytes);
    return code != 0 ? code : FlushAppended();
}

int RemoveFlushed(std::string_view name) {
    if (!IsSafeName(name)) return rt::FileNotFound;
    Close(Kept());
    if (unlink(std::string(name).c_str()) != 0) return errno == ENOENT ? 0 : Code(errno);
    return SyncCurrentDirectory();
}

int RenameFlushed(std::string_view from, std::string_view to) {
    if (!IsSafeName(from) || !IsSafeName(to)) return rt::FileNotFound;
    Close(Kept());
    if (rename(std::string(from).c_str(), std::string(to).c_str()) != 0) return Code(errno);
    return SyncCurrentDirectory();
}

int RetireFlushed(std::string_view name, std::string_view aside) {
    if (!IsSafeName(name) || !IsSafeName(aside)) return rt::FileNotFound;
    Close(Kept());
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
    const rt::Place place{std::string(operation), std::string(name)};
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
