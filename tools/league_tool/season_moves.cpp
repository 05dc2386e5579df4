/*
 * Works out who goes up and down from a finished table and the league's own choices, and renders
 * the result as message text, a CSV record and an HTML section. MovesOf refuses contradictory
 * choices first, then takes each direction either from the table's zones or from the list given.
 * Team numbers and positions both count from 1, with team 0 for none, so vector lookups subtract
 * one. SiteSection works separately, reading a stored record back from the current directory.
 */
#include "season_moves.h"

#include <algorithm>

#include "charset.h"
#include "csv.h"
#include "league_export.h"
#include "platform/dos_file.h"
#include "refusal.h"

namespace seasonmoves {
namespace {

// Positions outside the table are dropped, so a zone running past either end shrinks, and a count
// of 0 gives an empty list. In a table of 20, from 19 with count 4 gives the teams at 19 and 20.
std::vector<int> Positions(const Table& table, int from, int count) {
    std::vector<int> teams;
    for (int pos = from; pos < from + count; ++pos)
        if (pos >= 1 && pos <= static_cast<int>(table.order.size()))
            teams.push_back(table.order[static_cast<std::size_t>(pos - 1)]);
    return teams;
}

// A team's name for a message: a control byte of a names file never reaches the terminal.
std::string NameOf(const Table& table, int team) {
    // A number outside the division makes at() throw std::out_of_range. That includes 0, as 0 - 1
    // becomes a huge size_t.
    return charset::Shown(table.teams.at(static_cast<std::size_t>(team - 1)));
}

bool Holds(const std::vector<int>& teams, int team) {
    return std::find(teams.begin(), teams.end(), team) != teams.end();
}

std::string Names(const Table& table, const std::vector<int>& teams) {
    std::string text;
    for (const int t : teams) {
        if (!text.empty()) text += ", ";
        text += NameOf(table, t);
    }
    return text.empty() ? "no team" : text;
}

void CheckInZone(const Table& table, int team, const std::vector<int>& zone, const char* what,
                 const char* zoneName) {
    // Team 0 means no choice was made and passes even when the zone is empty. Any other team fails
    // against an empty zone, and the message then lists "no team".
    if (team == 0 || Holds(zone, team)) return;
    leaguetool::Refuse(leaguetool::DataStatus, NameOf(table, team) + " cannot be " +
                                                   table.params.leagueCode + "'s " + what +
                                                   ": it did not finish in the " + zoneName +
                                                   " zone (" + Names(table, zone) + ")");
}

// Keeps the order the teams were given in and looks at no zone, since a decision stands apart from
// the table.
std::vector<Mover> Decided(const std::vector<int>& teams) {
    std::vector<Mover> movers;
    for (const int t : teams) movers.push_back({t, Why::Decision});
    return movers;
}

}  // namespace

std::vector<int> PlayOffZone(const Table& table) {
    const league::LeagueParameters& p = table.params;
    // The zone starts right below the promotion places: 2 places and 4 extra give positions 3 to
    // 6.
    return Positions(table, p.promotionPlaces + 1, p.promotionZoneExtra);
}

std::vector<int> PlayOutZone(const Table& table) {
    const league::LeagueParameters& p = table.params;
    // The zone ends right above the relegation places: 24 teams, 3 places and 1 extra give 24 - 3
    // - 1 + 1 = 21, so position 21 alone.
    return Positions(table, p.teamCount - p.relegationPlaces - p.relegationZoneExtra + 1,
                     p.relegationZoneExtra);
}

Moves MovesOf(const Table& table, const Choices& choices) {
    const league::LeagueParameters& p = table.params;
    const league::LeagueCode& code = p.leagueCode;
    // When a list is given, the code below never reads the single winner or loser, so naming both
    // is refused rather than one being dropped unnoticed.
    if (choices.playOffWinner != 0 && !choices.up.empty())
        leaguetool::Refuse(
            leaguetool::UsageStatus,
            "--up replaces " + code + "'s zones: name its play-off winner among the --up teams");
    if (choices.playOutLoser != 0 && !choices.down.empty())
        leaguetool::Refuse(
            leaguetool::UsageStatus,
            "--down replaces " + code + "'s zones: name its play-out loser among the --down teams");
    CheckInZone(table, choices.playOffWinner, PlayOffZone(table), "play-off winner", "play-off");
    CheckInZone(table, choices.playOutLoser, PlayOutZone(table), "play-out loser", "play-out");
    Moves moves;
    if (!choices.up.empty()) {
        moves.up = Decided(choices.up);
    } else {
        for (const int t : Positions(table, 1, p.promotionPlaces))
            moves.up.push_back({t, Why::Places});
        if (choices.playOffWinner != 0) moves.up.push_back({choices.playOffWinner, Why::PlayOff});
    }
    if (!choices.down.empty()) {
        moves.down = Decided(choices.down);
    } else {
        // The play-out zone lies above the relegation places, so its loser goes first and the list
        // stays in table order.
        if (choices.playOutLoser != 0) moves.down.push_back({choices.playOutLoser, Why::PlayOut});
        // With 24 teams and 3 places this starts at 24 - 3 + 1 = 22 and takes 22 to 24.
        for (const int t :
             Positions(table, p.teamCount - p.relegationPlaces + 1, p.relegationPlaces))
            moves.down.push_back({t, Why::Places});
    }
    // A list for one direction can name a team that the places send the other way. Places alone
    // can overlap too: 4 teams with 3 up and 2 down put position 3 in both.
    for (const Mover& up : moves.up)
        for (const Mover& down : moves.down)
            if (up.team == down.team)
                leaguetool::Refuse(
                    leaguetool::DataStatus,
                    NameOf(table, up.team) + " cannot go both up and down from " + code);
    return moves;
}

// These words are stored in the record, and SiteSection shows them as stored, so changing one does
// not change archives already written. The final return covers a value outside the enum.
const char* WhyWord(Why why) {
    switch (why) {
        case Why::Places:
            return "places";
        case Why::PlayOff:
            return "play-off";
        case Why::PlayOut:
            return "play-out";
        case Why::Decision:
            return "decision";
    }
    return "places";
}

std::string MoverList(const Table& table, const std::vector<Mover>& movers) {
    std::string text;
    for (const Mover& m : movers) {
        if (!text.empty()) text += ", ";
        text += NameOf(table, m.team);
        if (m.why != Why::Places) text += std::string(" (") + WhyWord(m.why) + ")";
    }
    return text.empty() ? "none" : text;
}

std::string FileName(const league::LeagueCode& code) {
    return "Moves." + code;
}

std::string RecordText(const std::vector<Record>& records) {
    std::string text = csv::JoinLine({"Team", "Went", "Why", "To"});
    for (const Record& r : records)
        text += csv::JoinLine({r.team, r.went, WhyWord(r.why), r.league});
    return text;
}

std::string SiteSection() {
    const auto entry = dosfile::FindFile(FileName(league::Current().params.leagueCode));
    if (!entry) return "";
    const std::vector<std::uint8_t> bytes = dosfile::ReadFile(*entry, "ReadMoves");
    std::string rows;
    for (const csv::Line& line : csv::ReadLines(std::string(bytes.begin(), bytes.end()))) {
        // A short or faulty line costs only its own row; the rest of the record is still shown.
        if (line.number == 1 || line.fields.size() < 4 || !line.fault.empty()) continue;
        const std::string& to = line.fields[3];
        rows += "<tr><td>" + leagueexport::HtmlText(line.fields[0]) + "</td><td>" +
                leagueexport::HtmlText(line.fields[1]) + "</td><td>" +
                leagueexport::HtmlText(line.fields[2]) + "</td><td>" +
                (to.empty() ? std::string("a league kept elsewhere") : leagueexport::HtmlText(to)) +
                "</td></tr>\n";
    }
    // A record without a usable row gives the same empty text as a missing file, so the caller
    // needs one test for both.
    if (rows.empty()) return "";
    return "<h2>Up and down at the end of the season</h2>\n<table class=\"moves\">\n<thead><tr>"
           "<th scope=\"col\">Team</th><th scope=\"col\">Went</th><th scope=\"col\">Why</th>"
           "<th scope=\"col\">To</th></tr></thead>\n<tbody>\n" +
           rows + "</tbody>\n</table>\n";
}

}  // namespace seasonmoves
