#include "tool_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "refusal.h"

namespace toollock {

ToolLock::ToolLock(Waiting waiting) {
    try {
        lock_.emplace();
    } catch (const dosfile::DirectoryInUse&) {
        const bool byTool = dosfile::HolderOfLock() == dosfile::LockHolder::Tool;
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
    // Without the mark the lock still holds; only the message of a second command is plainer.
    markFd_ = dosfile::MarkHeldByTool();
}

ToolLock::~ToolLock() {
    if (markFd_ >= 0) close(markFd_);
}

}  // namespace toollock
