/*
 * Rolls one finished league, or a pair of divisions, over into the next season. Run drives it: it
 * copies each league out of the one league held in memory into a Season, settles who goes up,
 * down, out and in, builds the new team lists, stages the new files, archives the old season and
 * commits. Reading or building a league replaces the one in memory, so whatever a finished season
 * has to hand on must be copied first. Faults end the run through leaguetool::Refuse, which does
 * not return.
 */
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
#include "season_moves.h"
#include "season_name.h"
#include "team_names.h"

namespace newseason {
namespace {

constexpr long Week = 7;
// 364 days, a whole number of weeks, so adding it to a date keeps the weekday; 365 would move it
// on by one.
constexpr long Year = 52 * Week;

// What a finished season hands on to the next.
struct Season {
    // A copy, because league::Current() describes another league as soon as the next one is read
    // or built.
    league::LeagueParameters params;
    std::vector<std::string> teams;  // code page 437, in team-number order
    teamnames::Names names;
    // Uses the full names, unlike `teams` above, which holds the short table names; both are
    // indexed by team number less one, while `order` lists team numbers by table position.
    seasonmoves::Table table;
    seasonarchive::Folder archive;
    bool finished = false;
};

// What happens to one division's teams.
struct Exchange {
    seasonmoves::Moves moves;
    std::vector<seasonmoves::Mover> leaving;  // to a league kept elsewhere
    // Filled by RecordMovers and archived with the old season; when no team moves it stays empty
    // and no record file is made.
    std::vector<seasonmoves::Record> records;
};

std::string Utf8(const std::string& cp437) {
    return charset::Cp437ToUtf8(cp437);
}

// A team name for a message: a control byte of a hand-edited name shown as "?".
std::string ShownTeam(const std::string& cp437) {
    return charset::Cp437ToUtf8(charset::Printable(cp437));
}

Season ReadSeason(const league::LeagueCode& code, bool divisionLines) {
    if (!dosfile::FindFile(leagueinfo::InfoFileName(code)))
        leaguetool::Refuse(leaguetool::NoInputStatus, "there is no league " + code + " here (no " +
                                                          leagueinfo::InfoFileName(code) + ")");
    // Replaces the league in memory. Everything gathered below describes that league, so it has to
    // be taken before ReadSeason runs for the other division.
    leagueinfo::ReadLeague(code);
    Season s;
    s.params = league::Current().params;
    // Pushed from team 1 up, so team t sits at index t - 1; lookups by team number elsewhere
    // subtract one for this reason.
    for (int t = 1; t <= s.params.teamCount; ++t) s.teams.push_back(league::Team(t).name.Text());
    s.names = teamnames::ForLeague(teamnames::Use::Matching);
    s.table.params = s.params;
    for (int t = 1; t <= s.params.teamCount; ++t)
        s.table.teams.push_back(teamnames::FullName(s.names, t));
    for (int pos = 1; pos <= s.params.teamCount; ++pos)
        s.table.order.push_back(league::TeamAt(pos));
    s.archive = seasonarchive::FolderOfLeague(divisionLines);
    // Stored now because Finished() looks at the league in memory, and by the time Run asks about
    // the upper division the lower one may have taken its place.
    s.finished = Finished();
    return s;
}

// Folded to lower case, as a fixture list's own teams are ordered.
std::string Folded(std::string s) {
    // Only A to Z are folded. Accented letters of code page 437 are bytes above 127 and keep their
    // value, so they sort after every plain letter.
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The next season's teams: those staying, and those arriving, in alphabetical order.
std::vector<std::string> NextTeams(const Season& s, const std::vector<int>& leaving,
                                   std::vector<std::string> arriving) {
    std::vector<std::string> teams;
    // Drops the leaving teams by their old numbers. With Albion, City and Rovers as teams 1 to 3,
    // City leaving and Borough arriving, the result is Albion, Borough, Rovers, and Borough
    // becomes team 2.
    for (int t = 1; t <= s.params.teamCount; ++t)
        if (std::find(leaving.begin(), leaving.end(), t) == leaving.end())
            teams.push_back(s.teams[static_cast<std::size_t>(t - 1)]);
    teams.insert(teams.end(), arriving.begin(), arriving.end());
    // The order made here gives next season's team numbers, so numbers from the finished season
    // must not be used on this list. The sort compares folded names but leaves their spelling
    // alone.
    std::stable_sort(teams.begin(), teams.end(), [](const std::string& a, const std::string& b) {
        return Folded(a) < Folded(b);
    });
    return teams;
}

// The names the next season's teams go by, from either division's names file.
teamnames::Names NextNames(const std::vector<std::string>& teams,
                           const std::vector<const Season*>& seasons,
                           const teamnames::Names& arriving) {
    teamnames::Names names;
    for (const std::string& t : teams) {
        // The fallback for a team no names file knows: its full name is its table name and it has
        // no others.
        teamnames::Team team{Utf8(t), Utf8(t), {}};
        auto take = [&](const teamnames::Names& from) {
            // The search does not stop at a match, so the last one wins: the lower division's
            // entry over the upper's, and an arriving team's entry over both. Looking in both
            // divisions lets a team that changes places keep its full name and its other names.
            for (const teamnames::Team& known : from.teams)
                if (charset::SameIgnoringCase(t, charset::Utf8ToCp437(known.table).value_or("")))
                    team = known;
        };
        for (const Season* s : seasons) take(s->names);
        take(arriving);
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
    const league::LeagueParameters& p = s.params;
    newleague::Plan plan = newleague::PlanOf(p);
    plan.leagueName = seasonname::NextSeasonName(p.leagueName, p.seasonStartYear);
    // A name given for the division replaces the derived one whole; no season in it is moved on.
    if (division.name) {
        const std::optional<std::string> name = charset::Utf8ToCp437(*division.name);
        if (!name)
            leaguetool::Refuse(leaguetool::DataStatus,
                               "the league name \"" + charset::Shown(*division.name) +
                                   "\" has a character that Pitchkeeper cannot show");
        plan.leagueName = *name;
    }
    plan.teams = teams;
    plan.seasonStartYear = p.seasonStartYear + 1;
    plan.daysBetweenRounds = request.daysBetweenRounds;
    plan.skips = request.skips;
    // Here plan.firstMatchDay still holds what PlanOf took from the old season, which is why it
    // can be the starting point. A fixture list, if there is one, overrides the result later in
    // StageNext.
    plan.firstMatchDay = division.firstMatchDay.value_or(NextFirstMatchDay(plan.firstMatchDay));
    return plan;
}

std::string Listed(const std::vector<std::string>& teams) {
    std::string text;
    for (const std::string& t : teams) text += (text.empty() ? "" : ", ") + t;
    return text;
}

// A fixture list for other teams than next season's: the teams that differ, on each side,
// alone, rather than a fault for every match of theirs.
void RefuseOtherTeams(const std::string& fixtures, const std::vector<std::string>& teams,
                      const teamnames::Names& names, const newleague::Plan& plan) {
    // Read without a list of expected teams, so that the result holds the teams the list itself
    // names.
    const fixturelist::League own =
        fixturelist::ReadLeague(fixtures, std::nullopt, names, plan.seasonStartYear);
    // With no teams found there is nothing to compare; StageNext then reads the list again and
    // reports its faults.
    if (own.teams.empty()) return;
    // The names of `from` that `in` lacks, ignoring case. If next season has Albion, City and
    // Rovers and the list has ALBION, City and United, one call gives Rovers and the call the
    // other way round gives United.
    auto missing = [](const std::vector<std::string>& from, const std::vector<std::string>& in) {
        std::vector<std::string> out;
        for (const std::string& t : from)
            if (std::none_of(in.begin(), in.end(),
                             [&](const std::string& u) { return charset::SameIgnoringCase(t, u); }))
                out.push_back(t);
        return out;
    };
    const std::vector<std::string> notInList = missing(teams, own.teams);
    const std::vector<std::string> notInSeason = missing(own.teams, teams);
    if (notInList.empty() && notInSeason.empty()) return;
    std::string message = plan.code + " fixtures: the list is for other teams than next season's";
    if (!notInList.empty())
        message += "\n" + plan.code + " fixtures: next season has " + Listed(notInList) +
                   ", which the fixture list does not name";
    if (!notInSeason.empty())
        message += "\n" + plan.code + " fixtures: the fixture list names " + Listed(notInSeason) +
                   ", which next season does not have";
    leaguetool::Refuse(leaguetool::DataStatus, message + "\nNothing written.");
}

// Next season's league put in memory and its files staged into `save`.
std::string StageNext(const Season& s, const std::vector<std::string>& teams,
                      const Division& division, const Request& request,
                      const std::vector<const Season*>& seasons, const teamnames::Names& arriving,
                      dosfile::Save& save) {
    // Works from the copied Season, not from league::Current(), which at this point may hold the
    // other division.
    newleague::Plan plan = PlanFor(s, teams, division, request);
    const teamnames::Names names = NextNames(teams, seasons, arriving);
    std::optional<fixturelist::League> list;
    if (division.fixtures) {
        std::vector<std::string> utf8;
        for (const std::string& t : teams) utf8.push_back(Utf8(t));
        // Has to come before the full reading below, or one wrong team would show up as a fault
        // for each of its matches.
        RefuseOtherTeams(*division.fixtures, utf8, names, plan);
        list = fixturelist::ReadLeague(*division.fixtures, utf8, names, plan.seasonStartYear);
        if (!list->faults.empty()) {
            std::string message;
            for (const std::string& f : list->faults)
                message += s.params.leagueCode + " fixtures: " + f + "\n";
            leaguetool::Refuse(leaguetool::DataStatus, message + "Nothing written.");
        }
        // The list decides when the season starts: its earliest match replaces both a first match
        // day given on request and the one worked out from last year.
        plan.firstMatchDay =
            std::min_element(list->matches.begin(), list->matches.end(),
                             [](const auto& a, const auto& b) { return a.date < b.date; })
                ->date;
    }
    // Checked only now, when the first match day is final, and before the league in memory is
    // replaced.
    newleague::CheckPlan(plan);
    // With a list, the league is set up and the dates are put in from it; without one, BuildLeague
    // makes the fixtures from the plan. Either way the finished season is gone from memory
    // afterwards.
    if (list) {
        newleague::SetUpLeague(plan);
        fixturelist::PutDates(*list);
    } else {
        newleague::BuildLeague(plan);
    }
    // These write the league now in memory, so they must run before StageNext is called for the
    // other division. Nothing replaces the old files until Run commits `save`.
    leagueinfo::WriteLeagueInfo(save);
    tablefile::WriteLeagueTable(save);
    fixturefiles::WriteFixtures(save);
    fixturefiles::WriteScores(save);
    const std::string namesFile = teamnames::FileName(plan.code);
    // An existing names file is rewritten even if no team needs one any more, since it would
    // otherwise go on listing last season's teams.
    if (AnyOtherName(names) || dosfile::FindFile(namesFile)) {
        const std::string text = teamnames::Text(names);
        // Reuses the name under which the file was found, so that the old file is replaced rather
        // than a second one made beside it.
        save.Stage(dosfile::FindFile(namesFile).value_or(namesFile),
                   std::vector<std::uint8_t>(text.begin(), text.end()), "WriteNames");
    }
    // Read back from the league just built, so the message gives the dates that were really set,
    // not those planned.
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
        // Compares each team with those before it, so every pair is looked at once. Case is
        // ignored: "Rovers" and "ROVERS" clash. As the list is next season's, an arrival may take
        // the name of a team that is leaving.
        for (std::size_t j = 0; j < i; ++j) {
            if (charset::SameIgnoringCase(teams[i], teams[j]))
                leaguetool::Refuse(leaguetool::DataStatus,
                                   "next season's " + code + " would hold two teams named " +
                                       ShownTeam(teams[i]) + ": rename one first");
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
    // Goes through every ordered pair, as each two teams meet once at either ground: 18 teams make
    // 18 * 17 = 306 matches. Negative home goals mark a match without a result.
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
    // Counts from the foot of the table: with 18 teams and 3 places it takes positions 16, 17 and
    // 18. With no places it starts at 19, past the end, and the list is empty.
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
    // The 52 weeks fall a day or two short of a year, so a start in the first days of August can
    // land in July, still in the old season. 1 August 2020 gives 31 July 2021, and the extra week
    // makes it 7 August 2021.
    if (civildate::SeasonOf(next) == civildate::SeasonOf(old))
        next = civildate::AddDays(next, Week);
    return next;
}

namespace {

using seasonmoves::Mover;
using seasonmoves::Why;

std::string TeamCount(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " team" : " teams");
}

// A team of one of the divisions, by any of its names.
struct Named {
    std::size_t division = 0;  // 0 upper, 1 lower
    int team = 0;
};

Named FindTeam(const std::vector<const Season*>& seasons, const std::string& given,
               const char* option) {
    // The upper division is searched first, so a name that fits a team in both means the upper
    // one. TeamNamed gives 0 for no match, which is why team numbers can serve as the test.
    for (std::size_t d = 0; d < seasons.size(); ++d)
        if (const int t = teamnames::TeamNamed(seasons[d]->names, given)) return {d, t};
    std::string codes;
    for (const Season* s : seasons) codes += (codes.empty() ? "" : " or ") + s->params.leagueCode;
    leaguetool::Refuse(leaguetool::DataStatus,
                       std::string("--") + option + ": no team \"" + charset::Shown(given) +
                           "\" in " + codes + teamnames::Suggestion(seasons.front()->names, given));
}

// The choices the command line made for each division.
std::vector<seasonmoves::Choices> ChoicesOf(const Request& request,
                                            const std::vector<const Season*>& seasons,
                                            std::vector<std::vector<int>>& leaving) {
    std::vector<seasonmoves::Choices> choices(seasons.size());
    leaving.assign(seasons.size(), {});
    auto one = [&](const std::vector<std::string>& given, const char* option, auto member) {
        for (const std::string& name : given) {
            const Named n = FindTeam(seasons, name, option);
            int& slot = choices[n.division].*member;
            // A slot of 0 means no choice yet. Naming the same team twice, perhaps by two of its
            // names, is accepted; a second team of the same division is refused.
            if (slot != 0 && slot != n.team)
                leaguetool::Refuse(leaguetool::UsageStatus,
                                   std::string("--") + option + " names two teams of " +
                                       seasons[n.division]->params.leagueCode + ": one a division");
            slot = n.team;
        }
    };
    one(request.playOffWinners, "play-off-winner", &seasonmoves::Choices::playOffWinner);
    one(request.playOutLosers, "play-out-loser", &seasonmoves::Choices::playOutLoser);
    auto many = [&](const std::vector<std::string>& given, const char* option,
                    std::vector<std::vector<int>>& into) {
        for (const std::string& name : given) {
            const Named n = FindTeam(seasons, name, option);
            std::vector<int>& list = into[n.division];
            // Repeats are dropped, because Run compares the sizes of these lists and a team
            // counted twice would upset the match between those going and those coming.
            if (std::find(list.begin(), list.end(), n.team) == list.end()) list.push_back(n.team);
        }
    };
    std::vector<std::vector<int>> up(seasons.size()), down(seasons.size());
    many(request.up, "up", up);
    many(request.down, "down", down);
    many(request.leaving, "leaving", leaving);
    for (std::size_t d = 0; d < seasons.size(); ++d) {
        choices[d].up = up[d];
        choices[d].down = down[d];
    }
    return choices;
}

// The arriving teams of a division: their table names (code page 437) and full names.
struct Arrivals {
    std::vector<std::string> tables;
    teamnames::Names names;
};

Arrivals ArrivalsOf(const Division& division) {
    Arrivals arrivals;
    for (const std::string& given : division.arriving) {
        const teamnames::SplitList split = teamnames::SplitTeamList(given);
        // Takes the first line of the table names only, then trims the blanks around it.
        std::string name = split.tableNames.substr(0, split.tableNames.find('\n'));
        while (!name.empty() && (name.back() == ' ' || name.back() == '\r')) name.pop_back();
        while (!name.empty() && name.front() == ' ') name.erase(0, 1);
        // Converted before the length is checked: in code page 437 a character is one byte, so
        // size() counts characters, where an accented letter in UTF-8 would count as two.
        const std::optional<std::string> table = charset::Utf8ToCp437(name);
        if (name.empty() || !table || table->size() > newleague::MaxTeamNameLength)
            leaguetool::Refuse(leaguetool::DataStatus,
                               "--arriving \"" + charset::Shown(given) +
                                   "\" needs a table name of 1 to 15 characters Pitchkeeper "
                                   "can show (give a longer one as \"Full Name=Table Name\")");
        arrivals.tables.push_back(*table);
        arrivals.names.teams.insert(arrivals.names.teams.end(), split.names.teams.begin(),
                                    split.names.teams.end());
    }
    return arrivals;
}

std::string FullNameOf(const teamnames::Names& names, const std::string& table) {
    const auto at = teamnames::Find(names, table);
    return at ? names.teams[*at].full : table;
}

std::vector<int> TeamsOf(const std::vector<Mover>& movers) {
    std::vector<int> teams;
    for (const Mover& m : movers) teams.push_back(m.team);
    return teams;
}

// The teams leaving a division for a league kept elsewhere: those named, or, when teams
// arrive, those its zones send out of the directory's divisions.
std::vector<Mover> LeavingOf(const Season& s, const std::vector<int>& named,
                             const std::vector<Mover>& outward, const std::vector<int>& internal,
                             std::size_t arriving) {
    // A team in the exchange between the divisions already has a place in the other one; letting
    // it leave as well would count it out twice.
    for (const int t : named)
        if (std::find(internal.begin(), internal.end(), t) != internal.end())
            leaguetool::Refuse(leaguetool::DataStatus,
                               "--leaving " +
                                   charset::Shown(s.table.teams[static_cast<std::size_t>(t - 1)]) +
                                   ": it changes places with the other division");
    // With nobody named and nobody arriving, no team leaves, and those the zones would send out
    // simply stay. With arrivals, the zones' movers make room for them.
    if (named.empty()) return arriving > 0 ? outward : std::vector<Mover>{};
    std::vector<Mover> leaving;
    for (const int t : named) {
        // A named team counts as a decision unless the zones or choices were sending it out
        // anyway; then it keeps that reason for the record.
        Mover m{t, Why::Decision};
        for (const Mover& o : outward)
            if (o.team == t) m = o;
        leaving.push_back(m);
    }
    return leaving;
}

// A team the command line sends out of the two divisions (a play-off winner of the upper
// league, a decision) with no league to take it: refused rather than passed over.
void RefuseNowhereToGo(const Season& s, const std::vector<Mover>& outward,
                       const std::vector<Mover>& leaving, const char* option) {
    for (const Mover& m : outward) {
        // Teams moved by their table place alone may stay where they are when no league takes
        // them; only those the user picked out need somewhere to go.
        if (m.why == Why::Places) continue;
        if (std::any_of(leaving.begin(), leaving.end(),
                        [&](const Mover& l) { return l.team == m.team; }))
            continue;
        leaguetool::Refuse(leaguetool::DataStatus,
                           charset::Shown(s.table.teams[static_cast<std::size_t>(m.team - 1)]) +
                               " (" + seasonmoves::WhyWord(m.why) + ") leaves " +
                               s.params.leagueCode +
                               " for a league kept elsewhere: name the teams coming in its "
                               "place with " +
                               option);
    }
}

void RecordMovers(const Season& s, const std::vector<Mover>& movers, const Exchange& e,
                  const std::string& to, std::vector<seasonmoves::Record>& into) {
    for (const Mover& m : movers) {
        // The direction comes from the division's moves, not from the list passed in. A team that
        // was merely named as leaving is in neither list and is recorded as "left".
        const bool up = std::any_of(e.moves.up.begin(), e.moves.up.end(),
                                    [&](const Mover& u) { return u.team == m.team; });
        const bool down = std::any_of(e.moves.down.begin(), e.moves.down.end(),
                                      [&](const Mover& d) { return d.team == m.team; });
        into.push_back({s.table.teams[static_cast<std::size_t>(m.team - 1)],
                        up ? "up" : (down ? "down" : "left"), m.why, to});
    }
}

}  // namespace

Done Run(const Request& request) {
    const Season upper = ReadSeason(request.upper.code, request.divisionLines);
    std::optional<Season> lower;
    if (request.lower) lower = ReadSeason(request.lower->code, request.divisionLines);

    if (!request.force) {
        if (!upper.finished) RefuseUnfinished(upper);
        if (lower && !lower->finished) RefuseUnfinished(*lower);
    }
    if (lower && charset::SameIgnoringCase(upper.params.leagueCode, lower->params.leagueCode))
        leaguetool::Refuse(leaguetool::UsageStatus, "--with names the league itself");
    // Holds pointers to `upper` and to the value in `lower`, so neither may be reassigned from
    // here on. Index 0 is the upper division and 1 the lower, as in `choices`, `ex` and `named`.
    const std::vector<const Season*> both =
        lower ? std::vector<const Season*>{&upper, &*lower} : std::vector<const Season*>{&upper};
    std::vector<std::vector<int>> named;
    const std::vector<seasonmoves::Choices> choices = ChoicesOf(request, both, named);
    std::vector<Exchange> ex(both.size());
    for (std::size_t d = 0; d < both.size(); ++d)
        ex[d].moves = seasonmoves::MovesOf(both[d]->table, choices[d]);
    const Arrivals upperArrivals = ArrivalsOf(request.upper);
    const Arrivals lowerArrivals = lower ? ArrivalsOf(*request.lower) : Arrivals{};

    const std::string& upperCode = upper.params.leagueCode;
    Done done;
    std::vector<int> downFromUpper, upFromLower;  // the teams changing places
    if (lower) {
        const std::string& lowerCode = lower->params.leagueCode;
        const auto& down = ex[0].moves.down;
        const auto& up = ex[1].moves.up;
        // Unequal numbers would change the size of both divisions. If three go down but only two
        // come up, and the lower league has a play-off place with no winner named, the hint tells
        // the user how to supply the third.
        if (down.size() != up.size()) {
            std::string hint;
            if (choices[1].playOffWinner == 0 && choices[1].up.empty() &&
                lower->params.promotionZoneExtra > 0)
                hint = "; name " + lowerCode + "'s play-off winner with --play-off-winner";
            leaguetool::Refuse(leaguetool::DataStatus,
                               upperCode + " sends down " + TeamCount(down.size()) + " (" +
                                   seasonmoves::MoverList(upper.table, down) + ") but " +
                                   lowerCode + " sends up " + std::to_string(up.size()) + " (" +
                                   seasonmoves::MoverList(lower->table, up) +
                                   "): the numbers must match for the teams to change places" +
                                   hint);
        }
        downFromUpper = TeamsOf(down);
        upFromLower = TeamsOf(up);
        done.lines.push_back("Down from " + upperCode + " to " + lowerCode + ": " +
                             seasonmoves::MoverList(upper.table, down) + ".");
        done.lines.push_back("Up from " + lowerCode + " to " + upperCode + ": " +
                             seasonmoves::MoverList(lower->table, up) + ".");
        RecordMovers(upper, down, ex[0], lowerCode, ex[0].records);
        RecordMovers(*lower, up, ex[1], upperCode, ex[1].records);
    }

    // The exchanges with leagues kept elsewhere: above the upper division, below the lower
    // one, and both ways for a league rolled over alone.
    for (std::size_t d = 0; d < both.size(); ++d) {
        const Season& s = *both[d];
        const Arrivals& arrivals = d == 0 ? upperArrivals : lowerArrivals;
        std::vector<Mover> outward;
        // For a pair, the upper division sends out its promoted teams and the lower its relegated
        // ones. A league alone sends out both: with 2 up and 3 down, five teams must arrive if any
        // do and none are named.
        if (d == 0) outward = ex[d].moves.up;
        if (d == 1 || !lower)
            outward.insert(outward.end(), ex[d].moves.down.begin(), ex[d].moves.down.end());
        const std::vector<int>& internal = d == 0 ? downFromUpper : upFromLower;
        ex[d].leaving = LeavingOf(s, named[d], outward, internal, arrivals.tables.size());
        const std::string& code = s.params.leagueCode;
        // Comes before the count below, so that a play-off winner with nowhere to go is reported
        // by name and not just as a difference in numbers.
        RefuseNowhereToGo(s, outward, ex[d].leaving, d == 0 ? "--arriving" : "--with-arriving");
        // Together with the equal exchange between the divisions, this keeps each division at its
        // old number of teams.
        if (ex[d].leaving.size() != arrivals.tables.size())
            leaguetool::Refuse(leaguetool::DataStatus,
                               code + ": " + TeamCount(arrivals.tables.size()) +
                                   " arriving from a league kept elsewhere but " +
                                   std::to_string(ex[d].leaving.size()) + " leaving (" +
                                   seasonmoves::MoverList(s.table, ex[d].leaving) +
                                   "): name as many with --leaving as arrive" +
                                   (d == 0 ? " with --arriving" : " with --with-arriving"));
        // No arrivals means no leavers either, as the numbers were just found equal, so there is
        // nothing to report or record.
        if (arrivals.tables.empty()) continue;
        std::string arrived;
        for (const std::string& t : arrivals.tables) {
            if (!arrived.empty()) arrived += ", ";
            arrived += charset::Shown(FullNameOf(arrivals.names, Utf8(t)));
        }
        done.lines.push_back("Leaving " + code + " for a league kept elsewhere: " +
                             seasonmoves::MoverList(s.table, ex[d].leaving) + ".");
        done.lines.push_back("Arriving in " + code + " from a league kept elsewhere: " + arrived +
                             ".");
        RecordMovers(s, ex[d].leaving, ex[d], "", ex[d].records);
    }

    std::vector<int> upperOut = downFromUpper;
    for (const Mover& m : ex[0].leaving) upperOut.push_back(m.team);
    std::vector<std::string> upperIn = upperArrivals.tables;
    // Teams cross over by table name, since a team number has a meaning only within its own
    // division.
    for (const int t : upFromLower)
        upperIn.push_back(lower->teams[static_cast<std::size_t>(t - 1)]);
    const std::vector<std::string> upperTeams = NextTeams(upper, upperOut, upperIn);
    RefuseClashes(upperTeams, upperCode);
    std::vector<std::string> lowerTeams;
    if (lower) {
        std::vector<int> lowerOut = upFromLower;
        for (const Mover& m : ex[1].leaving) lowerOut.push_back(m.team);
        std::vector<std::string> lowerIn = lowerArrivals.tables;
        for (const int t : downFromUpper)
            lowerIn.push_back(upper.teams[static_cast<std::size_t>(t - 1)]);
        lowerTeams = NextTeams(*lower, lowerOut, lowerIn);
        RefuseClashes(lowerTeams, lower->params.leagueCode);
    }

    // Next season staged first, so that every check is made before anything is written; the
    // archive goes into place before the staged files replace the old ones.
    teamnames::Names arriving = upperArrivals.names;
    arriving.teams.insert(arriving.teams.end(), lowerArrivals.names.teams.begin(),
                          lowerArrivals.names.teams.end());
    dosfile::Save save;
    // The upper division is built and staged in full before the lower one takes its place in
    // memory. Both go into the same `save`, so a fault in the lower still leaves the upper's old
    // files alone.
    std::vector<std::string> made{
        StageNext(upper, upperTeams, request.upper, request, both, arriving, save)};
    if (lower)
        made.push_back(
            StageNext(*lower, lowerTeams, *request.lower, request, both, arriving, save));

    // In the same order as `both`, so that index d finds the folder, the records and the league
    // code of one division. The folders were gathered in ReadSeason, while the finished leagues
    // were still in memory.
    std::vector<seasonarchive::Folder> folders{upper.archive};
    if (lower) folders.push_back(lower->archive);
    for (std::size_t d = 0; d < folders.size(); ++d) {
        if (ex[d].records.empty()) continue;
        const std::string text = seasonmoves::RecordText(ex[d].records);
        folders[d].files.push_back({seasonmoves::FileName(both[d]->params.leagueCode),
                                    std::vector<std::uint8_t>(text.begin(), text.end())});
    }
    seasonarchive::Write(folders);
    for (const auto& f : folders)
        done.lines.push_back("Archived the finished season in " + f.path + "/.");
    save.Commit();
    done.lines.insert(done.lines.end(), made.begin(), made.end());
    return done;
}

}  // namespace newseason
