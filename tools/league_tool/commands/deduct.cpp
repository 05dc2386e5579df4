/*
 * Sets the points deducted from one team and brings the league's table into line with them. The
 * arguments are checked first, then the lock is taken, recovery runs and the league is opened,
 * because the later steps work on the league now in memory. The team is looked up by name, and a
 * value equal to the stored one skips the change, the sort and the save. The old value is kept
 * aside for the closing message.
 */
#include <charconv>
#include <string>

#include "charset.h"
#include "cli/command_line.h"
#include "commands/commands.h"
#include "commands/messages.h"
#include "league/league_data.h"
#include "league/standings.h"
#include "league_dir.h"
#include "refusal.h"
#include "team_names.h"
#include "tool_lock.h"

namespace commands {
namespace {

constexpr cli::OptionDef Options[] = {{"league", 'l', true}};

// The program's deduction box takes one or two digits.
constexpr int MaxDeduction = 99;

// Takes the text as a number if from_chars uses up every character: "7" and "07" give 7, while
// "12x" stops early, "+5" does not start as a number, and a value too big for an int sets error.
// "-3" parses, so the range test has to turn it away.
int Points(const cli::Parsed& parsed, const std::string& text) {
    int value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 ||
        value > MaxDeduction)
        cli::UsageError(parsed.command,
                        "the points deducted are a whole number from 0 to 99, not \"" +
                            charset::Shown(text) + "\"");
    return value;
}

std::string PointsText(int n) {
    return toolmessages::Counted(static_cast<std::size_t>(n), "point", "points");
}

}  // namespace

const std::span<const cli::OptionDef> DeductOptions = Options;
const std::string_view DeductUsage = "deduct [--league CODE] TEAM POINTS";
const std::string_view DeductHelp =
    "Sets the points deducted from TEAM to POINTS, 0 to 99, as the program's points\n"
    "deductions screen does: the old deduction is given back, the new one taken off and the\n"
    "table put in order; 0 removes a deduction. The team is named as import names them. The\n"
    "table file is saved all or nothing.\n"
    "\n"
    "  -l, --league CODE  the league (default: the one Settings.REC names)\n";

int Deduct(const cli::Parsed& parsed, cli::Io& io) {
    leaguedir::Enter(parsed);
    if (parsed.positional.size() != 2)
        cli::UsageError(parsed.command, "deduct takes the team and the points deducted");
    const int points = Points(parsed, parsed.positional[1]);
    // Lives until the function returns, so recovery, the read of the old value and the save all
    // fall within its lifetime.
    const toollock::ToolLock lock;
    leaguedir::Recover(leaguedir::Access::Change);
    leaguedir::Open(parsed, leaguedir::Access::Change, io.err);
    const teamnames::Names names = teamnames::ForLeague();
    const std::string& given = parsed.positional[0];
    const int team = teamnames::TeamNamed(names, given);
    if (team == 0)
        leaguetool::Refuse(leaguetool::DataStatus, "no team \"" + charset::Shown(given) +
                                                       "\" in the league" +
                                                       teamnames::Suggestion(names, given));
    const int old = league::Team(team).pointsDeducted;
    if (points != old) {
        // The cast loses nothing, as Points lets through 0 to 99. The sort comes before the save
        // so that the saved table is in its new order.
        league::SetDeduction(team, static_cast<std::int16_t>(points));
        standings::SortTable();
        leaguedir::SaveTableAndScores();
    }
    const std::string who = teamnames::FullName(names, team);
    if (points == old) {
        io.out << who << " keeps " << (old == 0 ? "no deduction" : PointsText(old) + " deducted")
               << " in " << toolmessages::LeagueTitle() << ".\n";
    } else if (points == 0) {
        io.out << who << ": the deduction of " << PointsText(old) << " removed in "
               << toolmessages::LeagueTitle() << ".\n";
    } else {
        // With 3 deducted before and 5 given, this says "5 points deducted", then "(3 before)".
        // The points are read after SetDeduction, and by team number, which has to stay the same
        // through the sort.
        io.out << who << ": " << PointsText(points) << " deducted in "
               << toolmessages::LeagueTitle() << " (" << (old == 0 ? "none" : std::to_string(old))
               << " before); " << league::Team(team).points << " points now.\n";
    }
    return 0;
}

}  // namespace commands
