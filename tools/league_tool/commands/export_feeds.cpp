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
#include "match_moves.h"
#include "platform/clock.h"
#include "refusal.h"
#include "team_names.h"

namespace commands {
namespace {

namespace fs = std::filesystem;

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The codes of the leagues in the current directory, from their information files.
std::vector<std::string> LeagueCodes() {
    std::vector<std::string> codes;
    for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && Lower(name).starts_with("leaginfo.") && name.size() > 9 &&
            name.size() <= 12)
            codes.push_back(name.substr(9));
    }
    std::sort(codes.begin(), codes.end());
    return codes;
}

// The season folders new-season wrote, archive/CODE-YEAR, in name order.
std::vector<fs::path> ArchiveFolders() {
    std::vector<fs::path> folders;
    std::error_code error;
    if (!fs::is_directory("archive", error)) return folders;
    for (const fs::directory_entry& entry : fs::directory_iterator("archive"))
        if (entry.is_directory() && entry.path().filename().string().find('-') != std::string::npos)
            folders.push_back(entry.path());
    std::sort(folders.begin(), folders.end());
    return folders;
}

// Changes the current directory for a scope.
struct InDirectory {
    fs::path back = fs::current_path();
    explicit InDirectory(const fs::path& there) { fs::current_path(there); }
    ~InDirectory() { fs::current_path(back); }
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;
};

}  // namespace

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
        int team = 0;
        if (const std::optional<std::string> given = parsed.Value("team")) {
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
    leaguedir::Reading reading;
    do {
        said.str("");
        leaguedir::Recover(leaguedir::Access::Read);
        if (!parsed.Has("all")) {
            leaguedir::Open(parsed, leaguedir::Access::Read, said);
            bytes = leaguejson::Document(
                {leaguejson::LeagueObject(teamnames::ForLeague(teamnames::Use::Showing))}, {});
            continue;
        }
        std::vector<std::string> leagues, archives;
        for (const std::string& code : LeagueCodes()) {
            leaguedir::OpenCode(code, leaguedir::Access::Read, said);
            leagues.push_back(
                leaguejson::LeagueObject(teamnames::ForLeague(teamnames::Use::Showing)));
        }
        for (const fs::path& folder : ArchiveFolders()) {
            const InDirectory inside(folder);
            for (const std::string& code : LeagueCodes()) {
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
