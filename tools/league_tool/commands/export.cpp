/*
 * Turns the export command into bytes and puts them on standard output or in a file. Export checks
 * the options and picks the route: the site goes to ExportSite, which hands over to WatchSite for
 * --watch; ics and json go to the feed functions; the table and the fixtures are made here.
 * Reading is done in a loop that starts again until no save came between its reads, and output
 * begins after that loop. Notes made while reading are held in a string stream, so that a repeated
 * pass does not print them twice.
 */
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "charset.h"
#include "cli/option_values.h"
#include "commands/commands.h"
#include "commands/export_feeds.h"
#include "commands/export_watch.h"
#include "commands/messages.h"
#include "league_dir.h"
#include "league_export.h"
#include "league_set.h"
#include "league_site.h"
#include "output_file.h"
#include "season_archive.h"
#include "team_names.h"

namespace commands {
namespace {

constexpr cli::OptionDef Options[] = {{"league", 'l', true},
                                      {"format", 0, true},
                                      {"output", 'o', true, true},
                                      {"division-lines", 0, false},
                                      {"no-division-lines", 0, false},
                                      {"encoding", 0, true},
                                      {"full-names", 0, false},
                                      {"team", 0, true},
                                      {"all", 0, false},
                                      {"watch", 0, false},
                                      {"with-unsaved", 0, false}};

// Standard output is used both when -o is absent and when it is "-"; any other path goes to the
// file writer. The bytes arrive complete, so a failure while they were being made has written
// nothing.
void WriteOutput(const std::optional<std::string>& path, const std::string& bytes,
                 std::ostream& out) {
    if (!path || *path == "-") {
        outputfile::WriteStandard(out, bytes);
    } else {
        outputfile::Write(*path, bytes);
    }
}

// The leagues a site of the whole directory holds, for the marker: "CH, L1".
std::string Codes() {
    std::string codes;
    for (const std::string& code : leagueset::LeagueCodes())
        codes += (codes.empty() ? "" : ", ") + charset::Shown(code);
    return codes;
}

// Makes the site once, or passes on to the watch. Options that belong to other kinds are refused
// instead of being ignored, and this is done before anything is read.
int ExportSite(const cli::Parsed& parsed, const std::optional<std::string>& output, cli::Io& io) {
    if (!output || *output == "-")
        cli::UsageError(parsed.command, "export site needs -o DIR, the directory for its pages");
    for (const char* other :
         {"format", "encoding", "full-names", "division-lines", "no-division-lines", "team"})
        if (parsed.Has(other))
            cli::UsageError(parsed.command, "--" + std::string(other) + " is not for the site");
    if (parsed.Has("all") && parsed.Has("league"))
        cli::UsageError(parsed.command, "--all takes no --league");
    // Has to come before the next test: --with-unsaved is accepted together with --watch, and
    // whoever gets past this line has no watch.
    if (parsed.Has("watch")) return WatchSite(parsed, *output, io);
    if (parsed.Has("with-unsaved"))
        cli::UsageError(parsed.command, "--with-unsaved goes with --watch");
    // Without --league the site covers every league, so --all asks for what happens anyway and is
    // refused only beside --league.
    const bool whole = !parsed.Has("league");
    std::vector<seasonarchive::File> pages;
    std::ostringstream said;
    // The site reads the season folders of archive/ too: a save there counts as one beside.
    leaguedir::Reading reading(leaguedir::Folders::WithArchive);
    do {
        // Drops the notes of a pass that did not settle; the last pass's notes are the ones
        // printed.
        said.str("");
        leaguedir::Recover(leaguedir::Access::Read, leaguedir::Folders::WithArchive);
        std::optional<league::LeagueCode> code;
        // An empty code stands for every league, so it is filled in only when --league was given.
        if (!whole) code = leaguedir::CodeOf(parsed);
        // The true asks for the changes a journal holds as well as the saved league. The watch
        // passes its --with-unsaved flag here instead, so a single export shows unsaved changes
        // where a plain watch does not.
        pages = leaguesite::Read(code, true, said);
    } while (!reading.Settled());
    io.err << said.str();
    // For one league the code is taken from the league in memory, which is why this follows the
    // reading.
    const std::string codes = whole ? Codes() : league::Current().params.leagueCode;
    leaguesite::Write(*output, pages, codes);
    io.out << "Wrote the site of "
           << (whole ? "every league here (" + codes + ")" : toolmessages::LeagueTitle()) << ": "
           << pages.size() << " files in " << charset::Shown(parsed.Shown("output")) << ".\n";
    return 0;
}

}  // namespace

const std::span<const cli::OptionDef> ExportOptions = Options;
const std::string_view ExportUsage =
    "export [--league CODE] [OPTIONS] table|fixtures|site|ics|json";
const std::string_view ExportHelp =
    "Writes the league's table in table order with its marks (Ch champions, P promoted,\n"
    "R relegated, * points deducted), or its fixtures and results in date order, to standard\n"
    "output or to a file. \"site\" writes a small web site into the directory -o names: for\n"
    "every league of the directory (or with --league, one) the table, the results and\n"
    "fixtures by date, a page per team with its calendar, the results grid, the seasons\n"
    "archive/ keeps and the all-time table; a page per club with its seasons, and one per\n"
    "two clubs that met (HTML5, one style sheet, no scripts); all or nothing, replacing an\n"
    "earlier site there. Every league's pages go in a folder named by its code, under an\n"
    "index of the divisions.\n"
    "\"ics\" writes the matches as an iCalendar file (one all-day event each, the same UID in\n"
    "every export of the season, SEQUENCE counting the moves, postponed matches cancelled);\n"
    "\"json\" writes the league as one JSON document (format version 1, described by\n"
    "schema/pitchkeeper-league.schema.json).\n"
    "\n"
    "\"site --watch\" writes the site, then waits and writes it again after each completed\n"
    "save of a league or an archive of the directory (a burst of saves once, at most one\n"
    "export every 3 seconds), until interrupted (SIGINT or SIGTERM); a line on standard\n"
    "error tells each export. While a change journal holds changes Pitchkeeper has not saved\n"
    "yet it waits for the save, unless --with-unsaved puts them on the site.\n"
    "\n"
    "  -l, --league CODE     the league (default: the one Settings.REC names; for the\n"
    "                        site, every league)\n"
    "      --format F        table: csv (default), text (the printed league table) or html\n"
    "                        (one page for a website); fixtures: csv\n"
    "  -o, --output FILE     write FILE instead of standard output, all or nothing; never\n"
    "                        a league's file, Settings.REC, LPT1 or a save's dot-file\n"
    "      --division-lines, --no-division-lines\n"
    "                        text: print the dividing line above the relegation places or\n"
    "                        not (default: as the table screen last showed it)\n"
    "      --encoding E      text: cp437 (default, the printer's bytes) or utf8\n"
    "      --full-names      csv and html: the full names of Names.CODE\n"
    "      --team TEAM       ics: only TEAM's matches (named as import names them)\n"
    "      --all             json and site: every league of the directory and every\n"
    "                        archived season (the site's default)\n"
    "      --watch           site: keep the site current (see above)\n"
    "      --with-unsaved    site --watch: show the changes a journal keeps, unsaved\n";

// The order of the checks matters: the target and the kind are settled first, since the options
// allowed depend on the kind, and each route refuses those that are not its own. Reading starts
// when the checks here have passed.
int Export(const cli::Parsed& parsed, cli::Io& io) {
    leaguedir::Enter(parsed);
    const std::optional<std::string> output = parsed.Value("output");  // absolute
    // Refused before anything is read or locked, so a wrong -o never costs a recovery.
    if (output && *output != "-") outputfile::CheckTarget(*output, parsed.Shown("output"));
    const std::string what = cli::OnePositional(parsed, "kind (table or fixtures)");
    const std::string format = parsed.Value("format").value_or("csv");
    if (what != "table" && what != "fixtures" && what != "site" && what != "ics" && what != "json")
        cli::UsageError(parsed.command, "export table, fixtures, site, ics or json, not \"" +
                                            charset::Shown(what) + "\"");
    if (what == "site") return ExportSite(parsed, output, io);
    if (what == "ics" || what == "json") {
        // --team and --all are not in this list because the feed functions judge them: IcsExport
        // refuses --all and JsonExport refuses --team.
        for (const char* other :
             {"format", "encoding", "full-names", "division-lines", "no-division-lines"})
            if (parsed.Has(other))
                cli::UsageError(parsed.command,
                                "--" + std::string(other) + " is not for export " + what);
        // The export is finished before WriteOutput is entered, so a refusal on the way, such as
        // an unknown team, leaves an existing output file as it was.
        WriteOutput(output, what == "ics" ? IcsExport(parsed, io) : JsonExport(parsed, io), io.out);
        return 0;
    }
    for (const char* siteOnly : {"watch", "with-unsaved"})
        if (parsed.Has(siteOnly))
            cli::UsageError(parsed.command, "--" + std::string(siteOnly) + " is for export site");
    // The first letter is enough to tell the two apart: "team" points the user to ics, "all" to
    // json.
    for (const char* feedOnly : {"team", "all"})
        if (parsed.Has(feedOnly))
            cli::UsageError(parsed.command, "--" + std::string(feedOnly) + " is for export " +
                                                (feedOnly[0] == 't' ? "ics" : "json"));
    const bool table = what == "table";
    // csv suits both kinds; text and html pass for the table alone, so "fixtures --format html" is
    // refused with a message that offers csv.
    if (format != "csv" && !(table && (format == "text" || format == "html")))
        cli::UsageError(parsed.command, "the " + what + " is exported as " +
                                            (table ? "csv, text or html" : "csv") + ", not \"" +
                                            charset::Shown(format) + "\"");
    const std::string encoding = parsed.Value("encoding").value_or("cp437");
    if (encoding != "cp437" && encoding != "utf8")
        cli::UsageError(parsed.command,
                        "--encoding is cp437 or utf8, not \"" + charset::Shown(encoding) + "\"");
    // Declared outside the loop to outlive it; each pass assigns it anew, so what is written comes
    // from the last pass alone.
    std::string bytes;
    std::ostringstream said;
    leaguedir::Reading reading;
    do {
        said.str("");
        leaguedir::Recover(leaguedir::Access::Read);
        // The && chain stops early, so the dividing line's setting is looked up just for the text
        // table.
        const bool divisionLines = table && format == "text" && cli::DivisionLines(parsed);
        leaguedir::Open(parsed, leaguedir::Access::Read, said);
        std::optional<teamnames::Names> fullNames;
        if (parsed.Has("full-names")) fullNames = teamnames::ForLeague(teamnames::Use::Showing);
        // Points into fullNames, which lives for one pass, so it must not be kept beyond it. Null
        // tells the exporters that --full-names was not given.
        const teamnames::Names* names = fullNames ? &*fullNames : nullptr;
        if (!table) {
            bytes = leagueexport::FixturesCsv(names);
        } else if (format == "csv") {
            bytes = leagueexport::TableCsv(names);
        } else if (format == "html") {
            bytes = leagueexport::TableHtml(names);
        } else {
            bytes = leagueexport::TableText(divisionLines);
            // The text table is made in the printer's code page and converted as a whole. Its
            // length in bytes can grow: é is the one byte 82 hex in cp437 and the two bytes C3 A9
            // in UTF-8.
            if (encoding == "utf8") bytes = charset::Cp437ToUtf8(bytes);
        }
    } while (!reading.Settled());
    // The notes go to standard error, apart from the exported bytes, so they do not end up in a
    // file or pipe that takes standard output.
    io.err << said.str();
    WriteOutput(output, bytes, io.out);
    return 0;
}

}  // namespace commands
