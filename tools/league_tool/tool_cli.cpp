#include "tool_cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "charset.h"
#include "civil_date.h"
#include "fixture_list.h"
#include "league/change_journal.h"
#include "league/fixture_files.h"
#include "league/league_data.h"
#include "league/league_info.h"
#include "league/league_table_file.h"
#include "league/settings.h"
#include "league_check.h"
#include "league_export.h"
#include "league_site.h"
#include "matches/calendar.h"
#include "new_league.h"
#include "new_season.h"
#include "output_file.h"
#include "platform/dos_file.h"
#include "platform/runtime_error.h"
#include "refusal.h"
#include "reschedule.h"
#include "results_import.h"
#include "round_robin.h"
#include "shell/command_line.h"
#include "team_names.h"
#include "tool_lock.h"
#include "ui/text.h"

#ifndef PK_VERSION
#error "PK_VERSION must be defined by the build"
#endif

namespace toolcli {
namespace {

using leaguetool::Refuse;

constexpr std::string_view ProgramName = "pitchkeeper-league";
constexpr const char* HelpFileName = "LeagHelp.TXT";

// ---- The command line ---------------------------------------------------------------------

struct OptionDef {
    std::string_view name;  // without the two dashes
    char shortName;         // 0 for none
    bool takesValue;
};

constexpr OptionDef GlobalOptions[] = {
    {"dir", 'd', true}, {"help", 'h', false}, {"version", 0, false}};
constexpr OptionDef NewOptions[] = {
    {"league", 'l', true},         {"name", 'n', true},          {"first-day", 0, true},
    {"season", 0, true},           {"win-points", 0, true},      {"tie-break", 0, true},
    {"promotion", 0, true},        {"promotion-extra", 0, true}, {"relegation", 0, true},
    {"relegation-extra", 0, true}, {"days-between", 0, true},    {"skip", 0, true},
    {"force", 'f', false},         {"fixtures", 0, true},        {"names", 0, true}};
constexpr OptionDef ImportOptions[] = {
    {"league", 'l', true}, {"layout", 0, true}, {"any-date", 0, false}, {"dates", 0, false}};
constexpr OptionDef ExportOptions[] = {
    {"league", 'l', true},           {"format", 0, true},
    {"output", 'o', true},           {"division-lines", 0, false},
    {"no-division-lines", 0, false}, {"encoding", 0, true},
    {"full-names", 0, false}};
constexpr OptionDef CheckOptions[] = {{"league", 'l', true}, {"repair", 0, false}};
constexpr OptionDef RescheduleOptions[] = {{"league", 'l', true}};
constexpr OptionDef NewSeasonOptions[] = {
    {"league", 'l', true},      {"with", 0, true},      {"fixtures", 0, true},
    {"with-fixtures", 0, true}, {"first-day", 0, true}, {"with-first-day", 0, true},
    {"days-between", 0, true},  {"skip", 0, true},      {"force", 'f', false}};

struct Command {
    std::string_view name;
    std::span<const OptionDef> options;
    std::string_view usage;
    std::string_view help;
};

constexpr std::string_view GeneralHelp =
    "Prepares and exchanges the leagues that pitchkeeper keeps. Both programs work on the\n"
    "league files of one directory: DIR, or the current directory when no --dir is given.\n"
    "\n"
    "Commands:\n"
    "  new      make a league: its four files, its fixture list and, when there is none,\n"
    "           Settings.REC\n"
    "  import   post results from a CSV file (plain or football-data.co.uk layout)\n"
    "  export   write the table (CSV, the printed text, an HTML page) or the fixtures (CSV)\n"
    "  check    compare the league table file with the scores; --repair mends it\n"
    "  reschedule  move a match to a new date\n"
    "  new-season  archive a finished season and make the next one\n"
    "\n"
    "  -d, --dir DIR  the league directory\n"
    "  -h, --help     show this text, or a command's with COMMAND --help\n"
    "      --version  show the version\n"
    "\n"
    "A command that changes a league refuses while pitchkeeper has the directory open.\n";

constexpr Command Commands[] = {
    {"new", NewOptions, "new --league CODE --name NAME --first-day DATE [OPTIONS] TEAM-LIST",
     "Makes a league from TEAM-LIST, a UTF-8 text file (\"-\" for standard input) with one\n"
     "team name a line: 2 to 24 teams, names of at most 15 characters, no name twice\n"
     "(ignoring case). Writes LeagInfo.CODE, LeagTabl.CODE, Fixtures.CODE and Scores.CODE,\n"
     "and Settings.REC naming the league when there is none; copies LeagHelp.TXT too when it\n"
     "is missing. The fixture list is a double round robin, one round every few days from\n"
     "the first match day; the second half mirrors the first with the grounds swapped.\n"
     "\n"
     "  -l, --league CODE        the league code: 1 to 3 letters or digits\n"
     "  -n, --name NAME          the league's name, at most 30 characters\n"
     "      --first-day DATE     the first round's day, as 2026-08-08\n"
     "      --season YEAR        the year the season starts (default: from --first-day)\n"
     "      --win-points N       points for a win, 1 to 9 (default 3)\n"
     "      --tie-break RULE     goal-difference (default) or goals-scored: what ranks\n"
     "                           teams level on points first\n"
     "      --promotion N        promoted places at the top (default 0)\n"
     "      --promotion-extra N  a further zone below them, marked by a line (default 0)\n"
     "      --relegation N       relegated places at the bottom (default 0)\n"
     "      --relegation-extra N a further zone above them, marked by a line (default 0)\n"
     "      --days-between N     days from one round to the next, 1 to 28 (default 7)\n"
     "      --skip DATE[..DATE]  no round on these days (a winter break); repeatable\n"
     "  -f, --force              replace a league of the same code\n"
     "\n"
     "      --fixtures FILE      the published fixture list instead of a round robin\n"
     "      --names FILE         the names file: table name, full name, other names\n"
     "\n"
     "A round that would fall on a skipped day, or on 29 February, moves to the next round\n"
     "day. The season must end by 31 July; a calendar that does not fit is refused.\n"
     "\n"
     "A line \"Full Name=Table Name\" of TEAM-LIST gives a team a full name beside the\n"
     "table's 15 characters; those names and the --names file go into Names.CODE, through\n"
     "which import and --fixtures match a team's names in any letter case.\n"
     "\n"
     "With --fixtures, FILE is a CSV of DATE,HOME,AWAY (an optional heading) or of\n"
     "football-data.co.uk's fixtures (Div,Date,Time,HomeTeam,AwayTeam, other columns\n"
     "ignored). The teams are the file's (or TEAM-LIST's, which must name the same teams);\n"
     "every home team meets every away team exactly once; every date lies in one season from\n"
     "August to July, whose first and last dates are the list's. Nothing is made unless every\n"
     "line is sound; a team that plays twice on one date is noted. --first-day,\n"
     "--days-between and --skip are for a round robin only.\n"},
    {"import", ImportOptions, "import [--league CODE] [OPTIONS] FILE",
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
     "unknown name is shown with the nearest known ones.\n"},
    {"export", ExportOptions, "export [--league CODE] [OPTIONS] table|fixtures|site",
     "Writes the league's table in table order with its marks (Ch champions, P promoted,\n"
     "R relegated, * points deducted), or its fixtures and results in date order, to standard\n"
     "output or to a file. \"site\" writes a small web site into the directory -o names: the\n"
     "table, the results and fixtures by date, a page per team and the results grid (HTML5,\n"
     "one style sheet, no scripts), all or nothing, replacing an earlier site there.\n"
     "\n"
     "  -l, --league CODE     the league (default: the one Settings.REC names)\n"
     "      --format F        table: csv (default), text (the printed league table) or html\n"
     "                        (one page for a website); fixtures: csv\n"
     "  -o, --output FILE     write FILE instead of standard output, all or nothing; never\n"
     "                        a league's file, Settings.REC, LPT1 or a save's dot-file\n"
     "      --division-lines, --no-division-lines\n"
     "                        text: print the dividing line above the relegation places or\n"
     "                        not (default: as the table screen last showed it)\n"
     "      --encoding E      text: cp437 (default, the printer's bytes) or utf8\n"
     "      --full-names      csv and html: the full names of Names.CODE\n"},
    {"check", CheckOptions, "check [--league CODE] [--repair]",
     "Recomputes every team's record from the league's scores, keeping its points deducted,\n"
     "and compares it with the league table file field by field. Reports each difference, and\n"
     "what no league can hold (a score outside 0..99, a team without a name, two teams of one\n"
     "name, bytes after the last record), and ends with status 1 when there is one.\n"
     "\n"
     "  -l, --league CODE  the league (default: the one Settings.REC names)\n"
     "      --repair       write the recomputed table (refused while a score is impossible)\n"},
    {"reschedule", RescheduleOptions, "reschedule [--league CODE] HOME AWAY DATE",
     "Moves the match of HOME against AWAY to DATE (2026-08-15 or 15/08/2026), which must lie\n"
     "in the league's season (August to July), and writes the fixtures file; the season's\n"
     "first or last date in the league information widens when DATE lies outside them. A\n"
     "played match keeps its result. The teams are named as import names them.\n"
     "\n"
     "  -l, --league CODE  the league (default: the one Settings.REC names)\n"},
    {"new-season", NewSeasonOptions, "new-season [--league CODE] [--with CODE] [OPTIONS]",
     "Makes next season's league from a finished one: the year one more, the same name,\n"
     "points, tie-break and zones, every record and deduction cleared, and fixtures made as\n"
     "new makes them. With --with, the lower division of the same directory: the teams\n"
     "relegated from the league and those promoted from the lower one change places, as the\n"
     "final tables decide (the last relegation places and the first promotion places, in\n"
     "table order). First the finished seasons go whole into archive/CODE-YEAR/: their four\n"
     "files, names file, help file, the table as CSV, text and HTML, the fixtures as CSV and\n"
     "a Settings.REC, so that \"pitchkeeper archive/CODE-YEAR\" opens a season as it ended.\n"
     "\n"
     "  -l, --league CODE        the league (default: the one Settings.REC names)\n"
     "      --with CODE          the lower division, rolled over with it\n"
     "      --fixtures FILE      the league's published fixture list, as new takes it\n"
     "      --with-fixtures FILE the lower division's\n"
     "      --first-day DATE     the first round's day (default: 52 weeks after the last\n"
     "                           season's, on the same weekday)\n"
     "      --with-first-day DATE  the lower division's\n"
     "      --days-between N     days from one round to the next, 1 to 28 (default 7)\n"
     "      --skip DATE[..DATE]  no round on these days; repeatable\n"
     "  -f, --force              roll over a season that still has matches to play\n"},
};

struct Parsed {
    const Command* command = nullptr;
    std::vector<std::string> positional;
    std::map<std::string, std::vector<std::string>, std::less<>> options;
    bool help = false;
    bool version = false;
    // File options as the user gave them, where the value became an absolute path.
    std::map<std::string, std::string, std::less<>> shown;

