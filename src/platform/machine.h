// The machine as a whole, for the program's entry: how it is asked to stop, and the normal
// text screen that messages outside the program's own screen go to.
#pragma once

#include <string_view>

namespace machine {

// Raised out of a wait for input when SIGTERM, SIGHUP, SIGINT or Ctrl-C asked the program to
// end: the entry then shuts down as the exit button does, writing the league's files first.
struct QuitRequest {
    int signal;
};

// Back to the screen the program was started from (safe to call more than once).
void RestoreNormalScreen();
// One line on that normal screen, at the cursor, followed by a line break.
void WriteMessage(std::string_view line);

}  // namespace machine
