/*
 * Takes one command line from its arguments to an exit status. Run parses it against the Commands
 * table, answers help and version itself, and otherwise calls the entry in the chosen row with the
 * streams bundled in an Io. Commands report failure by throwing, and the handlers at the end of
 * Run turn that into lines on `err` and a status. A new command needs its row in the table and,
 * separately, its lines in GeneralHelp.
 */
#include "tool_cli.h"

#include <new>
#include <sstream>
#include <string>

#include "cli/command_line.h"
#include "commands/commands.h"
#include "output_file.h"
#include "platform/runtime_error.h"
#include "refusal.h"

#ifndef PK_VERSION
#error "PK_VERSION must be defined by the build"
#endif

namespace toolcli {
namespace {

using cli::ProgramName;

// Every command: its name, its entry, its options, its usage line and its help.
const cli::Command Commands[] = {
    {"new", commands::New, commands::NewOptions, commands::NewUsage, commands::NewHelp},
    {"import", commands::Import, commands::ImportOptions, commands::ImportUsage,
     commands::ImportHelp},
    {"export", commands::Export, commands::ExportOptions, commands::ExportUsage,
     commands::ExportHelp},
    {"check", commands::Check, commands::CheckOptions, commands::CheckUsage, commands::CheckHelp},
    {"reschedule", commands::Reschedule, commands::RescheduleOptions, commands::RescheduleUsage,
     commands::RescheduleHelp},
    {"new-season", commands::NewSeason, commands::NewSeasonOptions, commands::NewSeasonUsage,
     commands::NewSeasonHelp},
    {"set", commands::Set, commands::SetOptions, commands::SetUsage, commands::SetHelp},
    {"deduct", commands::Deduct, commands::DeductOptions, commands::DeductUsage,
     commands::DeductHelp},
};

// Nothing ties this text to the Commands table, so the two have to be kept in step by hand.
constexpr std::string_view GeneralHelp =
    "Prepares and exchanges the leagues that pitchkeeper keeps. Both programs work on the\n"
    "league files of one directory: DIR, or the current directory when no --dir is given.\n"
    "\n"
    "Commands:\n"
    "  new      make a league: its four files, its fixture list and, when there is none,\n"
    "           Settings.REC\n"
    "  import   post results from a CSV file (plain, football-data.co.uk or footballcsv\n"
    "           layout)\n"
    "  export   write the table (CSV, the printed text, an HTML page), the fixtures (CSV or\n"
    "           an iCalendar file), the league as JSON, or the league's web site, with\n"
    "           --watch kept current after each save\n"
    "  check    compare the league table file with the scores; --repair mends it\n"
    "  reschedule  move a match to a new date\n"
    "  new-season  archive a finished season and make the next one\n"
    "  set      change a league's name, zones, tie-break or points for a win\n"
    "  deduct   take points off a team, or give them back with 0\n"
    "\n"
    "  -d, --dir DIR  the league directory\n"
    "  -h, --help     show this text, or a command's with COMMAND --help\n"
    "      --version  show the version\n"
    "\n"
    "A command that changes a league refuses while pitchkeeper has the directory open.\n";

void ShowHelp(const cli::Parsed& parsed, std::ostream& out) {
    out << cli::UsageOf(parsed.command) << "\n\n";
    out << (parsed.command == nullptr ? GeneralHelp : parsed.command->help);
    // The general text already lists --dir; a command's own help gets it added here, so the
    // commands' help texts need not repeat it.
    if (parsed.command != nullptr)
        out << "\n  -d, --dir DIR  the league directory (default: the current directory)\n";
}

}  // namespace

int Run(std::span<const std::string_view> arguments, std::istream& in, std::ostream& out,
        std::ostream& err, const std::string& programPath) {
    // Parsing lies inside the try as well, so a refusal over the arguments is reported like one
    // from a command. Exceptions of types not listed below pass on to the caller.
    try {
        const cli::Parsed parsed = cli::Parse(arguments, Commands);
        int status = 0;
        // The order decides between options: help comes before version, and both before the check
        // for a command, so "COMMAND --help" shows text and runs nothing. Status stays 0 for both.
        if (parsed.help) {
            ShowHelp(parsed, out);
        } else if (parsed.version) {
            out << ProgramName << " (Pitchkeeper " PK_VERSION ")\n";
        } else if (parsed.command == nullptr) {
            cli::UsageError(nullptr, "no command given");
        } else {
            cli::Io io{in, out, err, programPath};
            status = parsed.command->run(cli::WithAbsolutePaths(parsed), io);
        }
        // Checked before the status is returned and still inside the try, so whatever it throws
        // replaces the command's own status.
        outputfile::CheckFlushed(out);
        return status;
    } catch (const leaguetool::Refusal& refusal) {
        // A message may have several lines, and each gets the program's name in front. The footer
        // is written as it stands, so it must bring its own line end.
        std::istringstream lines(refusal.message);
        for (std::string line; std::getline(lines, line);)
            err << ProgramName << ": " << line << '\n';
        err << refusal.footer;
        return refusal.status;
    } catch (const rt::FatalError& error) {
        err << ProgramName << ": " << error.Message() << '\n';
        // For these two codes the detail is held back and only the message shown. For the others
        // it follows as a second line, with the full stop added here, so a detail should not end
        // in one.
        if (error.code != rt::RangeCheck && error.code != rt::InvalidNumber &&
            !error.detail.empty())
            err << ProgramName << ": " << error.detail << ".\n";  // what to do about it
        return error.code;
    } catch (const std::bad_alloc&) {
        // This FatalError is never thrown; it is built for its message, so that running out of
        // memory reads and exits like a heap overflow raised as a FatalError.
        err << ProgramName << ": " << rt::FatalError{rt::HeapOverflow, {"memory"}}.Message()
            << '\n';
        return rt::HeapOverflow;
    }
}

}  // namespace toolcli
