// The export kinds for other programs: the fixtures as a calendar, the league as JSON.
#pragma once

#include <optional>
#include <string>

#include "cli/command_line.h"

namespace commands {

// "export ics [--team TEAM]": the league's (or a team's) matches as an iCalendar file.
std::string IcsExport(const cli::Parsed& parsed, cli::Io& io);

// "export json [--all]": the league, or every league of the directory and its archives.
std::string JsonExport(const cli::Parsed& parsed, cli::Io& io);

}  // namespace commands
