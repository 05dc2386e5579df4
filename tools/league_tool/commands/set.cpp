/*
 * Changes the settings of an existing league by treating them as a plan for a new one. The current
 * settings are copied into a plan, the options given overwrite parts of it, and the plan is
 * checked as a whole before the league in memory is touched. The differences are then written down
 * as text while the old values are still there, and only after that are the points recounted, the
 * settings applied, the table sorted and the files saved. If no value differs, nothing is saved.
 */
#include <optional>
#include <string>
#include <vector>

#include "charset.h"
#include "civil_date.h"
#include "cli/option_values.h"
#include "commands/commands.h"
#include "commands/messages.h"
#include "league/league_data.h"
#include "league/standings.h"
#include "league_dir.h"
#include "new_league.h"
#include "refusal.h"
#include "tool_lock.h"

namespace commands {
namespace {

// Set walks this table to see whether a setting was given, so an option added here counts as one
// unless it is excluded there as league is.
constexpr cli::OptionDef Options[] = {{"league", 'l', true},   {"name", 'n', true},
                                      {"promotion", 0, true},  {"promotion-extra", 0, true},
                                      {"relegation", 0, true}, {"relegation-extra", 0, true},
                                      {"tie-break", 0, true},  {"win-points", 0, true}};

// The league's settings as new checks them: its name, points, zones and season.
newleague::Plan PlanOf(const league::LeagueParameters& p) {
    // The namespace is needed: a bare PlanOf(p) would call this function again without end. The
    // teams are added in team-number order, which starts at 1.
    newleague::Plan plan = newleague::PlanOf(p);
    for (int t = 1; t <= p.teamCount; ++t) plan.teams.push_back(league::Team(t).name.Text());
    return plan;
}

// "promotion 2 (was 3)" for each setting that changes.
void Changed(std::vector<std::string>& lines, const char* what, const std::string& was,
             const std::string& now) {
    // The values are compared as text. An unchanged setting adds no line, and an empty list is how
    // Set knows that there is nothing to save.
    if (was != now) lines.push_back(std::string(what) + " " + now + " (was " + was + ")");
}

// Every win's points moved from the old value to the new: the table file keeps the points,
// so each team's go up or down by the difference for each of its wins.
void RepointWins(int oldPoints, int newPoints) {
    const int n = league::Current().params.teamCount;
    for (int t = 1; t <= n; ++t) {
        league::TeamRecord& r = league::Team(t);
        // From 2 points for a win to 3, a team with 25 points and 10 wins gets 25 + 10 * 1 = 35;
        // back from 3 to 2 it gets 35 + 10 * -1 = 25. Points that do not come from wins stay as
        // they are.
        r.points = static_cast<std::int16_t>(r.points + r.overall.won * (newPoints - oldPoints));
    }
}

}  // namespace

const std::span<const cli::OptionDef> SetOptions = Options;
const std::string_view SetUsage = "set [--league CODE] [--name NAME] [OPTIONS]";
const std::string_view SetHelp =
    "Changes the settings of a league that new gave it, as they would be checked there: its\n"
    "name, the points for a win, the tie-break rule and the zones. New points for a win\n"
    "recount every team's points from its wins; the table is put in order for the new rules.\n"
    "The league information and table files are saved together, all or nothing.\n"
    "\n"
    "  -l, --league CODE          the league (default: the one Settings.REC names)\n"
    "  -n, --name NAME            the league's name, at most 30 characters\n"
    "      --win-points N         points for a win, 1 to 9\n"
    "      --tie-break RULE       goal-difference, goals-scored or head-to-head: what\n"
    "                             separates teams level on points\n"
    "      --promotion N          the promotion places at the top of the table\n"
    "      --promotion-extra N    the play-off zone below them\n"
    "      --relegation N         the relegation places at the foot\n"
    "      --relegation-extra N   the zone above them (a play-out, where there is one)\n";

int Set(const cli::Parsed& parsed, cli::Io& io) {
    leaguedir::Enter(parsed);
    if (!parsed.positional.empty())
        cli::UsageError(parsed.command, "set takes no file, not \"" +
                                            charset::Shown(parsed.positional.front()) + "\"");
    bool anything = false;
    // The league option only picks the league, so giving it alone is a usage error.
    for (const cli::OptionDef& def : Options)
        anything = anything || (def.name != "league" && parsed.Has(def.name));
    if (!anything) cli::UsageError(parsed.command, "nothing to set: name a setting to change");
    // Checked before the lock is taken, as every usage error is.
    std::optional<league::TieBreak> tieBreak;
    // The default passed here is not used, as the option is known to be present. Without the
    // option tieBreak stays empty, and the league's own rule is kept further down.
    if (parsed.Has("tie-break"))
        tieBreak = cli::TieBreakOption(parsed, "tie-break", league::TieBreak::GoalDifference);
    // The limit for each zone option alone is the most teams a league can have, not the number in
    // this league.
    constexpr int MaxPlaces = league::MaxTeams;
    const toollock::ToolLock lock;
    leaguedir::Recover(leaguedir::Access::Change);
    leaguedir::Open(parsed, leaguedir::Access::Change, io.err);
    // p refers to the league in memory, while plan is a separate copy: until ApplySettings,
    // changes to the plan do not reach the league.
    league::LeagueParameters& p = league::Current().params;
    newleague::Plan plan = PlanOf(p);
    if (const auto name = parsed.Value("name")) {
        // The plan holds the name in code page 437, like the league itself, so a name with a
        // character outside that page is refused here. It is turned back into UTF-8 for the
        // messages.
        const std::optional<std::string> name437 = charset::Utf8ToCp437(*name);
        if (!name437)
            leaguetool::Refuse(leaguetool::DataStatus,
                               "the league name \"" + charset::Shown(*name) +
                                   "\" has a character that Pitchkeeper cannot show");
        plan.leagueName = *name437;
    }
    // The plan's present value is the default, so a setting not named on the command line stays as
    // it is. The same holds for the four zone options below.
    plan.pointsForWin =
        cli::IntegerOption(parsed, "win-points", plan.pointsForWin, 1, newleague::MaxPointsForWin);
    plan.tieBreak = tieBreak.value_or(plan.tieBreak);
    plan.promotionPlaces =
        cli::IntegerOption(parsed, "promotion", plan.promotionPlaces, 0, MaxPlaces);
    plan.promotionZoneExtra =
        cli::IntegerOption(parsed, "promotion-extra", plan.promotionZoneExtra, 0, MaxPlaces);
    plan.relegationPlaces =
        cli::IntegerOption(parsed, "relegation", plan.relegationPlaces, 0, MaxPlaces);
    plan.relegationZoneExtra =
        cli::IntegerOption(parsed, "relegation-extra", plan.relegationZoneExtra, 0, MaxPlaces);
    // The whole plan is checked, with old and new settings together, since a value that is fine
    // alone may not fit the others. This must come before the first change to p.
    newleague::CheckPlan(plan);

    // These lines must be made before ApplySettings, while p still has the old values to show
    // after "was".
    std::vector<std::string> changes;
    Changed(changes, "name", "\"" + charset::Cp437ToUtf8(p.leagueName) + "\"",
            "\"" + charset::Cp437ToUtf8(plan.leagueName) + "\"");
    Changed(changes, "points for a win", std::to_string(p.pointsForWin),
            std::to_string(plan.pointsForWin));
    Changed(changes, "tie-break", std::string(cli::TieBreakName(p.tieBreak)),
            std::string(cli::TieBreakName(plan.tieBreak)));
    Changed(changes, "promotion", std::to_string(p.promotionPlaces),
            std::to_string(plan.promotionPlaces));
    Changed(changes, "promotion extra", std::to_string(p.promotionZoneExtra),
            std::to_string(plan.promotionZoneExtra));
    Changed(changes, "relegation", std::to_string(p.relegationPlaces),
            std::to_string(plan.relegationPlaces));
    Changed(changes, "relegation extra", std::to_string(p.relegationZoneExtra),
            std::to_string(plan.relegationZoneExtra));
    // Giving a setting the value it already has is a success, not an error; the files are left
    // alone.
    if (changes.empty()) {
        io.out << toolmessages::LeagueTitle() << ": nothing changed.\n";
        return 0;
    }
    // Must run before ApplySettings: once p has the new points for a win, the difference would be
    // 0 and no team's points would move.
    RepointWins(p.pointsForWin, plan.pointsForWin);
    newleague::ApplySettings(plan, p);
    // The order depends on both the recounted points and the new tie-break rule, so the table is
    // sorted after both are in place and before it is saved.
    standings::SortTable();
    leaguedir::SaveInfoAndTable();
    std::string text;
    for (const std::string& c : changes) text += (text.empty() ? "" : ", ") + c;
    io.out << "Set " << toolmessages::LeagueTitle() << ": " << text << ".\n";
    return 0;
}

}  // namespace commands
