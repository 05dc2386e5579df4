/*
 * Builds iCalendar text from the fixture matrix of the league in memory. Ics writes the calendar's
 * head, gathers the wanted matches with their day numbers, sorts them by day and has Event append
 * one block for each. Event takes the date, score and move count of a match and passes its lines
 * through FoldedLine, which folds them and adds the line end. Free text goes through EscapedText
 * first, so that the folding counts the added backslashes too.
 */
#include "league_calendar.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "charset.h"
#include "civil_date.h"
#include "league/league_data.h"
#include "ui/text.h"

namespace leaguecalendar {
namespace {

std::string Two(int n) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02d", n);
    return buffer;
}

// The basic form without separators: 5 August 2026 gives 20260805. Two keeps the month and the day
// at two digits.
std::string DateValue(civildate::Date d) {
    return std::to_string(d.year) + Two(d.month) + Two(d.day);
}

std::string Code() {
    return charset::Cp437ToUtf8(charset::Printable(league::Current().params.leagueCode));
}

// Stable for a match of a season: the league, the season's first year and the two teams.
std::string Uid(int home, int away) {
    // Works byte by byte, so a letter outside ASCII, two or more bytes in UTF-8, becomes as many
    // underscores.
    std::string code;
    for (const char c : Code())
        code +=
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ? c : '_';
    // The date is left out, so a moved match keeps its UID and a calendar can update the event
    // instead of adding another; home before away tells the two meetings of a pair apart.
    return code + "-" + std::to_string(league::Current().params.seasonStartYear) + "-" +
           std::to_string(home) + "-" + std::to_string(away) + "@pitchkeeper";
}

void Event(std::string& out, const teamnames::Names& names, const matchmoves::Record& moves,
           int home, int away, const std::string& stamp) {
    const league::FixtureCell& c = league::Cell(home, away);
    const civildate::Date date =
        civildate::InSeason(c.Date(), league::Current().params.seasonStartYear);
    // DTEND is exclusive for an all-day event: the day after makes it last one day.
    const civildate::Date next = civildate::AddDays(date, 1);
    const std::string homeName = teamnames::FullName(names, home);
    const std::string awayName = teamnames::FullName(names, away);
    std::string summary = homeName + " v " + awayName;
    // The markers for not played and postponed are negative, so a 0 here is a real score.
    if (c.homeGoals >= 0)
        summary = homeName + " " + std::to_string(c.homeGoals) + "-" + std::to_string(c.awayGoals) +
                  " " + awayName;
    const bool postponed = c.homeGoals == league::Postponed;
    if (postponed) summary += " (postponed)";
    out += FoldedLine("BEGIN:VEVENT");
    out += FoldedLine("UID:" + Uid(home, away));
    out += FoldedLine("DTSTAMP:" + stamp);
    out += FoldedLine("DTSTART;VALUE=DATE:" + DateValue(date));
    out += FoldedLine("DTEND;VALUE=DATE:" + DateValue(next));
    out += FoldedLine("SEQUENCE:" + std::to_string(matchmoves::MovesOf(moves, home, away)));
    out += FoldedLine("SUMMARY:" + EscapedText(summary));
    out += FoldedLine("STATUS:" + std::string(postponed ? "CANCELLED" : "CONFIRMED"));
    out += FoldedLine("TRANSP:TRANSPARENT");
    out += FoldedLine("END:VEVENT");
}

}  // namespace

// A carriage return is dropped with the other control bytes, while bytes from 0x80 up pass, so
// UTF-8 letters survive. "A; B" comes out as "A\; B".
std::string EscapedText(std::string_view utf8) {
    std::string out;
    for (const char c : utf8) {
        switch (c) {
            case '\\':
            case ';':
            case ',':
                out += '\\';
                out += c;
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                // Other control bytes are not allowed in a TEXT value.
                if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
        }
    }
    return out;
}

std::string FoldedLine(std::string_view line) {
    std::string out;
    std::size_t width = 0;  // octets on the current physical line
    for (std::size_t i = 0; i < line.size();) {
        std::size_t length = 1;  // the whole UTF-8 sequence that starts at i
        while (i + length < line.size() &&
               (static_cast<unsigned char>(line[i + length]) & 0xC0) == 0x80)
            ++length;
        // The space that opens a continuation counts towards its 75 octets, so width restarts at
        // 1: 80 ASCII letters give a line of 75, then a space and the other 5.
        if (width + length > 75) {
            out += "\r\n ";
            width = 1;
        }
        out.append(line.substr(i, length));
        width += length;
        i += length;
    }
    return out + "\r\n";
}

std::string Ics(const teamnames::Names& names, const matchmoves::Record& moves, int team,
                sysclock::Today stamp) {
    const league::LeagueParameters& p = league::Current().params;
    const std::string leagueName = charset::Cp437ToUtf8(charset::Printable(p.leagueName));
    std::string calendarName = leagueName + " " + text::SeasonText();
    if (team != 0) calendarName = teamnames::FullName(names, team) + " - " + calendarName;
    std::string out = FoldedLine("BEGIN:VCALENDAR");
    out += FoldedLine("VERSION:2.0");
    out += FoldedLine("PRODID:-//Pitchkeeper//pitchkeeper-league//EN");
    out += FoldedLine("CALSCALE:GREGORIAN");
    out += FoldedLine("METHOD:PUBLISH");
    out += FoldedLine("X-WR-CALNAME:" + EscapedText(calendarName));
    const std::string dtstamp = DateValue({stamp.year, stamp.month, stamp.day}) + "T000000Z";
    struct Match {
        long day;
        int home, away;
    };
    std::vector<Match> matches;
    // Ordered pairs, so two teams meet twice: 20 teams give 380 matches, or 38 for one team.
    for (int i = 1; i <= p.teamCount; ++i)
        for (int j = 1; j <= p.teamCount; ++j)
            if (i != j && (team == 0 || team == i || team == j))
                matches.push_back({civildate::DayNumber(civildate::InSeason(
                                       league::Cell(i, j).Date(), p.seasonStartYear)),
                                   i, j});
    // Matches of one day stay in order of home, then away number, so the same fixtures export in
    // the same order.
    std::stable_sort(matches.begin(), matches.end(),
                     [](const Match& a, const Match& b) { return a.day < b.day; });
    for (const Match& m : matches) Event(out, names, moves, m.home, m.away, dtstamp);
    return out + FoldedLine("END:VCALENDAR");
}

}  // namespace leaguecalendar
