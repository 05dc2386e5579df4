#include "new_season.h"

#include <algorithm>

#include "charset.h"
#include "fixture_list.h"
#include "league/fixture_files.h"
#include "league/league_info.h"
#include "league/league_table_file.h"
#include "platform/dos_file.h"
#include "refusal.h"
#include "season_archive.h"
#include "team_names.h"

namespace newseason {
namespace {

constexpr long Week = 7;
constexpr long Year = 52 * Week;

// What a finished season hands on to the next.
struct Season {
    league::LeagueParameters params;
    std::vector<std::string> teams;  // code page 437, in team-number order
    std::vector<int> relegated, promoted;
    teamnames::Names names;
    seasonarchive::Folder archive;
    bool finished = false;
};

std::string Utf8(const std::string& cp437) {
    return charset::Cp437ToUtf8(cp437);
}

Season ReadSeason(const league::LeagueCode& code, bool divisionLines) {
    if (!dosfile::FindFile(leagueinfo::InfoFileName(code)))
        leaguetool::Refuse(leaguetool::NoInputStatus, "there is no league " + code + " here (no " +
                                                          leagueinfo::InfoFileName(code) + ")");
    leagueinfo::ReadLeague(code);
    Season s;
    s.params = league::Current().params;
    for (int t = 1; t <= s.params.teamCount; ++t) s.teams.push_back(league::Team(t).name.Text());
    s.relegated = Relegated();
    s.promoted = Promoted();
    s.names = teamnames::ForLeague();
    s.archive = seasonarchive::FolderOfLeague(divisionLines);
    s.finished = Finished();
    return s;
}

std::string TeamList(const Season& s, const std::vector<int>& teams) {
    if (teams.empty()) return "none";
    std::string text;
    for (const int t : teams) {
        if (!text.empty()) text += ", ";
        text += Utf8(s.teams[static_cast<std::size_t>(t - 1)]);
    }
    return text;
}

// The next season's teams: the old ones in team-number order, each leaving team's number
// taken by an arriving one, in table order.
std::vector<std::string> NextTeams(const Season& s, const std::vector<int>& leaving,
                                   const Season* from, const std::vector<int>& arriving) {
    std::vector<std::string> teams = s.teams;
    for (std::size_t i = 0; i < leaving.size(); ++i)
        teams[static_cast<std::size_t>(leaving[i] - 1)] =
            from->teams[static_cast<std::size_t>(arriving[i] - 1)];
    return teams;
}

// The names the next season's teams go by, from either division's names file.
teamnames::Names NextNames(const std::vector<std::string>& teams,
                           const std::vector<const Season*>& seasons) {
    teamnames::Names names;
    for (const std::string& t : teams) {
        teamnames::Team team{Utf8(t), Utf8(t), {}};
        for (const Season* s : seasons) {
            for (const teamnames::Team& known : s->names.teams)
                if (charset::SameIgnoringCase(t, charset::Utf8ToCp437(known.table).value_or("")))
                    team = known;
        }
        names.teams.push_back(team);
    }
    return names;
}

bool AnyOtherName(const teamnames::Names& names) {
    return std::any_of(names.teams.begin(), names.teams.end(), [](const teamnames::Team& t) {
        return t.full != t.table || !t.others.empty();
    });
}

newleague::Plan PlanFor(const Season& s, const std::vector<std::string>& teams,
                        const Division& division, const Request& request) {
    newleague::Plan plan;
    const league::LeagueParameters& p = s.params;
    plan.leagueName = p.leagueName;
    plan.code = p.leagueCode;
    plan.teams = teams;
    plan.seasonStartYear = p.seasonStartYear + 1;
    plan.pointsForWin = p.pointsForWin;
    plan.goalDifferenceFirst = p.goalDifferenceFirst;
    plan.promotionPlaces = p.promotionPlaces;
    plan.promotionZoneExtra = p.promotionZoneExtra;
    plan.relegationPlaces = p.relegationPlaces;
    plan.relegationZoneExtra = p.relegationZoneExtra;
    plan.daysBetweenRounds = request.daysBetweenRounds;
    plan.skips = request.skips;
    plan.firstMatchDay = division.firstMatchDay.value_or(
        NextFirstMatchDay(civildate::InSeason(p.seasonFirstDate, p.seasonStartYear)));
    return plan;
}

// Next season's league put in memory and its files staged into `save`.
std::string StageNext(const Season& s, const std::vector<std::string>& teams,
                      const Division& division, const Request& request,
                      const std::vector<const Season*>& seasons, dosfile::Save& save) {
    newleague::Plan plan = PlanFor(s, teams, division, request);
    const teamnames::Names names = NextNames(teams, seasons);
    std::optional<fixturelist::League> list;
    if (division.fixtures) {
        std::vector<std::string> utf8;
        for (const std::string& t : teams) utf8.push_back(Utf8(t));
        list = fixturelist::ReadLeague(*division.fixtures, utf8, names, plan.seasonStartYear);
        if (!list->faults.empty()) {
            std::string message;
            for (const std::string& f : list->faults)
                message += s.params.leagueCode + " fixtures: " + f + "\n";
            leaguetool::Refuse(leaguetool::DataStatus, message + "Nothing written.");
        }
        plan.firstMatchDay =
            std::min_element(list->matches.begin(), list->matches.end(),
                             [](const auto& a, const auto& b) { return a.date < b.date; })
                ->date;
    }
    newleague::CheckPlan(plan);
    if (list) {
        newleague::SetUpLeague(plan);
        fixturelist::PutDates(*list);
    } else {
        newleague::BuildLeague(plan);
    }
    leagueinfo::WriteLeagueInfo(save);
    tablefile::WriteLeagueTable(save);
    fixturefiles::WriteFixtures(save);
    fixturefiles::WriteScores(save);
    const std::string namesFile = teamnames::FileName(plan.code);
    if (AnyOtherName(names) || dosfile::FindFile(namesFile)) {
        const std::string text = teamnames::Text(names);
        save.Stage(dosfile::FindFile(namesFile).value_or(namesFile),
                   std::vector<std::uint8_t>(text.begin(), text.end()), "WriteNames");
    }
    const league::LeagueParameters& p = league::Current().params;
    return "Made " + p.leagueCode + " " + std::to_string(p.seasonStartYear) + "-" +
           std::to_string(p.seasonStartYear + 1) + ": " + std::to_string(p.teamCount) +
           " teams, from " +
           civildate::IsoText(civildate::InSeason(p.seasonFirstDate, p.seasonStartYear)) + " to " +
           civildate::IsoText(civildate::InSeason(p.seasonLastDate, p.seasonStartYear)) + ".";
}

// A team arriving under the name of one that stays.
void RefuseClashes(const std::vector<std::string>& teams, const league::LeagueCode& code) {
    for (std::size_t i = 0; i < teams.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (charset::SameIgnoringCase(teams[i], teams[j]))
                leaguetool::Refuse(leaguetool::DataStatus,
                                   "next season's " + code + " would hold two teams named " +
                                       Utf8(teams[i]) + ": rename one first");
        }
    }
}

void RefuseUnfinished(const Season& s) {
    leaguetool::Refuse(leaguetool::DataStatus,
                       "the season " + s.params.leagueCode + " " +
                           std::to_string(s.params.seasonStartYear) +
                           " is not finished: every match needs its result (give --force to "
                           "roll it over as it stands)");
}

}  // namespace

