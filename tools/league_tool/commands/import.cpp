#include <optional>
#include <string>
#include <vector>

#include "charset.h"
#include "civil_date.h"
#include "cli/option_values.h"
#include "commands/commands.h"
#include "commands/messages.h"
#include "input_files.h"
#include "league/league_data.h"
#include "league_dir.h"
#include "refusal.h"
#include "reschedule.h"
#include "results_import.h"
#include "tool_lock.h"

namespace commands {
namespace {

using leaguetool::Refuse;

constexpr cli::OptionDef Options[] = {{"league", 'l', true},
                                      {"layout", 0, true},
                                      {"any-date", 0, false},
                                      {"dates", 0, false},
                                      {"dry-run", 0, false}};

resultsimport::Layout LayoutOption(const cli::Parsed& parsed) {
    const std::string layout = parsed.Value("layout").value_or("auto");
    if (layout == "auto") return resultsimport::Layout::Auto;
    if (layout == "plain") return resultsimport::Layout::Plain;
    if (layout == "football-data") return resultsimport::Layout::FootballData;
    if (layout == "footballcsv") return resultsimport::Layout::FootballCsv;
    cli::UsageError(parsed.command,
                    "--layout is auto, plain, football-data or footballcsv, not \"" +
                        charset::Shown(layout) + "\"");
}

constexpr const char* DryRunLine = "Dry run: nothing written.\n";

int ImportDates(const std::string& text, const std::string& shownName, bool dryRun,
                std::ostream& out) {
    const reschedule::Reading reading = reschedule::ReadMoves(text);
    if (!reading.faults.empty())
        toolmessages::RefuseFaults(shownName, reading.faults,
                                   toolmessages::FaultSummary(reading.faults));
    if (reading.moves.empty()) Refuse(leaguetool::DataStatus, shownName + " holds no dates");
    const reschedule::Applied applied = reschedule::Apply(reading.moves);
    if (!dryRun) leaguedir::SaveFixturesAndInfo();
    out << "New dates for " << toolmessages::LeagueTitle() << ": "
        << toolmessages::MovedText(applied)
        << toolmessages::Listed("Note: ", shownName, reschedule::DoubleDates(reading.moves));
    if (dryRun) out << DryRunLine;
    return 0;
}

std::string TeamText(int team) {
    return charset::Cp437ToUtf8(charset::Printable(league::Team(team).name.Text()));
}

// What the results did beyond their scores: the matches they moved (said before the move),
// and where a team now plays twice on one day (after it).
std::vector<std::string> MovedLines(const std::vector<resultsimport::Result>& results,
                                    std::vector<reschedule::Move>& moves) {
    const int season = league::Current().params.seasonStartYear;
    std::vector<std::string> moved;
    for (const resultsimport::Result& r : results) {
        if (!r.newDate) continue;
        moves.push_back({r.line, r.home, r.away, *r.newDate});
        const civildate::Date listed =
            civildate::InSeason(league::Cell(r.home, r.away).Date(), season);
        moved.push_back("line " + std::to_string(r.line) + ": " + TeamText(r.home) + " v " +
                        TeamText(r.away) + " moved from " + civildate::IsoText(listed) + " to " +
                        civildate::IsoText(*r.newDate) + ", the date it was played");
    }
    return moved;
}

}  // namespace

const std::span<const cli::OptionDef> ImportOptions = Options;
const std::string_view ImportUsage = "import [--league CODE] [OPTIONS] FILE";
const std::string_view ImportHelp =
    "Posts the results in FILE (\"-\" for standard input) to the league, as pitchkeeper's\n"
    "score entry does, and writes its table and scores files together. Nothing is written\n"
    "unless every line is sound: a line that names a team the league does not have, a\n"
    "match not in the fixture list on that date, or a score outside 0..99 is reported with\n"
    "its line number.\n"
    "\n"
    "Layouts: plain, one result a line: DATE,HOME,AWAY,HOME-GOALS,AWAY-GOALS, an optional\n"
    "heading line starting with \"Date\"; football-data, the CSV files of football-data.co.uk,\n"
    "whose heading names the columns Date, HomeTeam, AwayTeam, FTHG and FTAG; footballcsv,\n"
    "whose heading names Round, Date, Team 1, FT and Team 2, the score \"2-1\" in FT. The goals\n"
    "are \"P\" for a postponed match, \"-\" for a match not played after all (its result or\n"
    "postponement taken out) and empty for one not played yet (a warning when it has a\n"
    "result). Dates are 2026-08-15, 15/08/2026 (or 15/08/26) or Sat Aug 15 2026. Team names\n"
    "match the league's ignoring case. A file whose first line is the heading of no layout\n"
    "is refused as a whole; a list of faults stops after 50 with a count of the rest.\n"
    "\n"
    "  -l, --league CODE  the league (default: the one Settings.REC names)\n"
    "      --layout L     auto (default), plain, football-data or footballcsv\n"
    "      --any-date     match results to fixtures by the teams alone; a result played\n"
    "                     on another date moves its match there, as reschedule does\n"
    "      --dates        FILE holds new dates, not results: DATE,HOME,AWAY (or the\n"
    "                     date and team columns of the other layouts); each match moves\n"
    "                     to its date, results kept, as reschedule does\n"
    "      --dry-run      check and report everything, write nothing\n"
    "\n"
    "Names match the league's table names and those of its names file (Names.CODE); an\n"
    "unknown name is shown with the nearest known ones. A move that gives a team two\n"
    "matches on one day is noted.\n";

int Import(const cli::Parsed& parsed, cli::Io& io) {
    // Named before the move into --dir: the results file is the caller's.
    const std::string inputPath = cli::Absolute(cli::OnePositional(parsed, "results file"));
    leaguedir::Enter(parsed);
    std::ostream& out = io.out;
    const resultsimport::Layout layout = LayoutOption(parsed);
    if (parsed.Has("dates") && parsed.Has("any-date"))
        cli::UsageError(parsed.command,
                        "--any-date is for results; --dates gives each match its date");
    const std::string shownName =
        inputPath == "-" ? "standard input" : charset::Shown(parsed.positional.front());
    // A dry run only reads: it needs no lock, and leaves a journal to be put back for real.
    const bool dryRun = parsed.Has("dry-run");
    const leaguedir::Access access = dryRun ? leaguedir::Access::Read : leaguedir::Access::Change;
    std::optional<toollock::ToolLock> lock;
    if (!dryRun) lock.emplace();
    leaguedir::Recover(access);
    leaguedir::Open(parsed, access, io.err);
    const std::string text = inputfiles::Read(inputPath, parsed.positional.front(), io.in);
    if (resultsimport::IsUtf16(text))
        Refuse(leaguetool::DataStatus, shownName + " is UTF-16: save it as UTF-8");
    if (parsed.Has("dates")) return ImportDates(text, shownName, dryRun, out);
    const resultsimport::Reading reading =
        resultsimport::ReadResults(text, layout, parsed.Has("any-date"));
    if (!reading.unknownLayout.empty())
        Refuse(leaguetool::DataStatus, shownName + ": line 1: " + reading.unknownLayout +
                                           "\nNothing imported: give --layout to read it as one.");
    if (!reading.faults.empty())
        toolmessages::RefuseFaults(shownName, reading.faults,
                                   toolmessages::FaultSummary(reading.faults));
    if (reading.resultLines == 0) Refuse(leaguetool::DataStatus, shownName + " holds no results");
    std::vector<std::string> warnings;
    for (const leaguetool::LineFault& w : reading.warnings)
        warnings.push_back(leaguetool::Shown(w));
    std::vector<reschedule::Move> moves;
    const std::vector<std::string> moved = MovedLines(reading.results, moves);
    const resultsimport::Posted posted = resultsimport::PostResults(reading.results);
    if (!dryRun) {
        if (posted.moved > 0) {
            leaguedir::SaveAll();
        } else {
            leaguedir::SaveTableAndScores();
        }
    }
    out << toolmessages::Listed("Warning: ", shownName, warnings)
        << toolmessages::Listed("Moved: ", shownName, moved)
        << toolmessages::Listed("Note: ", shownName, reschedule::DoubleDates(moves))
        << (dryRun ? "Would import " : "Imported ")
        << toolmessages::Counted(reading.results.size(), "result", "results") << " into "
        << toolmessages::LeagueTitle() << ": " << posted.added << " new, " << posted.changed
        << " changed, " << posted.unchanged << " as they were; " << posted.postponed
        << " postponed";
    if (posted.cleared > 0) out << ", " << posted.cleared << " taken out";
    if (posted.moved > 0)
        out << "; "
            << toolmessages::Counted(static_cast<std::size_t>(posted.moved), "match", "matches")
            << " moved to the date played";
    out << ".\n";
    if (dryRun) out << DryRunLine;
    return 0;
}

}  // namespace commands
