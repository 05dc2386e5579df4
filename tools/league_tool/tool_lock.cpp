#include "tool_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include "refusal.h"

namespace toollock {
namespace {

// The mark is a shared record lock on the directory, of the open file itself (OFD), so that
// it lives and dies with the tool's lock and leaves no file; Pitchkeeper never takes one.
flock WholeRange(short type) {
    flock range{};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    return range;
}

bool HeldByTool() {
    const int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    flock probe = WholeRange(F_WRLCK);
    const bool marked = fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    close(fd);
    return marked;
}

}  // namespace

ToolLock::ToolLock() {
    try {
        lock_.emplace();
    } catch (const dosfile::DirectoryInUse&) {
        if (HeldByTool())
            leaguetool::Refuse(leaguetool::InUseStatus,
                               "another pitchkeeper-league command is working on the leagues in "
                               "this directory; try again when it has ended.");
        leaguetool::Refuse(
            leaguetool::InUseStatus,
            "Pitchkeeper is running on the leagues in this directory; end it and try again.");
    }
    markFd_ = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    flock mark = WholeRange(F_RDLCK);
    // Without the mark the lock still holds; only the message of a second command is plainer.
    if (markFd_ >= 0 && fcntl(markFd_, F_OFD_SETLK, &mark) != 0) {
        close(markFd_);
        markFd_ = -1;
    }
}

ToolLock::~ToolLock() {
    if (markFd_ >= 0) close(markFd_);
}

}  // namespace toollock
