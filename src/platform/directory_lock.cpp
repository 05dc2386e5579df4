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

}  // namespace dosfile
