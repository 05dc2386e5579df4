#include "tool_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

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

ToolLock::ToolLock(Waiting waiting) {
    try {
        lock_.emplace();
    } catch (const dosfile::DirectoryInUse&) {
        const bool byTool = HeldByTool();
        // A reader that finds a broken-off save while the directory is held cannot tell a
        // save under way from a broken one: whoever holds it is saving into it now.
        if (waiting == Waiting::ForSave)
            leaguetool::Refuse(
                leaguetool::InUseStatus,
                std::string("the leagues in this directory are being saved (") +
                    (byTool ? "by another pitchkeeper-league command" : "by Pitchkeeper") +
                    "); try again in a moment.");
        if (byTool)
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
