// The advisory lock on the current directory.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos_file.h"

namespace dosfile {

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

namespace {

// The tool's mark is a shared record lock on the directory, of the open file itself (OFD),
// so that it lives and dies with the tool's lock and leaves no file; Pitchkeeper never takes
// one.
struct flock WholeRange(short type) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    return range;
}

bool MarkedByTool(int fd) {
    struct flock probe = WholeRange(F_WRLCK);
    return fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

}  // namespace

int MarkHeldByTool() {
    const int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct flock mark = WholeRange(F_RDLCK);
    if (fd >= 0 && fcntl(fd, F_OFD_SETLK, &mark) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

LockHolder HolderOfLock() {
    const int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return LockHolder::Nobody;
    LockHolder holder = LockHolder::Nobody;
    if (MarkedByTool(fd)) {
        holder = LockHolder::Tool;
    } else if (flock(fd, LOCK_SH | LOCK_NB) != 0) {
        // A shared probe, dropped at once: it keeps out only a copy starting this instant.
        holder = errno == EWOULDBLOCK ? LockHolder::Program : LockHolder::Nobody;
    }
    close(fd);
    return holder;
}

}  // namespace dosfile
