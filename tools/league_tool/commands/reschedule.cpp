/*
 * Moves one match to a new date, as a single change to the league held in memory and then to its
 * files. What can be judged from the command line alone is checked before the lock is taken; team
 * names wait until the league is open, because they are looked up in its data. Every fault of the
 * move is gathered before it is applied, so a refusal leaves the league as it was. The closing
 * message is put together from a copy of the fixture made before the move.
 */
#include "reschedule.h"

#include <optional>
#include <string>
#include <vector>

#include "charset.h"
#include "civil_date.h"
#include "cli/command_line.h"
#include "commands/commands.h"
#include "commands/messages.h"
#include "league/league_data.h"
#include "league_dir.h"
#include "matches/calendar.h"
#include "refusal.h"
#include "team_names.h"
#include "tool_lock.h"

namespace commands {
namespace {

using leaguetool::Refuse;

constexpr cli::OptionDef Options[] = {{"league", 'l', true}};

// TeamNamed answers 0 for a name it cannot place, and that ends in a refusal carrying any
// suggestion; the caller can use the number as it comes.
int TeamArgument(const teamnames::Names& names, const std::string& given) {
    const int team = teamnames::TeamNamed(names, given);
    if (team == 0)
        Refuse(leaguetool::DataStatus, "no team \"" + charset::Shown(given) + "\" in the league" +
                                           teamnames::Suggestion(names, given));
    return team;
}

}  // namespace

const std::span<const cli::OptionDef> RescheduleOptions = Options;
const std::string_view RescheduleUsage = "reschedule [--league CODE] HOME AWAY DATE";
const std::string_view RescheduleHelp =
    "Moves the match of HOME against AWAY to DATE (2026-08-15 or 15/08/2026), which must lie\n"
    "in the league's season (August to July), and writes the fixtures file; the season's\n"
    "first or last date in the league information widens when DATE lies outside them. A\n"
    "played match keeps its result. The teams are named as import names them.\n"
    "\n"
    "  -l, --league CODE  the league (default: the one Settings.REC names)\n";

int Reschedule(const cli::Parsed& parsed, cli::Io& io) {
    leaguedir::Enter(parsed);
    std::ostream& out = io.out;
    if (parsed.positional.size() != 3)
        cli::UsageError(parsed.command,
                        "reschedule takes the home team, the away team and the date");
    // The count was checked just above, so the indexes 0 to 2 used from here on exist.
    const std::string& dateText = parsed.positional[2];
    const std::optional<civildate::Date> date = civildate::Parse(dateText);
    if (!date)
        cli::UsageError(parsed.command, "\"" + charset::Shown(dateText) +
                                            "\" is not a date (2026-08-15 or 15/08/2026)");
    // Held until the function returns, so that recovery, opening, the change and the saving all
    // happen under one lock.
    const toollock::ToolLock lock;
    leaguedir::Recover(leaguedir::Access::Change);
    leaguedir::Open(parsed, leaguedir::Access::Change, io.err);
    const teamnames::Names names = teamnames::ForLeague(teamnames::Use::Matching);
    const reschedule::Move move{0, TeamArgument(names, parsed.positional[0]),
                                TeamArgument(names, parsed.positional[1]), *date};
    // One line for each fault, so that the user sees them together and not one at a time.
    const std::vector<std::string> faults = reschedule::Faults(move);
    if (!faults.empty()) {
        std::string message;
        for (const std::string& f : faults) message += f + "\n";
        Refuse(leaguetool::DataStatus, message + "Nothing changed.");
    }
    // A copy, not a reference: the message below needs the old date and result after Apply has
    // worked on the league.
    const league::FixtureCell before = league::Cell(move.home, move.away);
    const reschedule::Applied applied = reschedule::Apply({move});
    // With nothing moved no file is written, and the message says that the match is on that date
    // already.
    if (applied.moved > 0) leaguedir::SaveFixturesAndInfo();
    out << charset::Cp437ToUtf8(charset::Printable(league::Team(move.home).name.Text())) << " v "
        << charset::Cp437ToUtf8(charset::Printable(league::Team(move.away).name.Text()))
        << (applied.moved > 0
                ? " moved from " + calendar::LongDateText(before.month, before.day) + " to "
                : std::string(" is on "))
        << calendar::LongDateText(date->month, date->day) << (applied.moved > 0 ? "" : " already")
        << (before.homeGoals >= 0 ? " (its result kept)" : "") << ".\n";
    if (applied.widened) out << toolmessages::MovedText(applied);
    // Printed whether or not the match moved, since it concerns the date itself.
    if (date->month == 2 && date->day == 29)
        out << "Note: 29 February is in Pitchkeeper's calendar only in a run started in a leap "
               "year.\n";
    return 0;
}

}  // namespace commands
