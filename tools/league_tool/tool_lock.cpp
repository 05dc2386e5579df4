#include "tool_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include "refusal.h"

namespace toollock {

ToolLock::ToolLock() {
    try {
        lock_.emplace();
    } catch (const dosfile::DirectoryInUse&) {
        if (dosfile::HolderOfLock() == dosfile::LockHolder::Tool)
            leaguetool::Refuse(leaguetool::InUseStatus,
                               "another pitchkeeper-league command is working on the leagues in "
                               "this directory; try again when it has ended.");
        leaguetool::Refuse(
            leaguetool::InUseStatus,
            "Pitchkeeper is running on the leagues in this directory; end it and try again.");
    }
    // Without the mark the lock still holds; only the message of a second command is plainer.
    markFd_ = dosfile::MarkHeldByTool();
}

ToolLock::~ToolLock() {
    if (markFd_ >= 0) close(markFd_);
}

}  // namespace toollock
