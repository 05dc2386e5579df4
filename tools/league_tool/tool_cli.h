// pitchkeeper-league's run of a command line: the one table of its commands (each a file of
// commands/), the program's help and version, and the refusal shown as its messages.
#pragma once

#include <istream>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace toolcli {

// Runs one command line (the arguments after the program's name) and gives the exit status:
// 0 on success, the statuses of refusal.h, or the error number of a failed file operation.
// Standard input stands for an input file named "-". `programPath` (argv[0]) leads to the
// help file installed beside the program.
int Run(std::span<const std::string_view> arguments, std::istream& in, std::ostream& out,
        std::ostream& err, const std::string& programPath = {});

}  // namespace toolcli