    bool Has(std::string_view name) const { return options.find(name) != options.end(); }
    std::optional<std::string> Value(std::string_view name) const {
        const auto it = options.find(name);
        if (it == options.end()) return std::nullopt;
        return it->second.back();
    }
    std::string Shown(std::string_view name) const {
        const auto it = shown.find(name);
        return it != shown.end() ? it->second : Value(name).value_or("");
    }
    std::vector<std::string> Values(std::string_view name) const {
        const auto it = options.find(name);
        return it == options.end() ? std::vector<std::string>{} : it->second;
    }
};

std::string UsageOf(const Command* command) {
    return "Usage: " + std::string(ProgramName) + " [--dir DIR] " +
           (command == nullptr ? std::string("COMMAND [OPTIONS]") : std::string(command->usage));
}

[[noreturn]] void UsageError(const Command* command, const std::string& problem) {
    std::string hint = command == nullptr ? std::string(ProgramName) + " --help"
                                          : std::string(ProgramName) + " " +
                                                std::string(command->name) + " --help";
    Refuse(leaguetool::UsageStatus, problem,
           UsageOf(command) + "\nTry \"" + hint + "\" for more.\n");
}

// CLI11's names for an option: "-l,--league", "--first-day".
std::string OptionNames(const OptionDef& def) {
    std::string names = "--" + std::string(def.name);
    if (def.shortName != 0) names = std::string("-") + def.shortName + "," + names;
    return names;
}

// The values each option collects: one a use (so --skip repeats and the last --league
// counts), or an empty text for each use of a flag.
struct Collected {
    const OptionDef* def;
    CLI::Option* option;
    std::vector<std::string> values;
};

void AddOptions(CLI::App& app, std::span<const OptionDef> defs, std::vector<Collected>& into) {
    for (const OptionDef& def : defs) into.push_back({&def, nullptr, {}});
    for (std::size_t k = into.size() - defs.size(); k < into.size(); ++k) {
        Collected& c = into[k];
        if (c.def->takesValue) {
            c.option = app.add_option(OptionNames(*c.def), c.values)
                           ->expected(1)
                           ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
                           ->allow_extra_args(false);
        } else {
            c.option = app.add_flag(OptionNames(*c.def))->disable_flag_override();
        }
    }
}

// CLI11's refusal in the words of the other messages: "--layout: 1 required TEXT missing"
// and "repair was given a disallowed flag override".
[[noreturn]] void RefuseParse(const CLI::ParseError& error, const Command* command) {
    const std::string what = error.what();
    if (what.find("disallowed flag override") != std::string::npos)
        UsageError(command, "the option --" + what.substr(0, what.find(' ')) + " takes no value");
    if (what.find("required") != std::string::npos && what.rfind("-", 0) == 0)
        UsageError(command, "the option " + what.substr(0, what.find(':')) + " needs a value");
    UsageError(command, charset::Shown(what));
}

// The words CLI11 did not take: an unknown command or option.
void RefuseLeftOver(const Parsed& parsed, const std::vector<std::string>& left) {
    if (left.empty()) return;
    const std::string& first = left.front();
    if (parsed.command == nullptr && (first.empty() || first.front() != '-')) {
        if (parsed.help || parsed.version) return;
        UsageError(nullptr, "unknown command \"" + charset::Shown(first) + "\"");
    }
    UsageError(parsed.command,
               "unknown option \"" + charset::Shown(first) + "\"" +
                   (parsed.command == nullptr ? std::string()
                                              : " for " + std::string(parsed.command->name)));
}

// The command line through CLI11: options before or after the command, short forms, values
// as "--opt VALUE" or "--opt=VALUE" ("-oFILE" too), "--" before positional words. Its own
// help is off: each command's help is ours.
Parsed Parse(std::span<const std::string_view> arguments) {
    CLI::App app{"", std::string(ProgramName)};
    app.set_help_flag();
    std::vector<Collected> global;
    AddOptions(app, GlobalOptions, global);
    struct Sub {
        const Command* command;
        CLI::App* app;
        std::vector<Collected> options;
        std::vector<std::string> positional;
    };
    std::vector<Sub> subs(std::size(Commands));
    for (std::size_t k = 0; k < subs.size(); ++k) {
        Sub& sub = subs[k];
        sub.command = &Commands[k];
        sub.app = app.add_subcommand(std::string(sub.command->name));
        sub.app->set_help_flag();
        sub.app->fallthrough();  // --dir, --help and --version after the command too
        sub.app->allow_extras();
        AddOptions(*sub.app, sub.command->options, sub.options);
        sub.app->add_option("words", sub.positional);
    }
    app.require_subcommand(0, 1);
    app.allow_extras();

    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    Parsed parsed;
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& error) {
        for (const Sub& sub : subs)
            if (sub.app->parsed()) parsed.command = sub.command;
        RefuseParse(error, parsed.command);
    }
    const Sub* chosen = nullptr;
    for (const Sub& sub : subs)
        if (sub.app->parsed()) chosen = &sub;
    std::vector<const Collected*> given;
    for (const Collected& c : global) given.push_back(&c);
    if (chosen != nullptr) {
        parsed.command = chosen->command;
        parsed.positional = chosen->positional;
        for (const Collected& c : chosen->options) given.push_back(&c);
    }
    for (const Collected* c : given) {
        const std::size_t uses = c->option->count();
        if (uses == 0) continue;
        auto& values = parsed.options[std::string(c->def->name)];
        values = c->def->takesValue ? c->values : std::vector<std::string>(uses);
    }
    parsed.help = parsed.Has("help");
    parsed.version = parsed.Has("version");
    std::vector<std::string> left = app.remaining();
    if (chosen != nullptr) {
        const std::vector<std::string> more = chosen->app->remaining();
        left.insert(left.begin(), more.begin(), more.end());
    }
    // CLI11 may hand back the "--" that ended the options; it is no word of its own.
    left.erase(std::remove(left.begin(), left.end(), std::string("--")), left.end());
    RefuseLeftOver(parsed, left);
    return parsed;
}

// ---- Values of options --------------------------------------------------------------------

// A number option, read straight into its range: nothing is computed from a value outside it.
int IntegerOption(const Parsed& parsed, std::string_view name, int fallback, int least, int most) {
    const std::optional<std::string> text = parsed.Value(name);
    if (!text) return fallback;
    long long value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    const bool whole = !text->empty() && end == text->data() + text->size();
    if (!whole || error != std::errc() || value < least || value > most)
        UsageError(parsed.command, "--" + std::string(name) + " needs a whole number from " +
                                       std::to_string(least) + " to " + std::to_string(most) +
                                       ", not \"" + charset::Shown(*text) + "\"");
    return static_cast<int>(value);
}

std::string RequiredOption(const Parsed& parsed, std::string_view name) {
    const std::optional<std::string> value = parsed.Value(name);
    if (!value) UsageError(parsed.command, "the option --" + std::string(name) + " is required");
    return *value;
}

civildate::Date DateOption(const Parsed& parsed, const std::string& text, std::string_view name) {
    const std::optional<civildate::Date> date = civildate::ParseIso(text);
    if (!date)
        UsageError(parsed.command, "--" + std::string(name) +
                                       " needs a date such as 2026-08-08, not \"" +
                                       charset::Shown(text) + "\"");
    return *date;
}

newleague::DateRange SkipOption(const Parsed& parsed, const std::string& text) {
    const std::size_t dots = text.find("..");
    if (dots == std::string::npos) {
        const civildate::Date day = DateOption(parsed, text, "skip");
        return {day, day};
    }
    return {DateOption(parsed, text.substr(0, dots), "skip"),
            DateOption(parsed, text.substr(dots + 2), "skip")};
}

std::string OnePositional(const Parsed& parsed, const char* what) {
    if (parsed.positional.size() != 1)
        UsageError(parsed.command, parsed.positional.empty()
                                       ? std::string("no ") + what + " given"
                                       : std::string("more than one ") + what + " given");
    return parsed.positional.front();
}

// ---- Files outside the league directory ---------------------------------------------------

// A path named on the command line, made absolute before the move into the league directory.
std::string Absolute(const std::string& path) {
    if (path == "-") return path;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.string();
}

std::string Slurp(std::istream& stream) {
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// The whole of an input file, or of standard input for "-". A directory or a file that is
// not there is missing input (66); a file that cannot be read is too.
std::string ReadInput(const std::string& path, const std::string& shown, std::istream& in) {
    if (path == "-") return Slurp(in);
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        Refuse(leaguetool::NoInputStatus, "\"" + charset::Shown(shown) + "\" is a directory");
    std::ifstream file(path, std::ios::binary);
    if (!file)
        Refuse(leaguetool::NoInputStatus,
               "cannot read \"" + charset::Shown(shown) + "\": " + std::strerror(errno));
    std::string text = Slurp(file);
    if (file.bad())
        Refuse(leaguetool::NoInputStatus, "cannot read \"" + charset::Shown(shown) + "\"");
    return text;
}

void WriteOutput(const std::optional<std::string>& path, const std::string& bytes,
                 std::ostream& out) {
    if (!path || *path == "-") {
        outputfile::WriteStandard(out, bytes);
    } else {
        outputfile::Write(*path, bytes);
    }
}

// The help file beside the installed program, or the one of the source tree it was built
// from: a new league's directory gets a copy, so the help buttons work there.
std::optional<std::vector<std::uint8_t>> HelpFileToCopy(const std::string& programPath) {
    std::vector<std::filesystem::path> candidates;
    if (!programPath.empty()) {
        const std::filesystem::path bin = std::filesystem::path(programPath).parent_path();
        candidates.push_back(bin / ".." / PK_INSTALL_DATADIR / HelpFileName);
    }
    candidates.push_back(std::filesystem::path(PK_SOURCE_DATADIR) / HelpFileName);
    for (const auto& candidate : candidates) {
        std::ifstream file(candidate, std::ios::binary);
        if (!file) continue;
        const std::string text = Slurp(file);
        if (!text.empty()) return std::vector<std::uint8_t>(text.begin(), text.end());
    }
    return std::nullopt;
}

// ---- The league directory -----------------------------------------------------------------

// How a command uses the league directory. A command that changes a league holds the lock
// for its whole run; one that only reads takes it only to make good a broken-off save, so it
// can read while Pitchkeeper runs and never asks whether the files could be replaced.
enum class Access { Change, Read };

// Makes good a save that a killed or crashed run broke off, before anything is read. A
// reader that finds one while the directory is held cannot tell a save under way from a
// broken one, and refuses rather than read half of it.
void RecoverDirectory(Access access) {
    if (access == Access::Change) {
        dosfile::RecoverSave();
        return;
    }
    if (!dosfile::SaveLeftBehind()) return;
    try {
        const toollock::ToolLock lock;
        dosfile::RecoverSave();
    } catch (const leaguetool::Refusal& refusal) {
        // Whoever holds the directory is saving into it now.
        Refuse(refusal.status, "the leagues in this directory are being saved (" +
                                   std::string(refusal.message.rfind("another", 0) == 0
                                                   ? "by another pitchkeeper-league command"
                                                   : "by Pitchkeeper") +
                                   "); try again in a moment.");
    }
}

// Where the put-back's line goes: the standard error of the run.
std::ostream* diagnostics = &std::cerr;

// Changes a session of Pitchkeeper kept in the league's journal but never saved. A command
// that changes the league puts them back and saves them first, as the program's start does;
// the others read the league as it will be, in memory only, and leave every file alone.
void PutBackChanges(Access access) {
    const bool changing = access == Access::Change;
    const changejournal::PutBack outcome = changejournal::PutBackJournal(
        changing ? changejournal::Keep::Saved : changejournal::Keep::InMemory);
    if (!outcome.found) return;
    std::string line = changejournal::PutBackText(outcome);
    if (!changing && outcome.fault.empty()) {
        const int n = outcome.changes;
        line = "read with the " + std::to_string(n) + (n == 1 ? " change" : " changes") +
               " of a session that ended without saving put back, in memory only (" +
               changejournal::FileName(league::Current().params.leagueCode) +
               " is kept until pitchkeeper or a changing command saves them).";
    }
    *diagnostics << ProgramName << ": " << line << '\n';
}

// Unsaved changes of a league that `new` replaces belong to the old league: kept aside, before
// the new files are written, so that they are never put back onto the new one.
void SetAsideOldJournal(const league::LeagueCode& code) {
    const std::string aside = changejournal::SetAside(code);
    if (aside.empty()) return;
    *diagnostics << ProgramName << ": the changes a session of pitchkeeper left unsaved in the "
                 << "league replaced are kept in " << aside << ", not put back.\n";
}

// The league the command names, or the one Settings.REC names; read with the program's own
// loading steps, after RecoverDirectory, then with the changes of its journal put back.
void OpenLeague(const Parsed& parsed, Access access) {
    league::LeagueCode code;
    if (const auto given = parsed.Value("league")) {
        code = *given;
        if (code.empty() || code.size() > 3 || !dosfile::IsSafeName(code))
            UsageError(parsed.command, "\"" + charset::Shown(code) + "\" is not a league code");
    } else if (dosfile::FindFile(settings::FileName)) {
        settings::ReadSettings();
        code = league::Current().params.leagueCode;
    } else {
        UsageError(parsed.command, "no league given, and no Settings.REC here to name one");
    }
    if (!dosfile::FindFile(leagueinfo::InfoFileName(code)))
        Refuse(leaguetool::NoInputStatus, "there is no league " + charset::Shown(code) +
                                              " here (no " + leagueinfo::InfoFileName(code) + ")");
    leagueinfo::ReadLeagueFiles(code);
    if (access == Access::Change) leagueinfo::CheckSaveFiles();
    PutBackChanges(access);
}

// A league of the directory by its code, with its journal put back and saved; nothing when
// there is no such league (the command refuses it in its own words).
void PutBackJournalOf(const league::LeagueCode& code) {
    if (!dosfile::FindFile(leagueinfo::InfoFileName(code))) return;
    if (!dosfile::FindFile(changejournal::FileName(code))) return;
    leagueinfo::ReadLeagueFiles(code);
    leagueinfo::CheckSaveFiles();
    PutBackChanges(Access::Change);
}

std::string Counted(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string LeagueTitle() {
    const league::LeagueParameters& p = league::Current().params;
    return p.leagueCode + ", " + charset::Cp437ToUtf8(charset::Printable(p.leagueName)) + " " +
           text::SeasonText();
}

void SaveTableAndScores() {
    dosfile::Save save;
    tablefile::WriteLeagueTable(save);
    fixturefiles::WriteScores(save);
    save.Commit();
}

// ---- new ----------------------------------------------------------------------------------

// The faults of a file, each after the file's name, and the line that ends the refusal.
// No more than the first MostFaultsShown, and a count of the rest: a file of a million bad
// lines says so in a screenful.
constexpr std::size_t MostFaultsShown = 50;

std::string FaultLines(const std::string& shown, const std::vector<std::string>& faults) {
    std::string message;
    for (std::size_t i = 0; i < faults.size() && i < MostFaultsShown; ++i)
        message += shown + ": " + faults[i] + "\n";
    if (faults.size() > MostFaultsShown)
        message += shown + ": and " + Counted(faults.size() - MostFaultsShown, "fault", "faults") +
                   " more\n";
    return message;
}

[[noreturn]] void RefuseFaults(const std::string& shown, const std::vector<std::string>& faults,
                               const std::string& last) {
    Refuse(leaguetool::DataStatus, FaultLines(shown, faults) + last);
}

std::string ShownInput(const std::string& path, const std::string& given) {
    return path == "-" ? "standard input" : charset::Shown(given);
}

// A fixture list as UTF-8 text; one saved as UTF-16 is named as such, as import names it.
std::string ReadFixtureList(const std::string& path, const std::string& shown, std::istream& in) {
    std::string text = ReadInput(path, shown, in);
    if (resultsimport::IsUtf16(text))
        Refuse(leaguetool::DataStatus, ShownInput(path, shown) + " is UTF-16: save it as UTF-8");
    return text;
}

// What new makes besides the plan: the names of its teams, and a fixture list's dates.
struct NewInputs {
    teamnames::Names names;
    std::optional<fixturelist::League> list;
};

// The names file given with --names, and the "Full Name=Table Name" lines of the team list.
teamnames::Names NamesFromOptions(const Parsed& parsed, const teamnames::Names& fromList,
                                  std::istream& in) {
    teamnames::Names names = fromList;
    if (const auto path = parsed.Value("names")) {
        std::vector<std::string> faults;
        const std::string shown = parsed.Shown("names");
        const teamnames::Names file = teamnames::Parse(ReadInput(*path, shown, in), faults);
        if (!faults.empty()) RefuseFaults(ShownInput(*path, shown), faults, "Nothing made.");
        for (const teamnames::Team& t : file.teams) {
            if (const auto at = teamnames::Find(names, t.table)) {
                names.teams[*at] = t;
            } else {
                names.teams.push_back(t);
            }
        }
    }
    // The team list's names and the file's together must still name one team each.
    if (const std::vector<std::string> clashes = teamnames::Clashes(names); !clashes.empty()) {
        std::string message;
        for (const std::string& c : clashes) message += c + "\n";
        Refuse(leaguetool::DataStatus, message +
                                           "Nothing made: a name that stands for two teams "
                                           "could put a result on the wrong match.");
    }
    return names;
}

newleague::Plan PlanFromOptions(const Parsed& parsed, const std::string& shownList,
                                std::istream& in, NewInputs& inputs) {
    newleague::Plan plan;
    plan.code = newleague::CheckedCode(RequiredOption(parsed, "league"));
    const std::string name = RequiredOption(parsed, "name");
    const std::optional<std::string> name437 = charset::Utf8ToCp437(name);
    if (!name437)
        Refuse(leaguetool::DataStatus, "the league name \"" + charset::Shown(name) +
                                           "\" has a character that Pitchkeeper cannot show");
    plan.leagueName = *name437;
    const std::optional<std::string> fixtures = parsed.Value("fixtures");
    if (fixtures) {
        for (const char* roundRobinOnly : {"first-day", "days-between", "skip"})
            if (parsed.Has(roundRobinOnly))
                UsageError(parsed.command, "--" + std::string(roundRobinOnly) +
                                               " makes a round robin; --fixtures gives the dates");
        if (parsed.positional.size() > 1)
            UsageError(parsed.command, "more than one team list given");
    } else {
        plan.firstMatchDay = DateOption(parsed, RequiredOption(parsed, "first-day"), "first-day");
    }
    plan.seasonStartYear =
        IntegerOption(parsed, "season", 0, newleague::MinSeasonYear, newleague::MaxSeasonYear);
    plan.pointsForWin = IntegerOption(parsed, "win-points", 3, 1, newleague::MaxPointsForWin);
    const std::string rule = parsed.Value("tie-break").value_or("goal-difference");
    if (rule != "goal-difference" && rule != "goals-scored")
        UsageError(parsed.command, "--tie-break is goal-difference or goals-scored, not \"" +
                                       charset::Shown(rule) + "\"");
    plan.goalDifferenceFirst = rule == "goal-difference";
    constexpr int MaxPlaces = league::MaxTeams;
    plan.promotionPlaces = IntegerOption(parsed, "promotion", 0, 0, MaxPlaces);
    plan.promotionZoneExtra = IntegerOption(parsed, "promotion-extra", 0, 0, MaxPlaces);
    plan.relegationPlaces = IntegerOption(parsed, "relegation", 0, 0, MaxPlaces);
    plan.relegationZoneExtra = IntegerOption(parsed, "relegation-extra", 0, 0, MaxPlaces);
    plan.daysBetweenRounds =
        IntegerOption(parsed, "days-between", 7, 1, newleague::MaxDaysBetweenRounds);
    for (const std::string& skip : parsed.Values("skip"))
        plan.skips.push_back(SkipOption(parsed, skip));

    std::optional<std::vector<std::string>> teamList;  // UTF-8 table names
    teamnames::SplitList split;
    if (!fixtures || !parsed.positional.empty()) {
        const std::string listPath = OnePositional(parsed, "team list");
        split = teamnames::SplitTeamList(ReadInput(listPath, shownList, in));
        plan.teams = newleague::ReadTeamList(split.tableNames);
        teamList.emplace();
        for (const std::string& t : plan.teams) teamList->push_back(charset::Cp437ToUtf8(t));
    }
    inputs.names = NamesFromOptions(parsed, split.names, in);
    if (fixtures) {
        const std::optional<int> season =
            plan.seasonStartYear != 0 ? std::optional<int>(plan.seasonStartYear) : std::nullopt;
        inputs.list =
            fixturelist::ReadLeague(ReadFixtureList(*fixtures, parsed.Shown("fixtures"), in),
                                    teamList, inputs.names, season);
        if (!inputs.list->faults.empty())
            RefuseFaults(ShownInput(*fixtures, parsed.Shown("fixtures")), inputs.list->faults,
                         "Nothing made: " + Counted(inputs.list->faults.size(), "fault", "faults") +
                             " to mend first.");
        std::string names;
        for (const std::string& t : inputs.list->teams) names += t + "\n";
        plan.teams = newleague::ReadTeamList(names);
        plan.firstMatchDay =
            std::min_element(inputs.list->matches.begin(), inputs.list->matches.end(),
                             [](const auto& a, const auto& b) { return a.date < b.date; })
                ->date;
        plan.seasonStartYear = inputs.list->seasonYear;
    }
    newleague::CheckPlan(plan);
    return plan;
}

// The names file of a new league: written when a team has a name beside its table name.
std::optional<newleague::ExtraFile> NamesFile(const newleague::Plan& plan,
                                              const teamnames::Names& given) {
    teamnames::Names names;
    bool any = false;
    for (const std::string& t : plan.teams) {
        const std::string utf8 = charset::Cp437ToUtf8(t);
        teamnames::Team team{utf8, utf8, {}};
        if (const auto at = teamnames::Find(given, utf8)) {
            team.full = given.teams[*at].full;
            team.others = given.teams[*at].others;
            any = any || team.full != utf8 || !team.others.empty();
        }
        names.teams.push_back(team);
    }
    if (!any) return std::nullopt;
    const std::string text = teamnames::Text(names);
    return newleague::ExtraFile{teamnames::FileName(plan.code),
                                std::vector<std::uint8_t>(text.begin(), text.end())};
}

// The settings file of the directory is left alone; when it names another league, the user
// has to change to the new one in the program. A settings file that cannot be read is the
// program's to report.
void SayWhichLeagueOpens(const league::LeagueCode& made, std::ostream& out) {
    try {
        settings::ReadSettings();
    } catch (const rt::FatalError&) {
        return;
    }
    const league::LeagueCode inUse = league::Current().params.leagueCode;
    if (!charset::SameIgnoringCase(inUse, made))
        out << "Settings.REC names the league " << charset::Printable(inUse)
            << ": change to the new one from pitchkeeper's League menu.\n";
}

int RunNew(const Parsed& parsed, const std::string& shownList, std::istream& in, std::ostream& out,
           const std::string& programPath) {
    NewInputs inputs;
    newleague::Plan plan = PlanFromOptions(parsed, shownList, in, inputs);
    const toollock::ToolLock lock;
    RecoverDirectory(Access::Change);
    const std::vector<std::string> existing = newleague::ExistingFiles(plan.code);
    if (!existing.empty() && !parsed.Has("force")) {
        std::string names;
        for (const std::string& n : existing) names += (names.empty() ? "" : ", ") + n;
        Refuse(leaguetool::CannotCreate, "the league " + plan.code + " exists already (" + names +
                                             "); give --force to replace it");
    }
    if (inputs.list) {
        newleague::SetUpLeague(plan);
        fixturelist::PutDates(*inputs.list);
    } else {
        newleague::BuildLeague(plan);
    }
    std::vector<newleague::ExtraFile> extra;
    const auto namesFile = NamesFile(plan, inputs.names);
    if (namesFile) extra.push_back(*namesFile);
    const bool copyHelp = !dosfile::FindFile(HelpFileName);
    if (copyHelp) {
        if (auto help = HelpFileToCopy(programPath)) extra.push_back({HelpFileName, *help});
    }
    SetAsideOldJournal(plan.code);
    const bool wroteSettings = newleague::WriteLeague(extra);

    const league::LeagueParameters& p = league::Current().params;
    const std::string span =
        " from " + calendar::LongDateText(p.seasonFirstDate.month, p.seasonFirstDate.day) + " to " +
        calendar::LongDateText(p.seasonLastDate.month, p.seasonLastDate.day) + ".\n";
    if (inputs.list) {
        out << "Made the league " << LeagueTitle() << " from its fixture list: " << p.teamCount
            << " teams, " << inputs.list->matches.size() << " matches" << span;
        for (const std::string& note : inputs.list->notes)
            out << "Note: " << ShownInput(*parsed.Value("fixtures"), parsed.Shown("fixtures"))
                << ": " << note << "\n";
    } else {
        out << "Made the league " << LeagueTitle() << ": " << p.teamCount << " teams, "
            << roundrobin::RoundCount(p.teamCount) << " rounds" << span;
    }
    if (namesFile) out << "Wrote " << namesFile->name << ": the teams' other names.\n";
    if (wroteSettings) {
        out << "Wrote Settings.REC: pitchkeeper opens this league.\n";
    } else {
        SayWhichLeagueOpens(plan.code, out);
    }
    if (copyHelp && extra.size() > (namesFile ? 1u : 0u))
        out << "Copied " << HelpFileName << " beside it.\n";
    return 0;
}

// ---- import -------------------------------------------------------------------------------

resultsimport::Layout LayoutOption(const Parsed& parsed) {
    const std::string layout = parsed.Value("layout").value_or("auto");
    if (layout == "auto") return resultsimport::Layout::Auto;
    if (layout == "plain") return resultsimport::Layout::Plain;
    if (layout == "football-data") return resultsimport::Layout::FootballData;
    UsageError(parsed.command,
               "--layout is auto, plain or football-data, not \"" + charset::Shown(layout) + "\"");
}

// "N lines to mend": the lines with a fault, however many each has.
std::string FaultSummary(const std::vector<std::string>& faults) {
    std::set<std::string_view> lines;
    for (const std::string& fault : faults)
        lines.insert(std::string_view(fault).substr(0, fault.find(':')));
    return "Nothing imported: " + Counted(lines.size(), "line", "lines") + " to mend first.";
}

// The fixtures file, and the league information with the season's first and last dates.
void SaveFixturesAndInfo() {
    dosfile::Save save;
    fixturefiles::WriteFixtures(save);
    leagueinfo::WriteLeagueInfo(save);
    save.Commit();
}

std::string MovedText(const reschedule::Applied& applied) {
    const league::LeagueParameters& p = league::Current().params;
    std::string text = Counted(static_cast<std::size_t>(applied.moved), "match", "matches") +
                       " moved, " + std::to_string(applied.unchanged) + " on that date already";
    if (applied.widened)
        text += "; the season now runs from " +
                calendar::LongDateText(p.seasonFirstDate.month, p.seasonFirstDate.day) + " to " +
                calendar::LongDateText(p.seasonLastDate.month, p.seasonLastDate.day);
    return text + ".\n";
}

int ImportDates(const std::string& text, const std::string& shownName, std::ostream& out) {
    const reschedule::Reading reading = reschedule::ReadMoves(text);
    if (!reading.faults.empty())
        RefuseFaults(shownName, reading.faults, FaultSummary(reading.faults));
    if (reading.moves.empty()) Refuse(leaguetool::DataStatus, shownName + " holds no dates");
    const reschedule::Applied applied = reschedule::Apply(reading.moves);
    SaveFixturesAndInfo();
    out << "New dates for " << LeagueTitle() << ": " << MovedText(applied);
    return 0;
}

int RunImport(const Parsed& parsed, std::istream& in, std::ostream& out,
              const std::string& inputPath) {
    const resultsimport::Layout layout = LayoutOption(parsed);
    if (parsed.Has("dates") && parsed.Has("any-date"))
        UsageError(parsed.command, "--any-date is for results; --dates gives each match its date");
    const std::string shownName =
        inputPath == "-" ? "standard input" : charset::Shown(parsed.positional.front());
    const toollock::ToolLock lock;
    RecoverDirectory(Access::Change);
    OpenLeague(parsed, Access::Change);
    const std::string text = ReadInput(inputPath, parsed.positional.front(), in);
    if (resultsimport::IsUtf16(text))
        Refuse(leaguetool::DataStatus, shownName + " is UTF-16: save it as UTF-8");
    if (parsed.Has("dates")) return ImportDates(text, shownName, out);
    const resultsimport::Reading reading =
        resultsimport::ReadResults(text, layout, parsed.Has("any-date"));
    if (!reading.faults.empty())
        RefuseFaults(shownName, reading.faults, FaultSummary(reading.faults));
    if (reading.resultLines == 0) Refuse(leaguetool::DataStatus, shownName + " holds no results");
    const resultsimport::Posted posted = resultsimport::PostResults(reading.results);
    SaveTableAndScores();
    out << "Imported " << Counted(reading.results.size(), "result", "results") << " into "
        << LeagueTitle() << ": " << posted.added << " new, " << posted.changed << " changed, "
        << posted.unchanged << " as they were; " << posted.postponed << " postponed.\n";
    return 0;
}

// ---- export -------------------------------------------------------------------------------

// The printed table's dividing line: as asked, or as the table screen last showed it (on
// when there are no settings yet, as a new league starts). Read before the league, which
// the settings file must not overwrite.
bool DivisionLines(const Parsed& parsed) {
    if (parsed.Has("division-lines")) return true;
    if (parsed.Has("no-division-lines")) return false;
    if (!dosfile::FindFile(settings::FileName)) return true;
    settings::ReadSettings();
    return settings::Current().showDivisionLines != 0;
}

int ExportSite(const Parsed& parsed, const std::optional<std::string>& output, std::ostream& out) {
    if (!output || *output == "-")
        UsageError(parsed.command, "export site needs -o DIR, the directory for its pages");
    for (const char* other :
         {"format", "encoding", "full-names", "division-lines", "no-division-lines"})
        if (parsed.Has(other))
            UsageError(parsed.command, "--" + std::string(other) + " is not for the site");
    RecoverDirectory(Access::Read);
    OpenLeague(parsed, Access::Read);
    const std::vector<seasonarchive::File> pages =
        leaguesite::Pages(teamnames::ForLeague(teamnames::Use::Showing));
    leaguesite::Write(*output, pages);
    out << "Wrote the site of " << LeagueTitle() << ": " << pages.size() << " files in "
        << charset::Shown(*parsed.Value("output")) << ".\n";
    return 0;
}

int RunExport(const Parsed& parsed, std::ostream& out, const std::optional<std::string>& output) {
    const std::string what = OnePositional(parsed, "kind (table or fixtures)");
    const std::string format = parsed.Value("format").value_or("csv");
    if (what != "table" && what != "fixtures" && what != "site")
        UsageError(parsed.command,
                   "export table, fixtures or site, not \"" + charset::Shown(what) + "\"");
    if (what == "site") return ExportSite(parsed, output, out);
    const bool table = what == "table";
    if (format != "csv" && !(table && (format == "text" || format == "html")))
        UsageError(parsed.command, "the " + what + " is exported as " +
                                       (table ? "csv, text or html" : "csv") + ", not \"" +
                                       charset::Shown(format) + "\"");
    const std::string encoding = parsed.Value("encoding").value_or("cp437");
    if (encoding != "cp437" && encoding != "utf8")
        UsageError(parsed.command,
                   "--encoding is cp437 or utf8, not \"" + charset::Shown(encoding) + "\"");
    RecoverDirectory(Access::Read);
    const bool divisionLines = table && format == "text" && DivisionLines(parsed);
    OpenLeague(parsed, Access::Read);
    std::string bytes;
    std::optional<teamnames::Names> fullNames;
    if (parsed.Has("full-names")) fullNames = teamnames::ForLeague(teamnames::Use::Showing);
    const teamnames::Names* names = fullNames ? &*fullNames : nullptr;
    if (!table) {
        bytes = leagueexport::FixturesCsv(names);
    } else if (format == "csv") {
        bytes = leagueexport::TableCsv(names);
    } else if (format == "html") {
        bytes = leagueexport::TableHtml(names);
    } else {
        bytes = leagueexport::TableText(divisionLines);
        if (encoding == "utf8") bytes = charset::Cp437ToUtf8(bytes);
    }
    WriteOutput(output, bytes, out);
    return 0;
}

// ---- check --------------------------------------------------------------------------------

// The names live only in the table file, so one that ends early leaves nothing to rebuild
// the table from: say what to do instead of the bare error number.
void OpenCheckedLeague(const Parsed& parsed, Access access) {
    try {
        OpenLeague(parsed, access);
    } catch (const rt::FatalError& error) {
        if (error.code != rt::ReadPastEnd || error.place.rfind("ReadLeagueTable", 0) != 0) throw;
        Refuse(error.code, error.place.substr(error.place.find(' ') + 1) +
                               " ends before its last team's record, and the team names are "
                               "kept only there, so it cannot be rebuilt from the scores: put "
                               "back a copy from a backup, or make the league again with \"" +
                               std::string(ProgramName) + " new --force\".");
    }
}

int RunCheck(const Parsed& parsed, std::ostream& out) {
    if (!parsed.positional.empty())
        UsageError(parsed.command, "check takes no file, not \"" +
                                       charset::Shown(parsed.positional.front()) + "\"");
    const bool repair = parsed.Has("repair");
    std::optional<toollock::ToolLock> lock;
    if (repair) lock.emplace();
    RecoverDirectory(repair ? Access::Change : Access::Read);
    OpenCheckedLeague(parsed, repair ? Access::Change : Access::Read);
    const league::LeagueCode& code = league::Current().params.leagueCode;
    const std::string tableFile = tablefile::TableFileName(code);
    const std::string scoresFile = fixturefiles::ScoresFileName(code);
    const std::size_t tableBytes = dosfile::ReadFile(tableFile, "ReadLeagueTable").size();
    const std::vector<std::string> impossible = leaguecheck::Impossibilities(tableBytes);
    if (repair && leaguecheck::HasImpossibleScore()) {
        std::string message;
        for (const std::string& line : impossible) message += line + "\n";
        Refuse(leaguetool::DataStatus, message + "Nothing repaired: a table cannot be made from " +
                                           scoresFile + " while it holds a score no match has.");
    }
    const std::vector<leaguecheck::Difference> differences = leaguecheck::Compare();
    std::vector<int> teams;
    for (const leaguecheck::Difference& d : differences) {
        if (teams.empty() || teams.back() != d.team) teams.push_back(d.team);
        out << leaguecheck::ShownName(d.team) << " (team " << d.team << "): " << d.field << " is "
            << d.inTable << " in " << tableFile << ", " << d.fromScores << " from the scores\n";
    }
    for (const std::string& line : impossible) out << line << "\n";
    if (differences.empty() && impossible.empty()) {
        out << tableFile << " agrees with " << scoresFile << " ("
            << Counted(static_cast<std::size_t>(league::Current().params.teamCount), "team",
                       "teams")
            << ").\n";
        return 0;
    }
    const std::string count = Counted(differences.size(), "difference", "differences") + " in " +
                              Counted(teams.size(), "team", "teams");
    const std::string faults = Counted(impossible.size(), "fault", "faults");
    if (!repair) {
        if (!differences.empty())
            out << count << "; \"" << ProgramName
                << " check --repair\" writes the table the scores give.\n";
        if (!impossible.empty()) out << faults << " that no league can have.\n";
        return leaguetool::DifferencesFound;
    }
    // Writing the table mends every difference and drops bytes after its records; a name
    // is the user's to mend.
    const std::size_t records =
        static_cast<std::size_t>(league::Current().params.teamCount) * tablefile::RecordBytes;
    const bool extraBytes = tableBytes > records;
    if (!differences.empty() || extraBytes) {
        leaguecheck::Repair();
        dosfile::Save save;
        tablefile::WriteLeagueTable(save);
        save.Commit();
        out << (differences.empty() ? std::string("The table") : count) << " mended: " << tableFile
            << " now agrees with " << scoresFile << ".\n";
    }
    const std::size_t left = impossible.size() - (extraBytes ? 1 : 0);
    if (left == 0) return 0;
    out << Counted(left, "fault", "faults") << " in the team names left to mend by hand.\n";
    return leaguetool::DifferencesFound;
}

// ---- reschedule ---------------------------------------------------------------------------

int TeamArgument(const teamnames::Names& names, const std::string& given) {
    const int team = teamnames::TeamNamed(names, given);
    if (team == 0)
        Refuse(leaguetool::DataStatus, "no team \"" + charset::Shown(given) + "\" in the league" +
                                           teamnames::Suggestion(names, given));
    return team;
}

int RunReschedule(const Parsed& parsed, std::ostream& out) {
    if (parsed.positional.size() != 3)
        UsageError(parsed.command, "reschedule takes the home team, the away team and the date");
    const std::string& dateText = parsed.positional[2];
    const std::optional<civildate::Date> date = civildate::Parse(dateText);
    if (!date)
        UsageError(parsed.command,
                   "\"" + charset::Shown(dateText) + "\" is not a date (2026-08-15 or 15/08/2026)");
    const toollock::ToolLock lock;
    RecoverDirectory(Access::Change);
    OpenLeague(parsed, Access::Change);
    const teamnames::Names names = teamnames::ForLeague(teamnames::Use::Matching);
    const reschedule::Move move{0, TeamArgument(names, parsed.positional[0]),
                                TeamArgument(names, parsed.positional[1]), *date};
    const std::vector<std::string> faults = reschedule::Faults(move);
    if (!faults.empty()) {
        std::string message;
        for (const std::string& f : faults) message += f + "\n";
        Refuse(leaguetool::DataStatus, message + "Nothing changed.");
    }
    const league::FixtureCell before = league::Cell(move.home, move.away);
    const reschedule::Applied applied = reschedule::Apply({move});
    if (applied.moved > 0) SaveFixturesAndInfo();
    out << charset::Cp437ToUtf8(league::Team(move.home).name.Text()) << " v "
        << charset::Cp437ToUtf8(league::Team(move.away).name.Text())
        << (applied.moved > 0
                ? " moved from " + calendar::LongDateText(before.month, before.day) + " to "
                : std::string(" is on "))
        << calendar::LongDateText(date->month, date->day) << (applied.moved > 0 ? "" : " already")
        << (before.homeGoals >= 0 ? " (its result kept)" : "") << ".\n";
    if (applied.widened) out << MovedText(applied);
    if (date->month == 2 && date->day == 29)
        out << "Note: 29 February is in Pitchkeeper's calendar only in a run started in a leap "
               "year.\n";
    return 0;
}

// ---- new-season ---------------------------------------------------------------------------

league::LeagueCode CodeOption(const Parsed& parsed, std::string_view name) {
    const std::string code = *parsed.Value(name);
    if (code.empty() || code.size() > 3 || !dosfile::IsSafeName(code))
        UsageError(parsed.command, "\"" + charset::Shown(code) + "\" is not a league code");
    return code;
}

int RunNewSeason(const Parsed& parsed, std::istream& in, std::ostream& out) {
    if (!parsed.positional.empty())
        UsageError(parsed.command, "new-season takes no file, not \"" +
                                       charset::Shown(parsed.positional.front()) + "\"");
    if (!parsed.Has("with"))
        for (const char* lowerOnly : {"with-fixtures", "with-first-day"})
            if (parsed.Has(lowerOnly))
                UsageError(parsed.command, "--" + std::string(lowerOnly) + " needs --with");
    newseason::Request request;
    request.force = parsed.Has("force");
    request.daysBetweenRounds =
        IntegerOption(parsed, "days-between", 7, 1, newleague::MaxDaysBetweenRounds);
    for (const std::string& skip : parsed.Values("skip"))
        request.skips.push_back(SkipOption(parsed, skip));
    auto division = [&](std::string_view fixtures, std::string_view firstDay) {
        newseason::Division d;
        if (const auto path = parsed.Value(fixtures))
            d.fixtures = ReadFixtureList(*path, parsed.Shown(fixtures), in);
        if (const auto day = parsed.Value(firstDay))
            d.firstMatchDay = DateOption(parsed, *day, firstDay);
        if (d.fixtures && d.firstMatchDay)
            UsageError(parsed.command, "--" + std::string(firstDay) + " makes a round robin; --" +
                                           std::string(fixtures) + " gives the dates");
        return d;
    };
    request.upper = division("fixtures", "first-day");
    if (parsed.Has("with")) {
        request.lower = division("with-fixtures", "with-first-day");
        request.lower->code = CodeOption(parsed, "with");
    }
    const toollock::ToolLock lock;
    RecoverDirectory(Access::Change);
    request.divisionLines = DivisionLines(parsed);
    if (parsed.Has("league")) {
        request.upper.code = CodeOption(parsed, "league");
    } else if (dosfile::FindFile(settings::FileName)) {
        settings::ReadSettings();
        request.upper.code = league::Current().params.leagueCode;
    } else {
        UsageError(parsed.command, "no league given, and no Settings.REC here to name one");
    }
    // The finished seasons are archived and replaced as the program would find them: with the
    // changes a session left unsaved put back first, never left to fall on the new season.
    PutBackJournalOf(request.upper.code);
    if (request.lower) PutBackJournalOf(request.lower->code);
    for (const std::string& line : newseason::Run(request).lines) out << line << "\n";
    return 0;
}

// ---- Running a command line -----------------------------------------------------------------

void ShowHelp(const Parsed& parsed, std::ostream& out) {
    out << UsageOf(parsed.command) << "\n\n";
    out << (parsed.command == nullptr ? GeneralHelp : parsed.command->help);
    if (parsed.command != nullptr)
        out << "\n  -d, --dir DIR  the league directory (default: the current directory)\n";
}

int RunCommand(const Parsed& parsed, std::istream& in, std::ostream& out,
               const std::string& programPath) {
    // Paths on the command line are the caller's, not the league directory's.
    std::optional<std::string> output = parsed.Value("output");
    if (output && *output != "-") output = Absolute(*output);
    const std::string shownList = parsed.positional.empty() ? "" : parsed.positional.front();
    std::string input;
    if (parsed.command->name == "import") input = Absolute(OnePositional(parsed, "results file"));
    Parsed local = parsed;
    if (parsed.command->name == "new" && parsed.positional.size() == 1)
        local.positional.front() = Absolute(parsed.positional.front());
    for (const char* file : {"fixtures", "names", "with-fixtures"}) {
        if (const auto path = parsed.Value(file)) {
            local.shown[file] = *path;
            local.options[file].back() = Absolute(*path);
        }
    }

    if (const auto dir = parsed.Value("dir")) {
        std::ostringstream problem;
        if (const auto status = cmdline::EnterDirectory(*dir, ProgramName, problem)) {
            std::string message = problem.str();
            const std::string prefix = std::string(ProgramName) + ": ";
            if (message.rfind(prefix, 0) == 0) message.erase(0, prefix.size());
            if (!message.empty() && message.back() == '\n') message.pop_back();
            Refuse(*status, message);
        }
    }
    calendar::InitCalendar();
    const std::string_view name = parsed.command->name;
    // Refused before anything is read or locked, so a wrong -o never costs a recovery.
    if (output && *output != "-") outputfile::CheckTarget(*output, *parsed.Value("output"));
    if (name == "new") return RunNew(local, shownList, in, out, programPath);
    if (name == "import") return RunImport(parsed, in, out, input);
    if (name == "export") return RunExport(parsed, out, output);
    if (name == "reschedule") return RunReschedule(parsed, out);
    if (name == "new-season") return RunNewSeason(local, in, out);
    return RunCheck(parsed, out);
}

}  // namespace

int Run(std::span<const std::string_view> arguments, std::istream& in, std::ostream& out,
        std::ostream& err, const std::string& programPath) {
    diagnostics = &err;
    try {
        const Parsed parsed = Parse(arguments);
        int status = 0;
        if (parsed.help) {
            ShowHelp(parsed, out);
        } else if (parsed.version) {
            out << ProgramName << " (Pitchkeeper " PK_VERSION ")\n";
        } else if (parsed.command == nullptr) {
            UsageError(nullptr, "no command given");
        } else {
            status = RunCommand(parsed, in, out, programPath);
        }
        outputfile::CheckFlushed(out);
        return status;
    } catch (const leaguetool::Refusal& refusal) {
        std::istringstream lines(refusal.message);
        for (std::string line; std::getline(lines, line);)
            err << ProgramName << ": " << line << '\n';
        err << refusal.footer;
        return refusal.status;
    } catch (const rt::FatalError& error) {
        err << ProgramName << ": " << error.Message() << '\n';
        if (error.code != rt::RangeCheck && error.code != rt::InvalidNumber &&
            !error.detail.empty())
            err << ProgramName << ": " << error.detail << ".\n";  // what to do about it
        return error.code;
    } catch (const std::bad_alloc&) {
        err << ProgramName << ": " << rt::FatalError{rt::HeapOverflow, "memory"}.Message() << '\n';
        return rt::HeapOverflow;
    }
}

}  // namespace toolcli
