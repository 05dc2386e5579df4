// Running the league tool's command line in the test process.
#pragma once

#include <string>
#include <vector>

#include "civil_date.h"

namespace testsupport {

struct ToolRun {
    int status = 0;
    std::string out;
    std::string err;
};

// pitchkeeper-league with `arguments`, `input` on its standard input.
ToolRun RunTool(const std::vector<std::string>& arguments, const std::string& input = "");

// pitchkeeper-league with `arguments` in a child process, killed with SIGKILL just before
// file operation `killAt` of the file services (the test seam counts them from the start);
// `retireRefusals` as the seam has it. True when it was killed, false when it ended first.
bool ToolKilledAt(long killAt, const std::vector<std::string>& arguments, int retireRefusals = 0);

// "new" for a league of the teams named "Team 1".."Team n" in the current directory: code
// TST, first match day Saturday 8 August 2026, one round a week; extra options appended.
ToolRun MakeTestLeague(int teams, const std::vector<std::string>& options = {});

// A command line the tool must refuse: its exit status and a part of its message.
struct Refused {
    std::vector<std::string> args;
    int status;
    std::string err;
};
// Runs each case and checks it is refused so.
void ExpectRefused(const std::vector<Refused>& cases);

// The date of `home` v `away` in that league, as it stands in memory.
civildate::Date TestLeagueDate(int home, int away);

}  // namespace testsupport
