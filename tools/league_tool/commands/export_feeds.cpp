/*
 * Builds the calendar and the JSON document as strings and leaves the writing to the caller. Both
 * functions refuse options that are not theirs, then recover, open and format inside a loop that
 * repeats until the reading has settled. Opening a league makes it the current one, and the names
 * and the output are then taken from it, so each league has to be formatted before the next is
 * opened.
 */
#include "commands/export_feeds.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "charset.h"
#include "commands/messages.h"
#include "league/league_data.h"
#include "league_calendar.h"
#include "league_dir.h"
#include "league_json.h"
#include "league_set.h"
#include "match_moves.h"
#include "platform/clock.h"
#include "refusal.h"
#include "team_names.h"

namespace commands {

// Each reads again when a save came between its reads (leaguedir::Reading), as every export
// does, and tells what the reads said only once.
std::string IcsExport(const cli::Parsed& parsed, cli::Io& io) {
    if (parsed.Has("all")) cli::UsageError(parsed.command, "--all is for export json");
    std::string bytes;
    std::ostringstream said;
    leaguedir::Reading reading;
    do {
        said.str("");
        leaguedir::Recover(leaguedir::Access::Read);
        leaguedir::Open(parsed, leaguedir::Access::Read, said);
        // 0 means no single team, so all matches are exported. An unknown name also gives 0 from
        // TeamNamed, and without the refusal below it would export the whole league.
        int team = 0;
        if (const std::optional<std::string> given = parsed.Value("team")) {
            // This set of names serves to find the team; the calendar itself is given the set for
            // showing.
            const teamnames::Names matching = teamnames::ForLeague(teamnames::Use::Matching);
            team = teamnames::TeamNamed(matching, *given);
            if (team == 0)
                leaguetool::Refuse(leaguetool::DataStatus,
                                   "no team \"" + charset::Shown(*given) + "\" in the league" +
                                       teamnames::Suggestion(matching, *given));
        }
        bytes = leaguecalendar::Ics(teamnames::ForLeague(teamnames::Use::Showing),
                                    matchmoves::ForLeague(), team, sysclock::Now());
    } while (!reading.Settled());
    io.err << said.str();
    return bytes;
}

std::string JsonExport(const cli::Parsed& parsed, cli::Io& io) {
    if (parsed.Has("team")) cli::UsageError(parsed.command, "--team is for export ics");
    if (parsed.Has("all") && parsed.Has("league"))
        cli::UsageError(parsed.command, "--all takes no --league");
    std::string bytes;
    std::ostringstream said;
    // One value for both Reading and Recover, so that the folders checked for a save are the same
    // ones that were recovered.
    const leaguedir::Folders folders =
        parsed.Has("all") ? leaguedir::Folders::WithArchive : leaguedir::Folders::Top;
    leaguedir::Reading reading(folders);
    do {
        said.str("");
        leaguedir::Recover(leaguedir::Access::Read, folders);
        if (!parsed.Has("all")) {
            leaguedir::Open(parsed, leaguedir::Access::Read, said);
            bytes = leaguejson::Document(
                {leaguejson::LeagueObject(teamnames::ForLeague(teamnames::Use::Showing))}, {});
            // In a do-while loop, continue goes to the condition, so Settled is still asked and a
            // disturbed read is repeated.
            continue;
        }
        // Made anew in each pass; kept outside the loop, a second pass would add every league
        // again.
        std::vector<std::string> leagues, archives;
        for (const std::string& code : leagueset::LeagueCodes()) {
            leaguedir::OpenCode(code, leaguedir::Access::Read, said);
            leagues.push_back(
                leaguejson::LeagueObject(teamnames::ForLeague(teamnames::Use::Showing)));
        }
        for (const std::filesystem::path& folder : leagueset::ArchiveFolders()) {
            // While this object lives, LeagueCodes and OpenCode work in the season folder. It ends
            // with each turn of the loop, before the next folder is entered. Two leagues here and
            // season folders holding two and one give two entries in leagues and three in
            // archives.
            const leagueset::InDirectory inside(folder);
            for (const std::string& code : leagueset::LeagueCodes()) {
                leaguedir::OpenCode(code, leaguedir::Access::Read, said);
                archives.push_back(
                    leaguejson::LeagueObject(teamnames::ForLeague(teamnames::Use::Showing)));
            }
        }
        bytes = leaguejson::Document(leagues, archives);
    } while (!reading.Settled());
    io.err << said.str();
    return bytes;
}

}  // namespace commands
