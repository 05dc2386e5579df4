// "export site -o DIR --watch": the site kept current while results are entered.
#pragma once

#include <string>

#include "cli/command_line.h"

namespace commands {

// Writes the site, then again after each completed save in the league directory (or in
// archive/), until SIGINT or SIGTERM; gives 0 then.
int WatchSite(const cli::Parsed& parsed, const std::string& output, cli::Io& io);

}  // namespace commands
