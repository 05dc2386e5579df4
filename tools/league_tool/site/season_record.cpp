/*
 * Copies the league in memory into a Season that stands on its own, so that the next league can be
 * loaded without losing it. OfLeague fills the teams by number first, then walks the table order
 * to add each position and mark, then takes the matches from MatchesByDate. Both functions read
 * league::Current(), so the league must be loaded before they are called. The season's place is
 * not set here and stays empty until a caller fills it.
 */
#include "site/season_record.h"

#include <algorithm>

#include "charset.h"
#include "league/league_data.h"
#include "league/league_table_screen.h"
#include "season_name.h"
#include "site/site_names.h"
#include "ui/text.h"

namespace siterecord {
namespace {

// Fate and deduction are asked for separately, so one position can show both: a promoted team with
// points taken off gets "P*", a deducted team with no fate "*", and the rest "".
std::string MarkOf(int position) {
    std::string mark;
    switch (leaguetable::FateAt(position)) {
        case leaguetable::Mark::Champions:
            mark = "Ch";
            break;
        case leaguetable::Mark::Promoted:
            mark = "P";
            break;
        case leaguetable::Mark::Relegated:
            mark = "R";
            break;
        default:
            break;
    }
    if (leaguetable::MarkAt(position) == leaguetable::Mark::Deducted) mark += "*";
    return mark;
}

}  // namespace

std::vector<Match> MatchesByDate() {
    const league::LeagueParameters& p = league::Current().params;
    std::vector<Match> matches;
    for (int h = 1; h <= p.teamCount; ++h) {
        // Each ordered pair is one match, so 20 teams give 20 * 19 = 380.
        for (int a = 1; a <= p.teamCount; ++a) {
            if (h == a) continue;
            const league::FixtureCell& c = league::Cell(h, a);
            Match m;
            m.home = h;
            m.away = a;
            m.date = civildate::InSeason(c.Date(), p.seasonStartYear);
            m.day = civildate::DayNumber(m.date);
            m.postponed = c.homeGoals == league::Postponed;
            // Unless both scores are there, both stay -1 and Played() is false, so a half-filled
            // cell does not count as a result.
            if (c.homeGoals >= 0 && c.awayGoals >= 0) {
                m.homeGoals = c.homeGoals;
                m.awayGoals = c.awayGoals;
            }
            matches.push_back(m);
        }
    }
    // The sort has to be stable: matches of one day keep the home, then away order of the loops
    // above.
    std::stable_sort(matches.begin(), matches.end(),
                     [](const Match& x, const Match& y) { return x.day < y.day; });
    return matches;
}

Season OfLeague(const teamnames::Names& names, bool archived) {
    const league::LeagueParameters& p = league::Current().params;
    Season s;
    s.code = p.leagueCode;
    s.folder = sitenames::DivisionFolder(p.leagueCode);
    s.name = charset::Cp437ToUtf8(charset::Printable(p.leagueName));
    s.seasonText = text::SeasonText();
    s.title = seasonname::Titled(s.name, p.seasonStartYear, s.seasonText);
    s.startYear = p.seasonStartYear;
    s.pointsForWin = p.pointsForWin;
    s.archived = archived;
    for (int t = 1; t <= p.teamCount; ++t) {
        const league::TeamRecord& r = league::Team(t);
        Team team;
        team.table = charset::Cp437ToUtf8(charset::Printable(r.name.Text()));
        // FullName throws when `names` has no entry for this number, so `names` must cover the
        // whole league.
        team.full = charset::Printable(teamnames::FullName(names, t));
        team.key = sitenames::ClubKey(team.full);
        team.won = r.overall.won;
        team.drawn = r.overall.drawn;
        team.lost = r.overall.lost;
        team.goalsFor = r.overall.goalsFor;
        team.goalsAgainst = r.overall.goalsAgainst;
        team.points = r.points;
        s.teams.push_back(team);
    }
    for (int pos = 1; pos <= p.teamCount; ++pos) {
        const int t = league::TeamAt(pos);
        s.order.push_back(t);
        // Positions and team numbers count from 1, the vectors from 0: with team 7 on top,
        // order[0] is 7 and teams[6].position is 1.
        s.teams[static_cast<std::size_t>(t - 1)].position = pos;
        s.teams[static_cast<std::size_t>(t - 1)].mark = MarkOf(pos);
    }
    s.matches = MatchesByDate();
    return s;
}

}  // namespace siterecord
