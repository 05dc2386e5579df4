// The league directory's lock as the tool takes it: the program's own lock, and beside it a
// mark that tells another command of the tool who holds the directory.
#pragma once

#include <optional>

#include "platform/dos_file.h"

namespace toollock {

// What the tool waits for when the directory is held: the end of the other run, before a
// command works on the leagues; or the end of the save under way, before a reader makes
// good the one it found broken off.
enum class Waiting { ForRun, ForSave };

// Holds the current directory for the life of the value; refuses (75) while Pitchkeeper or
// another command of the tool holds it, saying which.
class ToolLock {
  public:
    explicit ToolLock(Waiting waiting = Waiting::ForRun);
    ~ToolLock();
    ToolLock(const ToolLock&) = delete;
    ToolLock& operator=(const ToolLock&) = delete;

  private:
    std::optional<dosfile::DirectoryLock> lock_;
    int markFd_ = -1;
};

}  // namespace toollock
