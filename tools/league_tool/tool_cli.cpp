#include "tool_cli.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <fstream>
#include <map>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "charset.h"
#include "civil_date.h"
#include "fixtures/calendar.h"
#include "league/change_journal.h"
#include "league/fixture_files.h"
#include "league/league_data.h"
#include "league/league_info.h"
#include "league/league_table_file.h"
#include "league/settings.h"
#include "league_check.h"
#include "league_export.h"
#include "new_league.h"
#include "platform/dos_file.h"
#include "platform/runtime_error.h"
#include "refusal.h"
#include "results_import.h"
#include "round_robin.h"
#include "shell/command_line.h"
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
    {"force", 'f', false}};
constexpr OptionDef ImportOptions[] = {
    {"league", 'l', true}, {"layout", 0, true}, {"any-date", 0, false}};
constexpr OptionDef ExportOptions[] = {
    {"league", 'l', true},           {"format", 0, true},
    {"output", 'o', true},           {"division-lines", 0, false},
    {"no-division-lines", 0, false}, {"encoding", 0, true}};
constexpr OptionDef CheckOptions[] = {{"league", 'l', true}, {"repair", 0, false}};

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
     "A round that would fall on a skipped day, or on 29 February, moves to the next round\n"
     "day. The season must end by 31 July; a calendar that does not fit is refused.\n"},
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
     "      --any-date     match results to fixtures by the teams alone\n"},
    {"export", ExportOptions, "export [--league CODE] [OPTIONS] table|fixtures",
     "Writes the league's table in table order with its marks (Ch champions, P promoted,\n"
     "R relegated, * points deducted), or its fixtures and results in date order, to standard\n"
     "output or to a file.\n"
     "\n"
     "  -l, --league CODE     the league (default: the one Settings.REC names)\n"
     "      --format F        table: csv (default), text (the printed league table) or html\n"
     "                        (one page for a website); fixtures: csv\n"
     "  -o, --output FILE     write FILE instead of standard output\n"
     "      --division-lines, --no-division-lines\n"
     "                        text: print the dividing line above the relegation places or\n"
     "                        not (default: as the table screen last showed it)\n"
     "      --encoding E      text: cp437 (default, the printer's bytes) or utf8\n"},
    {"check", CheckOptions, "check [--league CODE] [--repair]",
     "Recomputes every team's record from the league's scores, keeping its points deducted,\n"
     "and compares it with the league table file field by field. Reports each difference and\n"
     "ends with status 1 when there is one.\n"
     "\n"
     "  -l, --league CODE  the league (default: the one Settings.REC names)\n"
     "      --repair       write the recomputed table\n"},
};

struct Parsed {
    const Command* command = nullptr;
    std::vector<std::string> positional;
    std::map<std::string, std::vector<std::string>, std::less<>> options;
    bool help = false;
    bool version = false;

