/*
 * Posts a file of results into the league or, with --dates, moves its matches to new dates, and
 * then saves the files concerned. Import settles the path and the options, opens the league under
 * the tool lock and reads the text; ImportDates takes over from there when dates are asked for.
 * Either way the whole text is parsed into a reading first, and one fault is enough to refuse it,
 * so the league in memory changes only after a reading without faults. The posting and moving
 * calls are not handed a league: they rely on the one that was opened before them.
 */
#include <string>

#include "charset.h"
#include "cli/option_values.h"
#include "commands/commands.h"
#include "commands/messages.h"
#include "input_files.h"
#include "league_dir.h"
#include "refusal.h"
#include "reschedule.h"
#include "results_import.h"
#include "tool_lock.h"

namespace commands {
namespace {

using leaguetool::Refuse;

constexpr cli::OptionDef Options[] = {
    {"league", 'l', true}, {"layout", 0, true}, {"any-date", 0, false}, {"dates", 0, false}};

// Compares the value exactly, so "Plain" is refused where "plain" is taken; a missing option
// counts as "auto". Nothing is returned after the last test, so cli::UsageError must not come
// back.
resultsimport::Layout LayoutOption(const cli::Parsed& parsed) {
    const std::string layout = parsed.Value("layout").value_or("auto");
    if (layout == "auto") return resultsimport::Layout::Auto;
    if (layout == "plain") return resultsimport::Layout::Plain;
    if (layout == "football-data") return resultsimport::Layout::FootballData;
    cli::UsageError(parsed.command, "--layout is auto, plain or football-data, not \"" +
                                        charset::Shown(layout) + "\"");
}

// Needs the league open and the lock held, as Import leaves them.
int ImportDates(const std::string& text, const std::string& shownName, std::ostream& out) {
    const reschedule::Reading reading = reschedule::ReadMoves(text);
    // Faults are tested before emptiness: a file in which no line could be read gets its faults
    // listed, not the message that it holds no dates.
    if (!reading.faults.empty())
        toolmessages::RefuseFaults(shownName, reading.faults,
                                   toolmessages::FaultSummary(reading.faults));
    if (reading.moves.empty()) Refuse(leaguetool::DataStatus, shownName + " holds no dates");
    // Apply works in memory, so the save has to follow it. The message comes last and is printed
    // only once the save has returned.
    const reschedule::Applied applied = reschedule::Apply(reading.moves);
    leaguedir::SaveFixturesAndInfo();
    out << "New dates for " << toolmessages::LeagueTitle() << ": "
        << toolmessages::MovedText(applied);
    return 0;
}

}  // namespace

// The span only views the array above, which has static storage and so outlives every use of it.
const std::span<const cli::OptionDef> ImportOptions = Options;
const std::string_view ImportUsage = "import [--league CODE] [OPTIONS] FILE";
const std::string_view ImportHelp =
    "Posts the results in FILE (\"-\" for standard input) to the league, as pitchkeeper's\n"
    "score entry does, and writes its table and scores files together. Nothing is written\n"
    "unless every line is sound: a line that names a team the league does not have, a\n"
    "match not in the fixture list on that date, or a score outside 0..99 is reported with\n"
    "its line number.\n"
    "\n"
    "Layouts: plain, one result a line: DATE,HOME,AWAY,HOME-GOALS,AWAY-GOALS, the goals \"P\"\n"
    "for a postponed match and empty for one not played yet, an optional heading line\n"
    "starting with \"Date\"; football-data, the CSV files of football-data.co.uk, whose\n"
    "heading names the columns Date, HomeTeam, AwayTeam, FTHG and FTAG. Dates are 2026-08-15\n"
    "or 15/08/2026 (or 15/08/26). Team names match the league's ignoring case.\n"
    "\n"
    "  -l, --league CODE  the league (default: the one Settings.REC names)\n"
    "      --layout L     auto (default), plain or football-data\n"
    "      --any-date     match results to fixtures by the teams alone\n"
    "      --dates        FILE holds new dates, not results: DATE,HOME,AWAY (or\n"
    "                     football-data's Date, HomeTeam, AwayTeam columns); each match\n"
    "                     moves to its date, results kept, as reschedule does\n"
    "\n"
    "Names match the league's table names and those of its names file (Names.CODE); an\n"
    "unknown name is shown with the nearest known ones.\n";

int Import(const cli::Parsed& parsed, cli::Io& io) {
    // Named before the move into --dir: the results file is the caller's.
    const std::string inputPath = cli::Absolute(cli::OnePositional(parsed, "results file"));
    leaguedir::Enter(parsed);
    std::ostream& out = io.out;
    const resultsimport::Layout layout = LayoutOption(parsed);
    // Checked before the lock is taken and the league opened, so a contradictory command line ends
    // without reaching either.
    if (parsed.Has("dates") && parsed.Has("any-date"))
        cli::UsageError(parsed.command,
                        "--any-date is for results; --dates gives each match its date");
    const std::string shownName =
        inputPath == "-" ? "standard input" : charset::Shown(parsed.positional.front());
    // A local that lasts until Import returns, so recovery, opening, posting and saving all happen
    // while it exists.
    const toollock::ToolLock lock;
    // Recovery goes before Open, which then reads the files as recovery left them.
    leaguedir::Recover(leaguedir::Access::Change);
    leaguedir::Open(parsed, leaguedir::Access::Change, io.err);
    // The input is read only now, so standard input is not consumed until the league has been
    // opened.
    const std::string text = inputfiles::Read(inputPath, parsed.positional.front(), io.in);
    // Tested before either reader runs. Plain letters in UTF-16 have a zero byte beside each of
    // them, which a line reader would see as part of the names and numbers.
    if (resultsimport::IsUtf16(text))
        Refuse(leaguetool::DataStatus, shownName + " is UTF-16: save it as UTF-8");
    if (parsed.Has("dates")) return ImportDates(text, shownName, out);
    const resultsimport::Reading reading =
        resultsimport::ReadResults(text, layout, parsed.Has("any-date"));
    if (!reading.faults.empty())
        toolmessages::RefuseFaults(shownName, reading.faults,
                                   toolmessages::FaultSummary(reading.faults));
    // The test is on the result lines counted while reading, whereas the message further down
    // counts the entries of reading.results.
    if (reading.resultLines == 0) Refuse(leaguetool::DataStatus, shownName + " holds no results");
    const resultsimport::Posted posted = resultsimport::PostResults(reading.results);
    leaguedir::SaveTableAndScores();
    out << "Imported " << toolmessages::Counted(reading.results.size(), "result", "results")
        << " into " << toolmessages::LeagueTitle() << ": " << posted.added << " new, "
        << posted.changed << " changed, " << posted.unchanged << " as they were; "
        << posted.postponed << " postponed.\n";
    return 0;
}

}  // namespace commands
