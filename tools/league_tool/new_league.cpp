/*
 * Takes a new league from user input to files. The team list and code are checked as they are
 * read, the plan is checked as a whole, the league is built in the shared league::Current(), and
 * the files are then written from there in one save. CheckPlan has to come before building,
 * because it fills in the season year that the round dates and the parameters use. Faults of a
 * team list or a plan are gathered first and refused together, so the user sees them all at once.
 */
#include "new_league.h"

#include <algorithm>
#include <cctype>

#include "charset.h"
#include "league/fixture_files.h"
#include "league/league_info.h"
#include "league/league_table_file.h"
#include "league/settings.h"
#include "match_moves.h"
#include "matches/calendar.h"
#include "platform/dos_file.h"
#include "refusal.h"
#include "round_robin.h"

namespace newleague {
namespace {

std::string_view Trimmed(std::string_view s) {
    // The carriage return is dropped as well, so a list with Windows line ends gives the same
    // names.
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::string Quoted(std::string_view utf8) {
    return "\"" + charset::Shown(utf8) + "\"";
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += (out.empty() ? "" : "\n") + line;
    return out;
}

bool Skipped(const Plan& plan, civildate::Date date) {
    if (date.month == 2 && date.day == 29) return true;
    // Both ends of a range are skipped, so a range with the same first and last day skips that one
    // day.
    return std::any_of(plan.skips.begin(), plan.skips.end(),
                       [&](const DateRange& r) { return r.first <= date && date <= r.last; });
}

std::string LongText(civildate::Date date) {
    static constexpr const char* months[] = {"January",   "February", "March",    "April",
                                             "May",       "June",     "July",     "August",
                                             "September", "October",  "November", "December"};
    return std::to_string(date.day) + " " + months[date.month - 1] + " " +
           std::to_string(date.year);
}

// Needs the teams in the plan: with none, even 0 relegation places fail the test against the team
// count.
void CheckZones(const Plan& plan, std::vector<std::string>& faults) {
    const int n = static_cast<int>(plan.teams.size());
    for (const int v : {plan.promotionPlaces, plan.promotionZoneExtra, plan.relegationPlaces,
                        plan.relegationZoneExtra}) {
        if (v < 0) faults.push_back("the promotion and relegation places cannot be negative");
    }
    if (plan.relegationPlaces >= n)
        faults.push_back("the relegation places must be fewer than the " + std::to_string(n) +
                         " teams");
    // The zones may cover the whole table but not overlap: in a league of 10, places of 2 + 3 + 2
    // + 3 pass, and one more is refused.
    const int zones = plan.promotionPlaces + plan.promotionZoneExtra + plan.relegationPlaces +
                      plan.relegationZoneExtra;
    if (zones > n)
        faults.push_back("the promotion and relegation places and their zones cover " +
                         std::to_string(zones) + " places; the league has " + std::to_string(n));
}

}  // namespace

std::vector<std::string> ReadTeamList(std::string_view utf8) {
    // A byte order mark would otherwise become part of the first name.
    if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
    std::vector<std::string> names;
    std::vector<int> lineOf;
    std::vector<std::string> faults;
    int lineNumber = 0;
    while (!utf8.empty()) {
        ++lineNumber;
        const std::size_t end = utf8.find('\n');
        const std::string_view line = Trimmed(utf8.substr(0, end));
        // The last line may lack its newline; taking all that is left then ends the loop.
        utf8.remove_prefix(end == std::string_view::npos ? utf8.size() : end + 1);
        if (line.empty()) continue;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        // The length is checked on the converted name, where a character is one byte; in UTF-8 an
        // accented letter would count as two or more.
        const std::optional<std::string> name = charset::Utf8ToCp437(line);
        if (!name) {
            faults.push_back(where + Quoted(line) +
                             " has a character that Pitchkeeper cannot show");
            continue;
        }
        if (name->size() > MaxTeamNameLength) {
            faults.push_back(where + Quoted(line) + " has " + std::to_string(name->size()) +
                             " characters; a team name has at most 15");
            continue;
        }
        // The search stops at the first match, so a third copy of a name is reported against the
        // line of the first one, not the second.
        for (std::size_t k = 0; k < names.size(); ++k) {
            if (charset::SameIgnoringCase(names[k], *name)) {
                faults.push_back(where + Quoted(line) + " is the team of line " +
                                 std::to_string(lineOf[k]) + " again (letter case aside)");
                break;
            }
        }
        names.push_back(*name);
        lineOf.push_back(lineNumber);
    }
    // Counted only when the lines are good: names turned down above are not in the list, and the
    // total would mislead.
    if (faults.empty() && (names.size() < 2 || names.size() > league::MaxTeams)) {
        faults.push_back("the list holds " + std::to_string(names.size()) +
                         " teams; a league has 2 to 24");
    }
    if (!faults.empty()) leaguetool::Refuse(leaguetool::DataStatus, Joined(faults));
    return names;
}

league::LeagueCode CheckedCode(std::string_view code) {
    std::string upper;
    // The cast is needed because toupper is undefined for a negative char, which a byte of a
    // non-ASCII letter can be.
    for (const char c : code)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const bool plain = std::all_of(upper.begin(), upper.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
    if (upper.empty() || upper.size() > 3 || !plain || upper == "BAK") {
        leaguetool::Refuse(
            leaguetool::UsageStatus,
            "the league code " + Quoted(code) + " must be 1 to 3 letters or digits, and not BAK");
    }
    return upper;
}

void CheckPlan(Plan& plan) {
    std::vector<std::string> faults;
    if (plan.leagueName.empty()) faults.push_back("the league needs a name");
    if (plan.leagueName.size() > MaxNameLength)
        faults.push_back("the league name has " + std::to_string(plan.leagueName.size()) +
                         " characters; it may have at most 30");
    if (plan.pointsForWin < 1 || plan.pointsForWin > MaxPointsForWin)
        faults.push_back("the points for a win must be 1 to 9");
    if (plan.daysBetweenRounds < 1 || plan.daysBetweenRounds > MaxDaysBetweenRounds)
        faults.push_back("the days between rounds must be 1 to 28");
    CheckZones(plan, faults);
    const int season = civildate::SeasonOf(plan.firstMatchDay);
    // Changes the caller's plan: RoundDates and SetUpLeague take the year from it and would
    // otherwise work with year 0.
    if (plan.seasonStartYear == 0) plan.seasonStartYear = season;
    if (plan.seasonStartYear < MinSeasonYear || plan.seasonStartYear > MaxSeasonYear) {
        faults.push_back("the season must start in a year from 1900 to 2999");
    } else if (season != plan.seasonStartYear) {
        // Reached only for a year in range, so a bad year gives one fault and not two.
        faults.push_back("the first match day " + civildate::IsoText(plan.firstMatchDay) +
                         " is not in the season " + std::to_string(plan.seasonStartYear) + "-" +
                         std::to_string(plan.seasonStartYear + 1) +
                         ", which runs from August to July");
    }
    for (const DateRange& r : plan.skips) {
        if (r.last < r.first)
            faults.push_back("the skipped days " + civildate::IsoText(r.first) + ".." +
                             civildate::IsoText(r.last) + " end before they begin");
    }
    if (!faults.empty()) leaguetool::Refuse(leaguetool::DataStatus, Joined(faults));
}

std::vector<civildate::Date> RoundDates(const Plan& plan, int rounds) {
    const civildate::Date lastDay{plan.seasonStartYear + 1, 7, 31};
    std::vector<civildate::Date> dates;
    civildate::Date day = plan.firstMatchDay;
    // A skipped day does not shift the rhythm: with 7 days between rounds and 27 December skipped,
    // the round after 20 December is on 3 January. As a measure of what fits, 46 rounds a week
    // apart span 45 x 7 = 315 days.
    while (static_cast<int>(dates.size()) < rounds && day <= lastDay) {
        if (!Skipped(plan, day)) dates.push_back(day);
        day = civildate::AddDays(day, plan.daysBetweenRounds);
    }
    // The count goes on from the day where the first loop stopped, so the last date added is the
    // day the message names.
    if (static_cast<int>(dates.size()) < rounds) {
        // Where the season would end if it could run on.
        while (static_cast<int>(dates.size()) < rounds) {
            if (!Skipped(plan, day)) dates.push_back(day);
            day = civildate::AddDays(day, plan.daysBetweenRounds);
        }
        leaguetool::Refuse(leaguetool::DataStatus,
                           "the season does not fit: its " + std::to_string(rounds) +
                               " rounds, every " + std::to_string(plan.daysBetweenRounds) +
                               " days from " + LongText(plan.firstMatchDay) +
                               (plan.skips.empty() ? "" : " with the skipped days passed over") +
                               ", would end on " + LongText(dates.back()) +
                               ", but a season must end by " + LongText(lastDay));
    }
    return dates;
}

// The days between rounds and the skipped days keep the defaults of Plan, since they are not taken
// from the parameters. The teams must be added before CheckPlan.
Plan PlanOf(const league::LeagueParameters& p) {
    Plan plan;
    plan.leagueName = p.leagueName;
    plan.code = p.leagueCode;
    plan.seasonStartYear = p.seasonStartYear;
    plan.pointsForWin = p.pointsForWin;
    plan.tieBreak = p.tieBreak;
    plan.promotionPlaces = p.promotionPlaces;
    plan.promotionZoneExtra = p.promotionZoneExtra;
    plan.relegationPlaces = p.relegationPlaces;
    plan.relegationZoneExtra = p.relegationZoneExtra;
    // The stored date has only a day and a month; the season's start year is needed to make it a
    // full date.
    plan.firstMatchDay = civildate::InSeason(p.seasonFirstDate, p.seasonStartYear);
    return plan;
}

// Leaves the code, season, team count and dates alone, so it can be used on a league that already
// has fixtures. The narrowing casts rely on the limits of CheckPlan: at most 9 points, and zones
// no larger than the team count.
void ApplySettings(const Plan& plan, league::LeagueParameters& p) {
    p.leagueName = plan.leagueName;
    p.pointsForWin = static_cast<std::int16_t>(plan.pointsForWin);
    p.tieBreak = plan.tieBreak;
    p.promotionPlaces = static_cast<std::int16_t>(plan.promotionPlaces);
    p.promotionZoneExtra = static_cast<std::int16_t>(plan.promotionZoneExtra);
    p.relegationPlaces = static_cast<std::int16_t>(plan.relegationPlaces);
    p.relegationZoneExtra = static_cast<std::int16_t>(plan.relegationZoneExtra);
}

void SetUpLeague(const Plan& plan) {
    league::League& lg = league::Current();
    // Everything of the league held before is dropped here, so whatever is still wanted from it
    // must be read earlier.
    lg = league::League{};
    league::LeagueParameters& p = lg.params;
    p.leagueCode = plan.code;
    p.seasonStartYear = static_cast<std::int16_t>(plan.seasonStartYear);
    p.teamCount = static_cast<std::int16_t>(plan.teams.size());
    ApplySettings(plan, p);
    leagueinfo::CheckLeagueShape();
    // Team records are numbered from 1 and the plan's names from 0: the first name goes to record
    // 1.
    for (std::size_t t = 0; t < plan.teams.size(); ++t) lg.teams[t + 1].name.Assign(plan.teams[t]);
    league::ResetTeamRecords();
    lg.currentTeam = 1;
}

void BuildLeague(const Plan& plan) {
    // Comes first because the team count used for the rounds is set there.
    SetUpLeague(plan);
    league::League& lg = league::Current();
    league::LeagueParameters& p = lg.params;
    const std::vector<roundrobin::Round> rounds = roundrobin::DoubleRoundRobin(p.teamCount);
    // There is one date for each round, which is what lets the loop index both lists with r.
    const std::vector<civildate::Date> dates = RoundDates(plan, static_cast<int>(rounds.size()));
    for (std::size_t r = 0; r < rounds.size(); ++r) {
        for (const roundrobin::Match& m : rounds[r]) {
            league::FixtureCell& cell = league::Cell(m.home, m.away);
            const league::SeasonDate date = civildate::ToSeasonDate(dates[r]);
            cell.day = date.day;
            cell.month = date.month;
            // Goals of 0 would read as a goalless draw, so both are marked as not played.
            cell.homeGoals = league::NotPlayed;
            cell.awayGoals = league::NotPlayed;
        }
    }
    // The dates are in ascending order, so the first and the last bound the season.
    p.seasonFirstDate = civildate::ToSeasonDate(dates.front());
    p.seasonLastDate = civildate::ToSeasonDate(dates.back());
    lg.currentTeam = 1;
    lg.dateInView = p.seasonFirstDate;
}

// Covers the four league files only; the settings file and the record of moves are not reported.
std::vector<std::string> ExistingFiles(const league::LeagueCode& code) {
    std::vector<std::string> found;
    for (const std::string& name :
         {leagueinfo::InfoFileName(code), tablefile::TableFileName(code),
          fixturefiles::FixturesFileName(code), fixturefiles::ScoresFileName(code)}) {
        if (auto entry = dosfile::FindFile(name)) found.push_back(*entry);
    }
    return found;
}

bool WriteLeague(const std::vector<ExtraFile>& extra) {
    // Looked up before anything is written, as the answer also becomes the return value.
    const bool newSettings = !dosfile::FindFile(settings::FileName).has_value();
    dosfile::Save save;
    leagueinfo::WriteLeagueInfo(save);
    tablefile::WriteLeagueTable(save);
    fixturefiles::WriteFixtures(save);
    fixturefiles::WriteScores(save);
    if (newSettings) {
        // The table screen's lines and stripes on, as a new user would want to see them.
        settings::Current() = settings::Settings{0, 1, 1, 1};
        settings::WriteSettings(save);
    }
    // Staged with the league's own files, so they are written or given up together with them.
    for (const ExtraFile& file : extra) save.Stage(file.name, file.bytes, "WriteLeague");
    // Reads the league in memory, so BuildLeague must have dated the fixtures by now.
    matchmoves::StageFresh(save);
    // Must stay after the last staged file; one staged later would not be part of this commit.
    save.Commit();
    return newSettings;
}

}  // namespace newleague