    bool Has(std::string_view name) const { return options.find(name) != options.end(); }
    std::optional<std::string> Value(std::string_view name) const {
        const auto it = options.find(name);
        if (it == options.end()) return std::nullopt;
        return it->second.back();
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

const OptionDef* FindOption(std::span<const OptionDef> defs, std::string_view name,
                            char shortName) {
    for (const OptionDef& def : defs) {
        if ((!name.empty() && def.name == name) || (shortName != 0 && def.shortName == shortName))
            return &def;
    }
    return nullptr;
}

const Command* FindCommand(std::string_view name) {
    for (const Command& c : Commands)
        if (c.name == name) return &c;
    return nullptr;
}

// One option at arguments[i]; i moves past its value.
void TakeOption(Parsed& parsed, std::span<const std::string_view> arguments, std::size_t& i) {
    std::string_view arg = arguments[i];
    std::string_view name;
    char shortName = 0;
    std::optional<std::string> inlineValue;
    if (arg.substr(0, 2) == "--") {
        name = arg.substr(2);
        if (const std::size_t eq = name.find('='); eq != std::string_view::npos) {
            inlineValue = std::string(name.substr(eq + 1));
            name = name.substr(0, eq);
        }
    } else if (arg.size() == 2) {
        shortName = arg[1];
    }
    const OptionDef* def = FindOption(GlobalOptions, name, shortName);
    if (def == nullptr && parsed.command != nullptr)
        def = FindOption(parsed.command->options, name, shortName);
    if (def == nullptr) {
        UsageError(parsed.command,
                   "unknown option \"" + std::string(arg) + "\"" +
                       (parsed.command == nullptr ? std::string()
                                                  : " for " + std::string(parsed.command->name)));
    }
    std::string value;
    if (def->takesValue) {
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < arguments.size()) {
            value = std::string(arguments[++i]);
        } else {
            UsageError(parsed.command, "the option --" + std::string(def->name) + " needs a value");
        }
    } else if (inlineValue) {
        UsageError(parsed.command, "the option --" + std::string(def->name) + " takes no value");
    }
    if (def->name == "help") parsed.help = true;
    if (def->name == "version") parsed.version = true;
    parsed.options[std::string(def->name)].push_back(value);
}

Parsed Parse(std::span<const std::string_view> arguments) {
    Parsed parsed;
    bool optionsEnded = false;
    std::string unknownCommand;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view arg = arguments[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg.size() > 1 && arg.front() == '-') {
            TakeOption(parsed, arguments, i);
        } else if (parsed.command == nullptr && unknownCommand.empty()) {
            parsed.command = FindCommand(arg);
            if (parsed.command == nullptr) unknownCommand = std::string(arg);
        } else {
            parsed.positional.emplace_back(arg);
        }
    }
    if (!unknownCommand.empty() && !parsed.help && !parsed.version)
        UsageError(nullptr, "unknown command \"" + unknownCommand + "\"");
    return parsed;
}

// ---- Values of options --------------------------------------------------------------------

int IntegerOption(const Parsed& parsed, std::string_view name, int fallback) {
    const std::optional<std::string> text = parsed.Value(name);
    if (!text) return fallback;
    int value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (text->empty() || error != std::errc() || end != text->data() + text->size())
        UsageError(parsed.command,
                   "--" + std::string(name) + " needs a whole number, not \"" + *text + "\"");
    return value;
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
                                       " needs a date such as 2026-08-08, not \"" + text + "\"");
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

std::string ReadInput(const std::string& path, std::istream& in) {
    if (path == "-") return Slurp(in);
    std::ifstream file(path, std::ios::binary);
    if (!file)
        Refuse(leaguetool::NoInputStatus, "cannot read \"" + path + "\": " + std::strerror(errno));
    std::string text = Slurp(file);
    if (file.bad()) Refuse(leaguetool::NoInputStatus, "cannot read \"" + path + "\"");
    return text;
}

