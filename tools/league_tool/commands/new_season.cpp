/*
 * Turns the options of new-season into one newseason::Request and has newseason::Run make the new
 * season from it. What concerns both divisions goes straight into the request, while the division
 * lambda fills the part belonging to one of them, once for the upper and, with --with, once for
 * the lower. Options and input files are mostly dealt with before the lock is taken; the upper
 * league's code waits until after recovery, because it may have to come from Settings.REC.
 * Journals left by a session are put back before Run starts.
 */
#include "new_season.h"

#include <string>

#include "charset.h"
#include "cli/option_values.h"
#include "commands/commands.h"
#include "input_files.h"
#include "league/league_data.h"
#include "league/settings.h"
#include "league_dir.h"
#include "new_league.h"
#include "platform/dos_file.h"
#include "tool_lock.h"

namespace commands {
namespace {

// Most options for the lower division repeat one of the league's with "with-" in front, which lets
// one lambda read either set by name.
constexpr cli::OptionDef Options[] = {{"league", 'l', true},       {"with", 0, true},
                                      {"fixtures", 0, true, true}, {"with-fixtures", 0, true, true},
                                      {"first-day", 0, true},      {"with-first-day", 0, true},
                                      {"days-between", 0, true},   {"skip", 0, true},
                                      {"force", 'f', false},       {"name", 'n', true},
                                      {"with-name", 0, true},      {"play-off-winner", 0, true},
                                      {"play-out-loser", 0, true}, {"up", 0, true},
                                      {"down", 0, true},           {"arriving", 0, true},
                                      {"with-arriving", 0, true},  {"leaving", 0, true}};

}  // namespace

const std::span<const cli::OptionDef> NewSeasonOptions = Options;
const std::string_view NewSeasonUsage = "new-season [--league CODE] [--with CODE] [OPTIONS]";
const std::string_view NewSeasonHelp =
    "Makes next season's league from a finished one: the year one more, the same points,\n"
    "tie-break and zones, every record and deduction cleared, the teams numbered in\n"
    "alphabetical order, and fixtures made as new makes them. The name stays, with a season\n"
    "written in it (\"... 2004-05\") moved on a year, unless --name gives another.\n"
    "\n"
    "With --with, the lower division of the same directory: the teams going down from the\n"
    "league and those going up from the lower one change places, and their numbers must\n"
    "match. Going up: the promotion places and the play-off winner, a team of the play-off\n"
    "zone (the promotion zone's extra places). Going down: the relegation places and the\n"
    "play-out loser, a team of the play-out zone (the relegation zone's extra places). A\n"
    "decision off the pitch (a team expelled, a reprieve) replaces a division's zones with\n"
    "--up and --down. Teams from a league kept elsewhere (the division above the league, the\n"
    "one below the lower division) arrive with --arriving and --with-arriving; as many leave,\n"
    "by default those the zones send out of the two divisions, else those --leaving names.\n"
    "\n"
    "First the finished seasons go whole into archive/CODE-YEAR/: their four files, names\n"
    "file, help file, the table as CSV, text and HTML, the fixtures as CSV, a Settings.REC, so\n"
    "that \"pitchkeeper archive/CODE-YEAR\" opens a season as it ended, and Moves.CODE, who\n"
    "went up and down and why (places, play-off, play-out, decision), which the archived\n"
    "season's site shows.\n"
    "\n"
    "  -l, --league CODE        the league (default: the one Settings.REC names)\n"
    "      --with CODE          the lower division, rolled over with it\n"
    "  -n, --name NAME          next season's name of the league\n"
    "      --with-name NAME     the lower division's\n"
    "      --play-off-winner TEAM  a division's play-off winner, up with its promotion\n"
    "                           places; one a division, repeatable\n"
    "      --play-out-loser TEAM   a division's play-out loser, down with its relegation\n"
    "                           places; one a division, repeatable\n"
    "      --up TEAM            a team going up, in place of its division's zones; repeatable\n"
    "      --down TEAM          a team going down, in place of its division's zones; repeatable\n"
    "      --arriving TEAM      a team joining the league from a league kept elsewhere, as\n"
    "                           \"Full Name=Table Name\" when its name is long; repeatable\n"
    "      --with-arriving TEAM one joining the lower division; repeatable\n"
    "      --leaving TEAM       a team leaving for a league kept elsewhere; repeatable\n"
    "      --fixtures FILE      the league's published fixture list, as new takes it\n"
    "      --with-fixtures FILE the lower division's\n"
    "      --first-day DATE     the first round's day (default: 52 weeks after the last\n"
    "                           season's, on the same weekday)\n"
    "      --with-first-day DATE  the lower division's\n"
    "      --days-between N     days from one round to the next, 1 to 28 (default 7)\n"
    "      --skip DATE[..DATE]  no round on these days; repeatable\n"
    "  -f, --force              roll over a season that still has matches to play\n"
    "\n"
    "Teams are named as import names them, in either division.\n";

int NewSeason(const cli::Parsed& parsed, cli::Io& io) {
    leaguedir::Enter(parsed);
    // Fixture files come in through options, so a bare argument is refused and not taken for one.
    if (!parsed.positional.empty())
        cli::UsageError(parsed.command, "new-season takes no file, not \"" +
                                            charset::Shown(parsed.positional.front()) + "\"");
    // Only options that belong to the lower division alone are tested. Those such as --up or
    // --play-off-winner may name a team of either division and are valid without --with.
    if (!parsed.Has("with"))
        for (const char* lowerOnly :
             {"with-fixtures", "with-first-day", "with-name", "with-arriving"})
            if (parsed.Has(lowerOnly))
                cli::UsageError(parsed.command, "--" + std::string(lowerOnly) + " needs --with");
    newseason::Request request;
    request.force = parsed.Has("force");
    // One interval and one set of skipped days serve both divisions; there is no separate option
    // for the lower one.
    request.daysBetweenRounds =
        cli::IntegerOption(parsed, "days-between", 7, 1, newleague::MaxDaysBetweenRounds);
    for (const std::string& skip : parsed.Values("skip"))
        request.skips.push_back(cli::SkipOption(parsed, skip));
    // This list and the four after it are passed on as typed, with no division attached: which
    // division a team belongs to is not settled here.
    request.playOffWinners = parsed.Values("play-off-winner");
    request.playOutLosers = parsed.Values("play-out-loser");
    request.up = parsed.Values("up");
    request.down = parsed.Values("down");
    request.leaving = parsed.Values("leaving");
    // Takes option names, not values, so its error messages can quote the very option the user
    // gave. It leaves the code unset; the caller has to fill that in.
    auto division = [&](std::string_view fixtures, std::string_view firstDay, std::string_view name,
                        std::string_view arriving) {
        newseason::Division d;
        d.name = parsed.Value(name);
        d.arriving = parsed.Values(arriving);
        // Holds the text of the file, still unparsed. It stays empty when the option is absent, so
        // a file with nothing in it still counts as given.
        if (const auto path = parsed.Value(fixtures))
            d.fixtures = inputfiles::Read(*path, parsed.Shown(fixtures), io.in);
        // Left empty without the option, so that Run can tell a chosen day from one it has to work
        // out.
        if (const auto day = parsed.Value(firstDay))
            d.firstMatchDay = cli::DateOption(parsed, *day, firstDay);
        // Tested for each division by itself: the league may have a published list while the lower
        // division gets a first day, as with --fixtures and --with-first-day together.
        if (d.fixtures && d.firstMatchDay)
            cli::UsageError(parsed.command, "--" + std::string(firstDay) +
                                                " makes a round robin; --" + std::string(fixtures) +
                                                " gives the dates");
        return d;
    };
    request.upper = division("fixtures", "first-day", "name", "arriving");
    // Whether request.lower holds a value is what marks a rollover of two divisions, here and in
    // the journal step below.
    if (parsed.Has("with")) {
        request.lower = division("with-fixtures", "with-first-day", "with-name", "with-arriving");
        // The lower code can be set at once, as it comes from --with itself and has no default to
        // look up.
        request.lower->code = cli::CodeOption(parsed, "with");
    }
    // Lasts until the function returns, so reading the settings, putting back the journals and the
    // whole of Run take place while it is held.
    const toollock::ToolLock lock;
    // Comes before Settings.REC is looked for, so the file is found and read as recovery left it.
    leaguedir::Recover(leaguedir::Access::Change);
    request.divisionLines = cli::DivisionLines(parsed);
    // A code on the command line wins over Settings.REC, which is then not read here at all.
    if (parsed.Has("league")) {
        request.upper.code = cli::CodeOption(parsed, "league");
    } else if (dosfile::FindFile(settings::FileName)) {
        // ReadSettings returns nothing used here; the code is picked up from league::Current(),
        // where it was put. The file is looked for first, so that its absence gives the usage
        // message below.
        settings::ReadSettings();
        request.upper.code = league::Current().params.leagueCode;
    } else {
        cli::UsageError(parsed.command, "no league given, and no Settings.REC here to name one");
    }
    // The finished seasons are archived and replaced as the program would find them: with the
    // changes a session left unsaved put back first, never left to fall on the new season.
    leaguedir::PutBackJournalOf(request.upper.code, io.err);
    // Journals go by league code, so the lower division needs a call of its own, and it too must
    // come before Run.
    if (request.lower) leaguedir::PutBackJournalOf(request.lower->code, io.err);
    // Run is called once and finishes before the first line is printed, so if it fails by
    // throwing, no line claims any success. The loop keeps the returned object alive because
    // `lines` is a member of it; a reference obtained through a further function call would not do
    // so.
    for (const std::string& line : newseason::Run(request).lines) io.out << line << "\n";
    return 0;
}

}  // namespace commands
