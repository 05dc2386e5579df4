/*
 * Calls the league tool's command line as a function, with string streams for its input and
 * output; the helpers that make a league, check refusals and kill a run all go through that one
 * call.
 */
#include "tools/tool_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string_view>

#include "league/league_data.h"
#include "platform/dos_file.h"
#include "tool_cli.h"

namespace testsupport {

ToolRun RunTool(const std::vector<std::string>& arguments, const std::string& input) {
    std::vector<std::string_view> views(arguments.begin(), arguments.end());
    std::istringstream in(input);
    std::ostringstream out, err;
    ToolRun run;
    run.status = toolcli::Run(views, in, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

bool ToolKilledAt(long killAt, const std::vector<std::string>& arguments, int retireRefusals) {
    const pid_t child = fork();
    if (child == 0) {
        // Set after the fork, so the seam changes only in the child's copy of memory and the
        // parent's later runs are untouched.
        dosfile::testseam::seam = {};
        dosfile::testseam::seam.active = true;
        dosfile::testseam::seam.killAt = killAt;
        dosfile::testseam::seam.retireRefusals = retireRefusals;
        // _exit skips the exit handlers and stream buffers inherited from the test process.
        _exit(RunTool(arguments).status);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Any exit status gives false; death by any signal, a crash included, gives true.
    return WIFSIGNALED(status);
}

ToolRun MakeTestLeague(int teams, const std::vector<std::string>& options) {
    std::string list;
    for (int t = 1; t <= teams; ++t) list += "Team " + std::to_string(t) + "\n";
    std::vector<std::string> args{"new",         "--league",    "TST",       "--name",
                                  "Test League", "--first-day", "2026-08-08"};
    args.insert(args.end(), options.begin(), options.end());
    // Stays last, after the options: the team list is read from the input, "Team 1\nTeam 2\n" for
    // 2 teams.
    args.push_back("-");
    return RunTool(args, list);
}

void ExpectRefused(const std::vector<Refused>& cases) {
    for (const Refused& c : cases) {
        // Needs at least one argument in each case.
        SCOPED_TRACE(c.args.back());
        const ToolRun run = RunTool(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
}

civildate::Date TestLeagueDate(int home, int away) {
    return civildate::InSeason(league::Cell(home, away).Date(), 2026);
}

}  // namespace testsupport
