/*
 * Builds the JSON by joining strings, with no document tree in between: the helpers return
 * finished JSON text, and Member, Join and Object only put such pieces together. LeagueObject
 * takes everything but the full names from the league in memory, so that league has to be loaded
 * before the call. Its result is a plain string that no longer depends on the league, so a caller
 * can load several leagues in turn and hand the collected strings to Document.
 */
#include "league_json.h"

#include <cstdio>

#include "charset.h"
#include "civil_date.h"
#include "cli/option_values.h"
#include "league/league_data.h"
#include "league/league_table_screen.h"
#include "ui/text.h"

namespace leaguejson {
namespace {

// The key is quoted here but the value goes in as it is, so it must already be JSON text; plain
// text has to pass through String first.
std::string Member(std::string_view key, const std::string& value) {
    return String(key) + ":" + value;
}

// The comma goes before each item except the first, so an empty list gives just the brackets, and
// "1" and "2" between square brackets give [1,2].
std::string Join(const std::vector<std::string>& items, const char* open, const char* close) {
    std::string out = open;
    for (std::size_t k = 0; k < items.size(); ++k) out += (k ? "," : "") + items[k];
    return out + close;
}

std::string Object(const std::vector<std::string>& members) {
    return Join(members, "{", "}");
}

std::string Number(long n) {
    return std::to_string(n);
}

// The year comes from the start year of the league in memory, so a date is right only while its
// own league is loaded.
std::string Date(league::SeasonDate d) {
    return String(
        civildate::IsoText(civildate::InSeason(d, league::Current().params.seasonStartYear)));
}

std::string MarkName(leaguetable::Mark mark) {
    switch (mark) {
        case leaguetable::Mark::Champions:
            return String("champions");
        case leaguetable::Mark::Promoted:
            return String("promoted");
        case leaguetable::Mark::Relegated:
            return String("relegated");
        case leaguetable::Mark::Deducted:
            return String("deducted");
        // Leads to a bare null, not a quoted word. With no default case, a compiler that checks
        // enum switches can point out a mark added later.
        case leaguetable::Mark::Position:
            break;
    }
    return "null";
}

std::string Block(const league::ResultBlock& b) {
    return Object({Member("won", Number(b.won)), Member("drawn", Number(b.drawn)),
                   Member("lost", Number(b.lost)), Member("goalsFor", Number(b.goalsFor)),
                   Member("goalsAgainst", Number(b.goalsAgainst))});
}

// The home goals also carry the state of the match: two special values stand for postponed and
// unplayed, and anything else counts as played.
std::string Match(int home, int away) {
    const league::FixtureCell& c = league::Cell(home, away);
    const char* state = c.homeGoals == league::Postponed   ? "postponed"
                        : c.homeGoals == league::NotPlayed ? "unplayed"
                                                           : "played";
    // Relies on both special values being negative; otherwise they would be written as goals
    // instead of null.
    const bool played = c.homeGoals >= 0;
    return Object({Member("home", Number(home)), Member("away", Number(away)),
                   Member("date", Date(c.Date())), Member("state", String(state)),
                   Member("homeGoals", played ? Number(c.homeGoals) : "null"),
                   Member("awayGoals", played ? Number(c.awayGoals) : "null")});
}

}  // namespace

// Bytes from 0x80 up pass unchanged, which keeps multibyte characters whole, so the input must
// already be valid UTF-8.
std::string String(std::string_view utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        // Where char is signed, a byte such as 0xC3 would compare as negative and be escaped as a
        // control character without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", byte);
            out += buffer;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string LeagueObject(const teamnames::Names& names) {
    const league::League& lg = league::Current();
    const league::LeagueParameters& p = lg.params;
    // The league's own texts are in code page 437 and must become UTF-8 before they are quoted;
    // the full names skip this step.
    const auto shown = [](const std::string& cp437) {
        return String(charset::Cp437ToUtf8(charset::Printable(cp437)));
    };
    std::vector<std::string> teams, matches, table;
    for (int t = 1; t <= p.teamCount; ++t)
        teams.push_back(
            Object({Member("number", Number(t)), Member("name", shown(league::Team(t).name.Text())),
                    Member("fullName", String(teamnames::FullName(names, t)))}));
    // Each ordered pair is a match of its own, home and away, so 20 teams give 20 * 19 = 380
    // entries, unplayed ones included.
    for (int i = 1; i <= p.teamCount; ++i)
        for (int j = 1; j <= p.teamCount; ++j)
            if (i != j) matches.push_back(Match(i, j));
    for (int pos = 1; pos <= p.teamCount; ++pos) {
        // Positions map to team numbers here; the number written as "team" matches "number" in the
        // teams list.
        const int t = league::TeamAt(pos);
        const league::TeamRecord& r = league::Team(t);
        table.push_back(Object(
            {Member("position", Number(pos)), Member("team", Number(t)),
             Member("mark", MarkName(leaguetable::MarkAt(pos))), Member("played", Number(r.played)),
             Member("won", Number(r.overall.won)), Member("drawn", Number(r.overall.drawn)),
             Member("lost", Number(r.overall.lost)), Member("goalsFor", Number(r.overall.goalsFor)),
             Member("goalsAgainst", Number(r.overall.goalsAgainst)),
             Member("goalDifference", Number(r.goalDifference)), Member("points", Number(r.points)),
             Member("pointsDeducted", Number(r.pointsDeducted)), Member("home", Block(r.home)),
             Member("away", Block(r.away))}));
    }
    const std::string rules = Object({Member("pointsForWin", Number(p.pointsForWin)),
                                      Member("tieBreak", String(cli::TieBreakName(p.tieBreak)))});
    const std::string zones =
        Object({Member("promotionPlaces", Number(p.promotionPlaces)),
                Member("promotionZoneExtra", Number(p.promotionZoneExtra)),
                Member("relegationPlaces", Number(p.relegationPlaces)),
                Member("relegationZoneExtra", Number(p.relegationZoneExtra))});
    const std::string season = Object(
        {Member("startYear", Number(p.seasonStartYear)), Member("name", String(text::SeasonText())),
         Member("firstDate", Date(p.seasonFirstDate)), Member("lastDate", Date(p.seasonLastDate))});
    return Object({Member("code", shown(p.leagueCode)), Member("name", shown(p.leagueName)),
                   Member("season", season), Member("rules", rules), Member("zones", zones),
                   Member("teams", Join(teams, "[", "]")),
                   Member("matches", Join(matches, "[", "]")),
                   Member("table", Join(table, "[", "]"))});
}

// The strings must be complete JSON objects, since they are inserted unquoted; an empty vector
// gives an empty array.
std::string Document(const std::vector<std::string>& leagues,
                     const std::vector<std::string>& archives) {
    return Object({Member("version", Number(FormatVersion)),
                   Member("leagues", Join(leagues, "[", "]")),
                   Member("archives", Join(archives, "[", "]"))}) +
           "\n";
}

}  // namespace leaguejson
