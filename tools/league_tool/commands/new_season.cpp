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

constexpr cli::OptionDef Options[] = {{"league", 'l', true},       {"with", 0, true},
                                      {"fixtures", 0, true, true}, {"with-fixtures", 0, true, true},
                                      {"first-day", 0, true},      {"with-first-day", 0, true},
                                      {"days-between", 0, true},   {"skip", 0, true},
                                      {"force", 'f', false}};

}  // namespace

const std::span<const cli::OptionDef> NewSeasonOptions = Options;
const std::string_view NewSeasonUsage = "new-season [--league CODE] [--with CODE] [OPTIONS]";
const std::string_view NewSeasonHelp =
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
    "  -f, --force              roll over a season that still has matches to play\n";

int NewSeason(const cli::Parsed& parsed, cli::Io& io) {
    leaguedir::Enter(parsed);
    if (!parsed.positional.empty())
        cli::UsageError(parsed.command, "new-season takes no file, not \"" +
                                            charset::Shown(parsed.positional.front()) + "\"");
    if (!parsed.Has("with"))
        for (const char* lowerOnly : {"with-fixtures", "with-first-day"})
            if (parsed.Has(lowerOnly))
                cli::UsageError(parsed.command, "--" + std::string(lowerOnly) + " needs --with");
    newseason::Request request;
    request.force = parsed.Has("force");
    request.daysBetweenRounds =
        cli::IntegerOption(parsed, "days-between", 7, 1, newleague::MaxDaysBetweenRounds);
    for (const std::string& skip : parsed.Values("skip"))
        request.skips.push_back(cli::SkipOption(parsed, skip));
    auto division = [&](std::string_view fixtures, std::string_view firstDay) {
        newseason::Division d;
        if (const auto path = parsed.Value(fixtures))
            d.fixtures = inputfiles::ReadUtf8(*path, parsed.Shown(fixtures), io.in);
        if (const auto day = parsed.Value(firstDay))
            d.firstMatchDay = cli::DateOption(parsed, *day, firstDay);
        if (d.fixtures && d.firstMatchDay)
            cli::UsageError(parsed.command, "--" + std::string(firstDay) +
                                                " makes a round robin; --" + std::string(fixtures) +
                                                " gives the dates");
        return d;
    };
    request.upper = division("fixtures", "first-day");
    if (parsed.Has("with")) {
        request.lower = division("with-fixtures", "with-first-day");
        request.lower->code = cli::CodeOption(parsed, "with");
    }
    const toollock::ToolLock lock;
    leaguedir::Recover(leaguedir::Access::Change);
    request.divisionLines = cli::DivisionLines(parsed);
    if (parsed.Has("league")) {
        request.upper.code = cli::CodeOption(parsed, "league");
    } else if (dosfile::FindFile(settings::FileName)) {
        settings::ReadSettings();
        request.upper.code = league::Current().params.leagueCode;
    } else {
        cli::UsageError(parsed.command, "no league given, and no Settings.REC here to name one");
    }
    // The finished seasons are archived and replaced as the program would find them: with the
    // changes a session left unsaved put back first, never left to fall on the new season.
    leaguedir::PutBackJournalOf(request.upper.code, io.err);
    if (request.lower) leaguedir::PutBackJournalOf(request.lower->code, io.err);
    for (const std::string& line : newseason::Run(request).lines) io.out << line << "\n";
    return 0;
}

}  // namespace commands
