/*
 * Makes a new league from a team list or a published fixture list and writes its files.
 * PlanFromOptions gathers and checks the input first, filling a plan and a NewInputs, before the
 * lock is taken. New then takes the lock, refuses to replace a league unless forced, builds the
 * league in memory from the plan and writes it together with the extra files. Team names are UTF-8
 * in the names and fixture code but code page 437 in the plan, so they are converted wherever the
 * two meet. The closing messages read the league in memory, which makes their order matter.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "charset.h"
#include "cli/option_values.h"
#include "commands/commands.h"
#include "commands/messages.h"
#include "fixture_list.h"
#include "input_files.h"
#include "league/league_data.h"
#include "league/settings.h"
#include "league_dir.h"
#include "matches/calendar.h"
#include "new_league.h"
#include "platform/dos_file.h"
#include "platform/runtime_error.h"
#include "refusal.h"
#include "round_robin.h"
#include "team_names.h"
#include "tool_lock.h"

namespace commands {
namespace {

using leaguetool::Refuse;

constexpr cli::OptionDef Options[] = {
    {"league", 'l', true},         {"name", 'n', true},          {"first-day", 0, true},
    {"season", 0, true},           {"win-points", 0, true},      {"tie-break", 0, true},
    {"promotion", 0, true},        {"promotion-extra", 0, true}, {"relegation", 0, true},
    {"relegation-extra", 0, true}, {"days-between", 0, true},    {"skip", 0, true},
    {"force", 'f', false},         {"fixtures", 0, true, true},  {"names", 0, true, true}};

// What new makes besides the plan: the names of its teams, and a fixture list's dates.
struct NewInputs {
    // Filled whichever way the league is made; it may hold names of teams that are not in the
    // plan, which NamesFile passes over.
    teamnames::Names names;
    // Empty for a round robin. New tests it to choose how the league is built and which message is
    // printed.
    std::optional<fixturelist::League> list;
};

// The names file given with --names, and the "Full Name=Table Name" lines of the team list.
teamnames::Names NamesFromOptions(const cli::Parsed& parsed, const teamnames::Names& fromList,
                                  std::istream& in) {
    // Starts from the names of the team list, so that an entry of the --names file wins where both
    // speak of one team.
    teamnames::Names names = fromList;
    if (const auto path = parsed.Value("names")) {
        std::vector<std::string> faults;
        const std::string shown = parsed.Shown("names");
        const teamnames::Names file = teamnames::Parse(inputfiles::Read(*path, shown, in), faults);
        // Parse collects the faults of the whole file, so they are all reported together, before
        // any entry is merged.
        if (!faults.empty())
            toolmessages::RefuseFaults(inputfiles::Shown(*path, shown), faults, "Nothing made.");
        for (const teamnames::Team& t : file.teams) {
            // An entry that is found is replaced whole, its full name and other names included;
            // nothing of the older one is kept. Since names grows as the loop runs, a later entry
            // of the file can also replace an earlier one.
            if (const auto at = teamnames::Find(names, t.table)) {
                names.teams[*at] = t;
            } else {
                names.teams.push_back(t);
            }
        }
    }
    return names;
}

newleague::Plan PlanFromOptions(const cli::Parsed& parsed, const std::string& shownList,
                                std::istream& in, NewInputs& inputs) {
    // The plan is filled in stages: the code, the name and the numbers from the options, then the
    // teams, and with --fixtures the teams again, the first day and the year from the list.
    // CheckPlan comes after them all.
    newleague::Plan plan;
    plan.code = newleague::CheckedCode(cli::RequiredOption(parsed, "league"));
    const std::string name = cli::RequiredOption(parsed, "name");
    // The name arrives as UTF-8 and is kept in code page 437, where a character without a place
    // there gives no result: "é" can be converted, "ł" cannot.
    const std::optional<std::string> name437 = charset::Utf8ToCp437(name);
    if (!name437)
        Refuse(leaguetool::DataStatus, "the league name \"" + charset::Shown(name) +
                                           "\" has a character that Pitchkeeper cannot show");
    plan.leagueName = *name437;
    const std::optional<std::string> fixtures = parsed.Value("fixtures");
    if (fixtures) {
        // These options would have no effect beside a list that has its own dates, so giving one
        // is an error and is not passed over in silence.
        for (const char* roundRobinOnly : {"first-day", "days-between", "skip"})
            if (parsed.Has(roundRobinOnly))
                cli::UsageError(parsed.command,
                                "--" + std::string(roundRobinOnly) +
                                    " makes a round robin; --fixtures gives the dates");
        // With --fixtures a team list may be left out, so only a second one is an error here.
        // Without --fixtures, cli::OnePositional below asks for exactly one.
        if (parsed.positional.size() > 1)
            cli::UsageError(parsed.command, "more than one team list given");
    } else {
        plan.firstMatchDay =
            cli::DateOption(parsed, cli::RequiredOption(parsed, "first-day"), "first-day");
    }
    // The default 0 stands for "not given". With --fixtures it is turned into an empty optional
    // before the list is read, and the list's own year then replaces it.
    plan.seasonStartYear =
        cli::IntegerOption(parsed, "season", 0, newleague::MinSeasonYear, newleague::MaxSeasonYear);
    plan.pointsForWin = cli::IntegerOption(parsed, "win-points", 3, 1, newleague::MaxPointsForWin);
    plan.tieBreak = cli::TieBreakOption(parsed, "tie-break", league::TieBreak::GoalDifference);
    // The bound is the most teams any league may have, not the number in this one, because the
    // teams have not been read yet.
    constexpr int MaxPlaces = league::MaxTeams;
    plan.promotionPlaces = cli::IntegerOption(parsed, "promotion", 0, 0, MaxPlaces);
    plan.promotionZoneExtra = cli::IntegerOption(parsed, "promotion-extra", 0, 0, MaxPlaces);
    plan.relegationPlaces = cli::IntegerOption(parsed, "relegation", 0, 0, MaxPlaces);
    plan.relegationZoneExtra = cli::IntegerOption(parsed, "relegation-extra", 0, 0, MaxPlaces);
    plan.daysBetweenRounds =
        cli::IntegerOption(parsed, "days-between", 7, 1, newleague::MaxDaysBetweenRounds);
    for (const std::string& skip : parsed.Values("skip"))
        plan.skips.push_back(cli::SkipOption(parsed, skip));

    // Left empty when no list was given, which tells fixturelist::ReadLeague something other than
    // a list without teams would.
    std::optional<std::vector<std::string>> teamList;  // UTF-8 table names
    teamnames::SplitList split;
    if (!fixtures || !parsed.positional.empty()) {
        const std::string listPath = cli::OnePositional(parsed, "team list");
        // Splitting first takes the "Full Name=Table Name" lines apart: the table names go on to
        // ReadTeamList, the names to NamesFromOptions.
        split = teamnames::SplitTeamList(inputfiles::Read(listPath, shownList, in));
        plan.teams = newleague::ReadTeamList(split.tableNames);
        teamList.emplace();
        // ReadTeamList gives code page 437, so the teams are turned back into UTF-8 to be compared
        // with the names in the fixture file.
        for (const std::string& t : plan.teams) teamList->push_back(charset::Cp437ToUtf8(t));
    }
    // Must come before the fixture list is read, since ReadLeague uses these names to recognise
    // teams. Without a team list, split.names is empty and the --names file alone supplies them.
    inputs.names = NamesFromOptions(parsed, split.names, in);
    if (fixtures) {
        const std::optional<int> season =
            plan.seasonStartYear != 0 ? std::optional<int>(plan.seasonStartYear) : std::nullopt;
        inputs.list =
            fixturelist::ReadLeague(inputfiles::Read(*fixtures, parsed.Shown("fixtures"), in),
                                    teamList, inputs.names, season);
        // The refusal has to stand before the lines below, which take the teams, dates and year of
        // the list as sound.
        if (!inputs.list->faults.empty())
            toolmessages::RefuseFaults(
                inputfiles::Shown(*fixtures, parsed.Shown("fixtures")), inputs.list->faults,
                "Nothing made: " +
                    toolmessages::Counted(inputs.list->faults.size(), "fault", "faults") +
                    " to mend first.");
        // The teams are joined one to a line and put through ReadTeamList, so they reach the plan
        // in the same form as those of a typed list. The result replaces the teams read from
        // TEAM-LIST.
        std::string names;
        for (const std::string& t : inputs.list->teams) names += t + "\n";
        plan.teams = newleague::ReadTeamList(names);
        // The matches need not be in date order: with 22 August, 8 August and 15 August it is the
        // second that gives the first match day. There must be at least one match, as the iterator
        // is dereferenced without a test.
        plan.firstMatchDay =
            std::min_element(inputs.list->matches.begin(), inputs.list->matches.end(),
                             [](const auto& a, const auto& b) { return a.date < b.date; })
                ->date;
        // The year comes from the list even when --season was given; that option went into
        // ReadLeague as the expected season.
        plan.seasonStartYear = inputs.list->seasonYear;
    }
    // Left to the end because the teams, the first day and the year may each have been replaced
    // just above.
    newleague::CheckPlan(plan);
    return plan;
}

// The names file of a new league: written when a team has a name beside its table name.
std::optional<newleague::ExtraFile> NamesFile(const newleague::Plan& plan,
                                              const teamnames::Names& given) {
    // Walks the teams of the plan, not the given names, so the file has one entry for each team in
    // the plan's order, and names that belong to no team are dropped.
    teamnames::Names names;
    bool any = false;
    for (const std::string& t : plan.teams) {
        const std::string utf8 = charset::Cp437ToUtf8(t);
        // A team without names of its own still gets an entry, with its table name as its full
        // name.
        teamnames::Team team{utf8, utf8, {}};
        if (const auto at = teamnames::Find(given, utf8)) {
            team.full = given.teams[*at].full;
            team.others = given.teams[*at].others;
            // One team is enough to call for the file: if 1 of 20 teams has a full name that
            // differs, all 20 are written. If none has, there is no file.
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
        // The code read here lands in league::Current(), where the new league's own code stood
        // until now. Call this only after the messages that name the new league from memory.
        settings::ReadSettings();
    } catch (const rt::FatalError&) {
        return;
    }
    const league::LeagueCode inUse = league::Current().params.leagueCode;
    // Codes that differ only in letter case count as the same league, and then nothing is said.
    if (!charset::SameIgnoringCase(inUse, made))
        out << "Settings.REC names the league " << charset::Printable(inUse)
            << ": change to the new one from pitchkeeper's League menu.\n";
}

}  // namespace

const std::span<const cli::OptionDef> NewOptions = Options;
const std::string_view NewUsage =
    "new --league CODE --name NAME --first-day DATE [OPTIONS] TEAM-LIST";
const std::string_view NewHelp =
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
    "      --tie-break RULE     what ranks teams level on points: goal-difference (the\n"
    "                           default), goals-scored, or head-to-head (the matches\n"
    "                           between them first)\n"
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
    "--days-between and --skip are for a round robin only.\n";

int New(const cli::Parsed& given, cli::Io& io) {
    // The team list is the caller's file, named as the user gave it in messages.
    const std::string shownList = given.positional.empty() ? "" : given.positional.front();
    // A copy, because the path has to be made absolute before leaguedir::Enter changes the
    // directory and `given` is const.
    cli::Parsed parsed = given;
    // Only a single path is changed. With none, front() would have nothing to refer to; with
    // several, PlanFromOptions refuses the command.
    if (given.positional.size() == 1)
        parsed.positional.front() = cli::Absolute(given.positional.front());
    leaguedir::Enter(parsed);
    std::istream& in = io.in;
    std::ostream& out = io.out;
    NewInputs inputs;
    // Reads and checks all the caller's files before the lock is taken, so a fault in them ends
    // the command before recovery or writing begins.
    newleague::Plan plan = PlanFromOptions(parsed, shownList, in, inputs);
    const toollock::ToolLock lock;
    leaguedir::Recover(leaguedir::Access::Change);
    // Asked after recovery and under the lock, so the answer describes the files as recovery left
    // them.
    const std::vector<std::string> existing = newleague::ExistingFiles(plan.code);
    if (!existing.empty() && !parsed.Has("force")) {
        std::string names;
        for (const std::string& n : existing) names += (names.empty() ? "" : ", ") + n;
        Refuse(leaguetool::CannotCreate, "the league " + plan.code + " exists already (" + names +
                                             "); give --force to replace it");
    }
    // A fixture list needs two steps in this order: the league is set up from the plan, then the
    // dates are put into it. BuildLeague does the whole of it for a round robin.
    if (inputs.list) {
        newleague::SetUpLeague(plan);
        fixturelist::PutDates(*inputs.list);
    } else {
        newleague::BuildLeague(plan);
    }
    // These go to WriteLeague in one call with the league. The names file, when there is one, must
    // be first: the test for the last message counts on nothing but the help file being added
    // after it.
    std::vector<newleague::ExtraFile> extra;
    const auto namesFile = NamesFile(plan, inputs.names);
    if (namesFile) extra.push_back(*namesFile);
    // Remembered in a variable because the question is asked again after writing, when the help
    // file may be there.
    const bool copyHelp = !dosfile::FindFile(inputfiles::HelpFileName);
    if (copyHelp) {
        // There may be no help file to copy; the league is then made without it.
        if (auto help = inputfiles::HelpFileToCopy(io.programPath))
            extra.push_back({inputfiles::HelpFileName, *help});
    }
    // Done before the new files are written, so that changes journalled for a replaced league of
    // the same code are not left to be applied to the new one.
    leaguedir::SetAsideOldJournal(plan.code, io.err);
    const bool wroteSettings = newleague::WriteLeague(extra);

    // Taken from the league in memory after it was built, so the dates and the team count are
    // those of the finished league, not of the options.
    const league::LeagueParameters& p = league::Current().params;
    const std::string span =
        " from " + calendar::LongDateText(p.seasonFirstDate.month, p.seasonFirstDate.day) + " to " +
        calendar::LongDateText(p.seasonLastDate.month, p.seasonLastDate.day) + ".\n";
    if (inputs.list) {
        out << "Made the league " << toolmessages::LeagueTitle()
            << " from its fixture list: " << p.teamCount << " teams, "
            << inputs.list->matches.size() << " matches" << span;
        // Notes do not stop the league from being made, unlike faults. The list exists only when
        // --fixtures was given, so its value can be dereferenced here.
        for (const std::string& note : inputs.list->notes)
            out << "Note: "
                << inputfiles::Shown(*parsed.Value("fixtures"), parsed.Shown("fixtures")) << ": "
                << note << "\n";
    } else {
        out << "Made the league " << toolmessages::LeagueTitle() << ": " << p.teamCount
            << " teams, " << roundrobin::RoundCount(p.teamCount) << " rounds" << span;
    }
    if (namesFile) out << "Wrote " << namesFile->name << ": the teams' other names.\n";
    // Settings.REC is left alone when WriteLeague did not write it, and it may then name another
    // league.
    if (wroteSettings) {
        out << "Wrote Settings.REC: pitchkeeper opens this league.\n";
    } else {
        SayWhichLeagueOpens(plan.code, out);
    }
    // Tells whether the help file was really added. With a names file and help, 2 > 1 prints the
    // line; with the names file alone, 1 > 1 does not; with help alone, 1 > 0 does.
    if (copyHelp && extra.size() > (namesFile ? 1u : 0u))
        out << "Copied " << inputfiles::HelpFileName << " beside it.\n";
    return 0;
}

}  // namespace commands