bool Finished() {
    const int n = league::Current().params.teamCount;
    for (int h = 1; h <= n; ++h) {
        for (int a = 1; a <= n; ++a) {
            if (h == a) continue;
            const league::FixtureCell& c = league::Cell(h, a);
            if (c.homeGoals < 0) return false;
        }
    }
    return true;
}

std::vector<int> Relegated() {
    const league::LeagueParameters& p = league::Current().params;
    std::vector<int> teams;
    for (int pos = p.teamCount - p.relegationPlaces + 1; pos <= p.teamCount; ++pos)
        teams.push_back(league::TeamAt(pos));
    return teams;
}

std::vector<int> Promoted() {
    const league::LeagueParameters& p = league::Current().params;
    std::vector<int> teams;
    for (int pos = 1; pos <= p.promotionPlaces; ++pos) teams.push_back(league::TeamAt(pos));
    return teams;
}

civildate::Date NextFirstMatchDay(civildate::Date old) {
    civildate::Date next = civildate::AddDays(old, Year);
    if (civildate::SeasonOf(next) == civildate::SeasonOf(old))
        next = civildate::AddDays(next, Week);
    return next;
}

Done Run(const Request& request) {
    const Season upper = ReadSeason(request.upper.code, request.divisionLines);
    std::optional<Season> lower;
    if (request.lower) lower = ReadSeason(request.lower->code, request.divisionLines);

    if (!request.force) {
        if (!upper.finished) RefuseUnfinished(upper);
        if (lower && !lower->finished) RefuseUnfinished(*lower);
    }
    std::vector<std::string> upperTeams = upper.teams;
    std::vector<std::string> lowerTeams;
    Done done;
    if (lower) {
        if (charset::SameIgnoringCase(upper.params.leagueCode, lower->params.leagueCode))
            leaguetool::Refuse(leaguetool::UsageStatus, "--with names the league itself");
        if (upper.relegated.size() != lower->promoted.size())
            leaguetool::Refuse(leaguetool::DataStatus,
                               upper.params.leagueCode + " relegates " +
                                   std::to_string(upper.relegated.size()) + " teams but " +
                                   lower->params.leagueCode + " promotes " +
                                   std::to_string(lower->promoted.size()) +
                                   ": their zones must match for the teams to change places");
        upperTeams = NextTeams(upper, upper.relegated, &*lower, lower->promoted);
        lowerTeams = NextTeams(*lower, lower->promoted, &upper, upper.relegated);
        RefuseClashes(upperTeams, upper.params.leagueCode);
        RefuseClashes(lowerTeams, lower->params.leagueCode);
        done.lines.push_back("Down from " + upper.params.leagueCode + " to " +
                             lower->params.leagueCode + ": " + TeamList(upper, upper.relegated) +
                             ".");
        done.lines.push_back("Up from " + lower->params.leagueCode + " to " +
                             upper.params.leagueCode + ": " + TeamList(*lower, lower->promoted) +
                             ".");
    }

    // Next season staged first, so that every check is made before anything is written; the
    // archive goes into place before the staged files replace the old ones.
    const std::vector<const Season*> both =
        lower ? std::vector<const Season*>{&upper, &*lower} : std::vector<const Season*>{&upper};
    dosfile::Save save;
    std::vector<std::string> made{StageNext(upper, upperTeams, request.upper, request, both, save)};
    if (lower) made.push_back(StageNext(*lower, lowerTeams, *request.lower, request, both, save));

    std::vector<seasonarchive::Folder> folders{upper.archive};
    if (lower) folders.push_back(lower->archive);
    seasonarchive::Write(folders);
    for (const auto& f : folders)
        done.lines.push_back("Archived the finished season in " + f.path + "/.");
    save.Commit();
    done.lines.insert(done.lines.end(), made.begin(), made.end());
    return done;
}

}  // namespace newseason
