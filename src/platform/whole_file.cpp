/*
 * Gets bytes onto disk durably and reports each outcome as 0 or an errno value. WriteWholeFile
 * replaces a single file through a temporary neighbour and calls the system directly, apart from
 * the closing SyncDirectory. The other public functions are separate steps for a caller that fills
 * a directory and renames it itself, and nearly all their system calls go through dosfile::calls.
 * Errors travel in errno between the helpers, so it has to be read before another call can change
 * it.
 */
#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/file_calls.h"

namespace wholefile {
namespace {

// Writes all of `bytes`; false with errno set. A write that makes no progress is a full disk.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    // One write may take only part of the bytes: if 4 of 10 are taken, the next call starts at
    // offset 4 with 6 left. Empty input skips the loop and succeeds.
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// fsync where the file system can; some refuse it (EINVAL, ENOTSUP) without any fault.
bool Sync(int fd) {
    return fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
}

// Keeps errno before close can overwrite it. A negative fd means the open itself failed, so there
// is nothing to close.
int Failed(int fd) {
    const int err = errno;
    if (fd >= 0) close(fd);
    return err;
}

// A device or pipe takes the bytes as they come.
int WriteStraight(const std::string& path, std::span<const std::uint8_t> bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0 || !WriteAll(fd, bytes)) return Failed(fd);
    return close(fd) == 0 ? 0 : errno;
}

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The mask can only be read by setting it, so it is set to 0 and put back at once.
mode_t Umask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// Under a umask of 022 this gives 0644.
mode_t NewFileMode() {
    return 0666 & ~Umask();
}

}  // namespace

int SyncDirectory(const std::string& directory) {
    const int fd =
        dosfile::calls::OpenAs(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0, directory);
    if (fd < 0 || !dosfile::calls::Sync(fd, directory)) return Failed(fd);
    return dosfile::calls::CloseAs(fd, directory) == 0 ? 0 : errno;
}

namespace {

// O_EXCL makes an existing path fail with EEXIST instead of being overwritten. After a later
// failure the partly written file stays at `path`.
int WriteNew(const std::string& path, std::span<const std::uint8_t> bytes, bool flush) {
    const int fd =
        dosfile::calls::OpenAs(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NewFileMode(), path);
    if (fd < 0) return errno;
    int err = 0;
    {
        const dosfile::calls::FileSizeSignalHeld guard;
        if (!dosfile::calls::WriteAll(fd, bytes, path) ||
            (flush && !dosfile::calls::Sync(fd, path)))
            err = errno;
    }
    if (err != 0) {
        close(fd);
        return err;
    }
    // Only a start: the disk writes the file while the next ones are made, and FlushFile
    // finds it written. Advice, so its failure is none.
    if (!flush) sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    return dosfile::calls::CloseAs(fd, path) == 0 ? 0 : errno;
}

}  // namespace

int WriteNewFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    return WriteNew(path, bytes, true);
}

int WriteNewFileUnflushed(const std::string& path, std::span<const std::uint8_t> bytes) {
    return WriteNew(path, bytes, false);
}

int FlushFile(const std::string& path) {
    const int fd = dosfile::calls::OpenAs(path, O_RDONLY | O_CLOEXEC, 0, path);
    if (fd < 0 || !dosfile::calls::Sync(fd, path)) return Failed(fd);
    return dosfile::calls::CloseAs(fd, path) == 0 ? 0 : errno;
}

int MakeTemporaryDirectory(std::string& pattern) {
    if (!dosfile::calls::MakeTemporaryDirectoryAs(pattern, pattern)) return errno;
    return chmod(pattern.c_str(), 0777 & ~Umask()) == 0 ? 0 : errno;
}

int Rename(const std::string& from, const std::string& to) {
    return dosfile::calls::RenameAs(from, to, to) == 0 ? 0 : errno;
}

int WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::string target = path;
    struct stat st {};
    const bool exists = stat(path.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) return EISDIR;
        return WriteStraight(path, bytes);
    }
    if (exists) {
        // The file a link names is replaced; the link stays.
        if (char* real = realpath(path.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    const std::string directory = DirectoryOf(target);
    // Without a slash rfind gives npos, and npos + 1 is 0, so the whole name is kept. For
    // "/a/b.txt" the temporary name starts "/a/.b.txt."; it shares the target's directory because
    // rename cannot cross file systems.
    const std::string base = target.substr(target.rfind('/') + 1);
    std::string temp = directory + "/." + base + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return errno;
    // mkstemp creates the file as 0600, so the final mode has to be set explicitly.
    const mode_t mode = exists ? st.st_mode & 07777 : NewFileMode();
    int err = 0;
    if (fchmod(fd, mode) != 0 || !WriteAll(fd, bytes) || !Sync(fd)) err = errno;
    if (close(fd) != 0 && err == 0) err = errno;
    // Renaming only after the data is flushed keeps the target name from pointing at incomplete
    // contents after a crash.
    if (err == 0 && rename(temp.c_str(), target.c_str()) != 0) err = errno;
    if (err != 0) {
        unlink(temp.c_str());
        return err;
    }
    return SyncDirectory(directory);
}

}  // namespace wholefile
