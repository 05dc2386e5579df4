/*
 * Compares the league table file with the table its scores give, reports the differences and, when
 * asked, writes the corrected table. Check enters the league directory and picks one of two paths.
 * A repair holds the tool lock throughout, while a plain check takes no lock and repeats its
 * reading until Reading says it has settled. Both paths call Recover before CheckLeague, which
 * opens the league, looks for impossible values, compares, and returns the exit status. The loaded
 * league is shared state, reached through league::Current().
 */
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "charset.h"
#include "cli/command_line.h"
#include "commands/commands.h"
#include "commands/messages.h"
#include "league/fixture_files.h"
#include "league/league_data.h"
#include "league/league_table_file.h"
#include "league_check.h"
#include "league_dir.h"
#include "platform/dos_file.h"
#include "platform/runtime_error.h"
#include "refusal.h"
#include "tool_lock.h"

namespace commands {
namespace {

using leaguetool::Refuse;

constexpr cli::OptionDef Options[] = {{"league", 'l', true}, {"repair", 0, false}};

// The names live only in the table file, so one that ends early leaves nothing to rebuild
// the table from: say what to do instead of the bare error number.
void OpenCheckedLeague(const cli::Parsed& parsed, leaguedir::Access access, std::ostream& err) {
    try {
        leaguedir::Open(parsed, access, err);
    } catch (const rt::FatalError& error) {
        const league::LeagueCode& code = league::Current().params.leagueCode;
        // Just one failure is reworded: reading past the end at the place that stands for this
        // league's table file. Others go on unchanged. The test relies on Open having set the
        // league code before it fails.
        if (error.code != rt::ReadPastEnd || error.place != tablefile::EndsEarlyPlace(code)) throw;
        Refuse(error.code, tablefile::TableFileName(code) +
                               " ends before its last team's record, and the team names are "
                               "kept only there, so it cannot be rebuilt from the scores: put "
                               "back a copy from a backup, or make the league again with \"" +
                               std::string(cli::ProgramName) + " new --force\".");
    }
}

// The check itself, on the league of the directory just made good; the report to `out`.
int CheckLeague(const cli::Parsed& parsed, bool repair, std::ostream& out, std::ostream& err) {
    OpenCheckedLeague(parsed, repair ? leaguedir::Access::Change : leaguedir::Access::Read, err);
    const league::LeagueCode& code = league::Current().params.leagueCode;
    const std::string tableFile = tablefile::TableFileName(code);
    const std::string scoresFile = fixturefiles::ScoresFileName(code);
    // The file's raw size is needed as well as the loaded league, since bytes after the last
    // record show up only as extra length.
    const std::size_t tableBytes = dosfile::ReadFile(tableFile, "ReadLeagueTable").size();
    const std::vector<std::string> impossible = leaguecheck::Impossibilities(tableBytes);
    // Decided before anything is written: a table recomputed from an impossible score would
    // replace the old one with wrong figures.
    if (repair && leaguecheck::HasImpossibleScore()) {
        std::string message;
        for (const std::string& line : impossible) message += line + "\n";
        Refuse(leaguetool::DataStatus, message + "Nothing repaired: a table cannot be made from " +
                                           scoresFile + " while it holds a score no match has.");
    }
    const std::vector<leaguecheck::Difference> differences = leaguecheck::Compare();
    std::vector<int> teams;
    for (const leaguecheck::Difference& d : differences) {
        // Compares with the last team alone, so Compare must give a team's differences together.
        // Differences for teams 3, 3 and 7 then count as two teams.
        if (teams.empty() || teams.back() != d.team) teams.push_back(d.team);
        out << leaguecheck::ShownName(d.team) << " (team " << d.team << "): " << d.field << " is "
            << d.inTable << " in " << tableFile << ", " << d.fromScores << " from the scores\n";
    }
    for (const std::string& line : impossible) out << line << "\n";
    if (differences.empty() && impossible.empty()) {
        out << tableFile << " agrees with " << scoresFile << " ("
            << toolmessages::Counted(static_cast<std::size_t>(league::Current().params.teamCount),
                                     "team", "teams")
            << ").\n";
        return 0;
    }
    const std::string count =
        toolmessages::Counted(differences.size(), "difference", "differences") + " in " +
        toolmessages::Counted(teams.size(), "team", "teams");
    const std::string faults = toolmessages::Counted(impossible.size(), "fault", "faults");
    if (!repair) {
        // Each summary line is printed only when it has something to count, but either kind of
        // finding leads to the same status.
        if (!differences.empty())
            out << count << "; \"" << cli::ProgramName
                << " check --repair\" writes the table the scores give.\n";
        if (!impossible.empty()) out << faults << " that no league can have.\n";
        return leaguetool::DifferencesFound;
    }
    // Writing the table mends every difference and drops bytes after its records; a name
    // is the user's to mend.
    const std::size_t records =
        static_cast<std::size_t>(league::Current().params.teamCount) * tablefile::RecordBytes;
    // Surplus bytes call for a rewrite even when every field agrees with the scores, because
    // writing the records anew is what drops them.
    const bool extraBytes = tableBytes > records;
    if (!differences.empty() || extraBytes) {
        leaguecheck::Repair();
        dosfile::Save save;
        tablefile::WriteLeagueTable(save);
        // Commit comes last, and the message after it, so a save that fails with an exception is
        // not reported as mended.
        save.Commit();
        out << (differences.empty() ? std::string("The table") : count) << " mended: " << tableFile
            << " now agrees with " << scoresFile << ".\n";
    }
    // Impossibilities has to give exactly one line for surplus bytes, and the rewrite has just
    // cured that one: of three faults with surplus bytes among them, two are left. Impossible
    // scores were refused above, so the rest concern names.
    const std::size_t left = impossible.size() - (extraBytes ? 1 : 0);
    if (left == 0) return 0;
    out << toolmessages::Counted(left, "fault", "faults")
        << " in the team names left to mend by hand.\n";
    return leaguetool::DifferencesFound;
}

}  // namespace

const std::span<const cli::OptionDef> CheckOptions = Options;
const std::string_view CheckUsage = "check [--league CODE] [--repair]";
const std::string_view CheckHelp =
    "Recomputes every team's record from the league's scores, keeping its points deducted,\n"
    "and compares it with the league table file field by field. Reports each difference, and\n"
    "what no league can hold (a score outside 0..99, a team without a name, two teams of one\n"
    "name, bytes after the last record), and ends with status 1 when there is one.\n"
    "\n"
    "  -l, --league CODE  the league (default: the one Settings.REC names)\n"
    "      --repair       write the recomputed table (refused while a score is impossible)\n";

int Check(const cli::Parsed& parsed, cli::Io& io) {
    // Comes before the lock, Recover and the opening of the league, so that these work in the
    // league's directory.
    leaguedir::Enter(parsed);
    if (!parsed.positional.empty())
        cli::UsageError(parsed.command, "check takes no file, not \"" +
                                            charset::Shown(parsed.positional.front()) + "\"");
    if (parsed.Has("repair")) {
        // Taken before Recover and held until CheckLeague has returned, so that recovery,
        // comparison and writing happen under one lock.
        const toollock::ToolLock lock;
        leaguedir::Recover(leaguedir::Access::Change);
        return CheckLeague(parsed, true, io.out, io.err);
    }
    // Without the lock: the report of a league read as one save left it.
    leaguedir::Reading reading;
    for (;;) {
        // Fresh buffers for each pass: a report from a reading that did not settle is thrown away,
        // and the user sees only the final one.
        std::ostringstream report, said;
        leaguedir::Recover(leaguedir::Access::Read);
        const int status = CheckLeague(parsed, false, report, said);
        // Asked after the whole check, so that it covers every file the report was drawn from. If
        // it says no, recovery and reading start again.
        if (!reading.Settled()) continue;
        io.err << said.str();
        io.out << report.str();
        return status;
    }
}

}  // namespace commands