void WriteOutput(const std::optional<std::string>& path, const std::string& bytes,
                 std::ostream& out) {
    if (!path || *path == "-") {
        out << bytes;
        return;
    }
    std::ofstream file(*path, std::ios::binary | std::ios::trunc);
    if (file) file << bytes;
    file.close();
    if (!file)
        Refuse(leaguetool::IoStatus, "cannot write \"" + *path + "\": " + std::strerror(errno));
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

// Held by every command that changes a league, for its whole run.
void LockDirectory(std::optional<dosfile::DirectoryLock>& lock) {
    try {
        lock.emplace();
    } catch (const dosfile::DirectoryInUse&) {
        Refuse(leaguetool::InUseStatus,
               "Pitchkeeper is running on the leagues in this directory; end it and try again.");
    }
}

// Where the put-back's line goes: the standard error of the run.
std::ostream* diagnostics = &std::cerr;

// Changes a session of Pitchkeeper kept in the league's journal but never saved. A command
// that changes the league puts them back and saves them first, as the program's start does;
// the others read the league as it will be, in memory only, and leave every file alone.
void PutBackChanges(const Parsed& parsed) {
    const bool changing = parsed.command->name == "import" || parsed.Has("repair");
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
// loading steps, then with the changes of its journal put back.
void OpenLeague(const Parsed& parsed) {
    league::LeagueCode code;
    if (const auto given = parsed.Value("league")) {
        code = *given;
        if (code.empty() || code.size() > 3 || !dosfile::IsSafeName(code))
            UsageError(parsed.command, "\"" + code + "\" is not a league code");
    } else if (dosfile::FindFile(settings::FileName)) {
        settings::ReadSettings();
        code = league::Current().params.leagueCode;
    } else {
        UsageError(parsed.command, "no league given, and no Settings.REC here to name one");
    }
    if (!dosfile::FindFile(leagueinfo::InfoFileName(code)))
        Refuse(leaguetool::NoInputStatus,
               "there is no league " + code + " here (no " + leagueinfo::InfoFileName(code) + ")");
    leagueinfo::ReadLeague(code);
    PutBackChanges(parsed);
}

std::string LeagueTitle() {
    const league::LeagueParameters& p = league::Current().params;
    return p.leagueCode + ", " + charset::Cp437ToUtf8(p.leagueName) + " " + text::SeasonText();
}

void SaveTableAndScores() {
    dosfile::Save save;
    tablefile::WriteLeagueTable(save);
    fixturefiles::WriteScores(save);
    save.Commit();
}

// ---- new ----------------------------------------------------------------------------------

newleague::Plan PlanFromOptions(const Parsed& parsed, std::istream& in) {
    newleague::Plan plan;
    plan.code = newleague::CheckedCode(RequiredOption(parsed, "league"));
    const std::string name = RequiredOption(parsed, "name");
    const std::optional<std::string> name437 = charset::Utf8ToCp437(name);
    if (!name437)
        Refuse(leaguetool::DataStatus,
               "the league name \"" + name + "\" has a character that Pitchkeeper cannot show");
    plan.leagueName = *name437;
    plan.firstMatchDay = DateOption(parsed, RequiredOption(parsed, "first-day"), "first-day");
    plan.seasonStartYear = IntegerOption(parsed, "season", 0);
    plan.pointsForWin = IntegerOption(parsed, "win-points", 3);
    const std::string rule = parsed.Value("tie-break").value_or("goal-difference");
    if (rule != "goal-difference" && rule != "goals-scored")
        UsageError(parsed.command,
                   "--tie-break is goal-difference or goals-scored, not \"" + rule + "\"");
    plan.goalDifferenceFirst = rule == "goal-difference";
    plan.promotionPlaces = IntegerOption(parsed, "promotion", 0);
    plan.promotionZoneExtra = IntegerOption(parsed, "promotion-extra", 0);
    plan.relegationPlaces = IntegerOption(parsed, "relegation", 0);
    plan.relegationZoneExtra = IntegerOption(parsed, "relegation-extra", 0);
    plan.daysBetweenRounds = IntegerOption(parsed, "days-between", 7);
    for (const std::string& skip : parsed.Values("skip"))
        plan.skips.push_back(SkipOption(parsed, skip));
    plan.teams = newleague::ReadTeamList(ReadInput(OnePositional(parsed, "team list"), in));
    newleague::CheckPlan(plan);
    return plan;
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
        out << "Settings.REC names the league " << inUse
            << ": change to the new one from pitchkeeper's League menu.\n";
}

int RunNew(const Parsed& parsed, std::istream& in, std::ostream& out,
           const std::string& programPath) {
    newleague::Plan plan = PlanFromOptions(parsed, in);
    std::optional<dosfile::DirectoryLock> lock;
    LockDirectory(lock);
    const std::vector<std::string> existing = newleague::ExistingFiles(plan.code);
    if (!existing.empty() && !parsed.Has("force")) {
        std::string names;
        for (const std::string& n : existing) names += (names.empty() ? "" : ", ") + n;
        Refuse(leaguetool::CannotCreate, "the league " + plan.code + " exists already (" + names +
                                             "); give --force to replace it");
    }
    newleague::BuildLeague(plan);
    std::vector<newleague::ExtraFile> extra;
    if (!dosfile::FindFile(HelpFileName)) {
        if (auto help = HelpFileToCopy(programPath)) extra.push_back({HelpFileName, *help});
    }
    SetAsideOldJournal(plan.code);
    const bool wroteSettings = newleague::WriteLeague(extra);

    const league::LeagueParameters& p = league::Current().params;
    const int rounds = roundrobin::RoundCount(p.teamCount);
    out << "Made the league " << LeagueTitle() << ": " << p.teamCount << " teams, " << rounds
        << " rounds from " << calendar::LongDateText(p.seasonFirstDate.month, p.seasonFirstDate.day)
        << " to " << calendar::LongDateText(p.seasonLastDate.month, p.seasonLastDate.day) << ".\n";
    if (wroteSettings) {
        out << "Wrote Settings.REC: pitchkeeper opens this league.\n";
    } else {
        SayWhichLeagueOpens(plan.code, out);
    }
    if (!extra.empty()) out << "Copied " << HelpFileName << " beside it.\n";
    return 0;
}

// ---- import -------------------------------------------------------------------------------

resultsimport::Layout LayoutOption(const Parsed& parsed) {
    const std::string layout = parsed.Value("layout").value_or("auto");
    if (layout == "auto") return resultsimport::Layout::Auto;
    if (layout == "plain") return resultsimport::Layout::Plain;
    if (layout == "football-data") return resultsimport::Layout::FootballData;
    UsageError(parsed.command, "--layout is auto, plain or football-data, not \"" + layout + "\"");
}

int RunImport(const Parsed& parsed, std::istream& in, std::ostream& out,
              const std::string& inputPath) {
    const resultsimport::Layout layout = LayoutOption(parsed);
    std::optional<dosfile::DirectoryLock> lock;
    LockDirectory(lock);
    OpenLeague(parsed);
    const std::string text = ReadInput(inputPath, in);
    const resultsimport::Reading reading =
        resultsimport::ReadResults(text, layout, parsed.Has("any-date"));
    const std::string shownName = inputPath == "-" ? "standard input" : parsed.positional.front();
    if (!reading.faults.empty()) {
        std::string message;
        for (const std::string& fault : reading.faults) message += shownName + ": " + fault + "\n";
        message += "Nothing imported: " + std::to_string(reading.faults.size()) +
                   (reading.faults.size() == 1 ? " line" : " lines") + " to mend first.";
        Refuse(leaguetool::DataStatus, message);
    }
    const resultsimport::Posted posted = resultsimport::PostResults(reading.results);
    SaveTableAndScores();
    out << "Imported " << reading.results.size() << " results into " << LeagueTitle() << ": "
        << posted.added << " new, " << posted.changed << " changed, " << posted.unchanged
        << " as they were; " << posted.postponed << " postponed.\n";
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

int RunExport(const Parsed& parsed, std::ostream& out, const std::optional<std::string>& output) {
    const std::string what = OnePositional(parsed, "kind (table or fixtures)");
    const std::string format = parsed.Value("format").value_or("csv");
    if (what != "table" && what != "fixtures")
        UsageError(parsed.command, "export table or fixtures, not \"" + what + "\"");
    const bool table = what == "table";
    if (format != "csv" && !(table && (format == "text" || format == "html")))
        UsageError(parsed.command, "the " + what + " is exported as " +
                                       (table ? "csv, text or html" : "csv") + ", not \"" + format +
                                       "\"");
    const std::string encoding = parsed.Value("encoding").value_or("cp437");
    if (encoding != "cp437" && encoding != "utf8")
        UsageError(parsed.command, "--encoding is cp437 or utf8, not \"" + encoding + "\"");
    const bool divisionLines = table && format == "text" && DivisionLines(parsed);
    OpenLeague(parsed);
    std::string bytes;
    if (!table) {
        bytes = leagueexport::FixturesCsv();
    } else if (format == "csv") {
        bytes = leagueexport::TableCsv();
    } else if (format == "html") {
        bytes = leagueexport::TableHtml();
    } else {
        bytes = leagueexport::TableText(divisionLines);
        if (encoding == "utf8") bytes = charset::Cp437ToUtf8(bytes);
    }
    WriteOutput(output, bytes, out);
    return 0;
}

// ---- check --------------------------------------------------------------------------------

int RunCheck(const Parsed& parsed, std::ostream& out) {
    const bool repair = parsed.Has("repair");
    std::optional<dosfile::DirectoryLock> lock;
    if (repair) LockDirectory(lock);
    OpenLeague(parsed);
    const league::LeagueCode& code = league::Current().params.leagueCode;
    const std::string tableFile = tablefile::TableFileName(code);
    const std::string scoresFile = fixturefiles::ScoresFileName(code);
    const std::vector<leaguecheck::Difference> differences = leaguecheck::Compare();
    int teams = 0;
    int lastTeam = 0;
    for (const leaguecheck::Difference& d : differences) {
        if (d.team != lastTeam) ++teams;
        lastTeam = d.team;
        out << charset::Cp437ToUtf8(league::Team(d.team).name.Text()) << " (team " << d.team
            << "): " << d.field << " is " << d.inTable << " in " << tableFile << ", "
            << d.fromScores << " from the scores\n";
    }
    if (differences.empty()) {
        out << tableFile << " agrees with " << scoresFile << " ("
            << league::Current().params.teamCount << " teams).\n";
        return 0;
    }
    const std::string count = std::to_string(differences.size()) +
                              (differences.size() == 1 ? " difference" : " differences") + " in " +
                              std::to_string(teams) + (teams == 1 ? " team" : " teams");
    if (!repair) {
        out << count << "; \"" << ProgramName
            << " check --repair\" writes the table the scores give.\n";
        return leaguetool::DifferencesFound;
    }
    leaguecheck::Repair();
    dosfile::Save save;
    tablefile::WriteLeagueTable(save);
    save.Commit();
    out << count << " mended: " << tableFile << " now agrees with " << scoresFile << ".\n";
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
    std::string input;
    if (parsed.command->name == "import") input = Absolute(OnePositional(parsed, "results file"));
    Parsed local = parsed;
    if (parsed.command->name == "new" && parsed.positional.size() == 1)
        local.positional.front() = Absolute(parsed.positional.front());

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
    if (name == "new") return RunNew(local, in, out, programPath);
    if (name == "import") return RunImport(parsed, in, out, input);
    if (name == "export") return RunExport(parsed, out, output);
    return RunCheck(parsed, out);
}

}  // namespace

int Run(std::span<const std::string_view> arguments, std::istream& in, std::ostream& out,
        std::ostream& err, const std::string& programPath) {
    diagnostics = &err;
    try {
        const Parsed parsed = Parse(arguments);
        if (parsed.help) {
            ShowHelp(parsed, out);
            return 0;
        }
        if (parsed.version) {
            out << ProgramName << " (Pitchkeeper " PK_VERSION ")\n";
            return 0;
        }
        if (parsed.command == nullptr) UsageError(nullptr, "no command given");
        return RunCommand(parsed, in, out, programPath);
    } catch (const leaguetool::Refusal& refusal) {
        std::istringstream lines(refusal.message);
        for (std::string line; std::getline(lines, line);)
            err << ProgramName << ": " << line << '\n';
        err << refusal.footer;
        return refusal.status;
    } catch (const rt::FatalError& error) {
        err << ProgramName << ": " << error.Message() << '\n';
        return error.code;
    } catch (const std::bad_alloc&) {
        err << ProgramName << ": " << rt::FatalError{rt::HeapOverflow, "memory"}.Message() << '\n';
        return rt::HeapOverflow;
    }
}

}  // namespace toolcli
