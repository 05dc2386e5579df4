#include "print/reports.h"

#include <array>
#include <cstdlib>
#include <initializer_list>
#include <numeric>
#include <string>
#include <vector>

#include "league/standings.h"
#include "league/team_texts.h"
#include "matches/calendar.h"
#include "print/printer.h"
#include "ui/glyphs.h"
#include "ui/text.h"

namespace reports {
namespace {

// Box characters of code page 437.
constexpr char H = glyph::Horizontal;
constexpr char V = glyph::Vertical;
using glyph::BottomLeft;
using glyph::BottomRight;
using glyph::Cross;
using glyph::TeeDown;
using glyph::TeeLeft;
using glyph::TeeRight;
using glyph::TeeUp;
using glyph::TopLeft;
using glyph::TopRight;
constexpr char DoubleV = glyph::DoubleVertical;
using glyph::DoubleTeeDown;
using glyph::DoubleTeeUp;

std::string Rule(int n) {
    return text::RepeatChar(H, n);
}

// " X", n rules, "Y": the top or bottom line of a box of n inner columns.
std::string Edge(char left, int n, char right) {
    return std::string(" ") + left + Rule(n) + right;
}

std::string Titled(const std::string& title, int width) {
    return std::string(" ") + V + text::CentreText(title, width) + V;
}

// The middle of a match line: "│", the score, "│", in the 7 columns between two names.
std::string ScoreColumn(const std::string& score) {
    return std::string(1, V) + score + V;
}

std::string Name(int team) {
    return league::Team(team).name.Text();
}

int TeamCount() {
    return league::Current().params.teamCount;
}

bool IsTeamOfLeague(int team) {
    return team >= 1 && team <= TeamCount();
}

// Every report is framed the same way: open, the lines, one empty line, the check, close.
void BeginReport() {
    printer::OpenPrinterChannel();
}

void EndReport() {
    printer::WriteLine();
    printer::CheckPrinterResult();
    printer::ClosePrinterChannel();
}

// A number in its field, as the table screen writes it: the field is a minimum width.
std::string Num(long value, int width) {
    return text::IntToText(value, width);
}

std::string Block(const league::ResultBlock& b) {
    return Num(b.won, 2) + " " + Num(b.drawn, 2) + " " + Num(b.lost, 2) + " " + Num(b.goalsFor, 2) +
           " " + Num(b.goalsAgainst, 2) + V;
}

std::string GoalDifference(long gd) {
    const char sign = gd > 0 ? '+' : (gd < 0 ? '-' : ' ');
    return sign + Num(std::labs(gd), 2);
}

// The widths of the table's columns: mark, name, played, three records, goals and points.
constexpr std::array<int, 7> TableWidths{2, 15, 2, 14, 14, 14, 7};

// A rule across the table: `left`, each column filled with `fill` and parted by `mid`,
// `right`.
std::string TableRule(char left, char mid, char right, char fill) {
    std::string line(1, left);
    for (std::size_t c = 0; c < TableWidths.size(); ++c) {
        if (c > 0) line += mid;
        line += text::RepeatChar(fill, TableWidths[c]);
    }
    return line + right;
}

// The table's heading texts, one to a column, between bars.
std::string TableColumns(std::initializer_list<const char*> columns) {
    std::string line(1, V);
    for (const char* c : columns) line += std::string(c) + V;
    return line;
}

std::string TableRow(int position) {
    const league::TeamNumber t = league::TeamAt(position);
    const league::TeamRecord& r = league::Team(t);
    std::string line(1, V);
    line += r.pointsDeducted != 0 ? std::string(" *") : Num(position, 2);
    line += V + teamtext::PaddedTeamName(t) + V + Num(r.played, 2) + V;
    line += Block(r.home) + Block(r.away) + Block(r.overall);
    line += GoalDifference(r.goalDifference) + " " + Num(r.points, 3) + V;
    return line;
}

std::string DateLine(calendar::SeasonDate d, int opponent, const char* where,
                     const std::string& score) {
    return std::string(" ") + V + calendar::ShortDateText(d) + V +
           teamtext::PaddedTeamName(opponent) + where + V + score + V;
}

// The lines of one date of a team's season: its home match before its away match against
// each opponent, opponents in team number order.
void PrintTeamDate(int team, calendar::SeasonDate d) {
    for (int i = 1; i <= TeamCount(); ++i) {
        if (calendar::SameDate(league::Cell(team, i).Date(), d))
            printer::WriteLine(DateLine(d, i, " (H)", teamtext::ScoreText(team, i)));
        if (calendar::SameDate(league::Cell(i, team).Date(), d))
            printer::WriteLine(DateLine(d, i, " (A)", teamtext::ScoreTextAwayFirst(i, team)));
    }
}

// The lines of the printed league table, without their line ends.
std::vector<std::string> LeagueTableLines(bool divisionLines) {
    const league::LeagueParameters& p = league::Current().params;
    std::vector<std::string> lines;
    // Above the table when the order depends on more than its columns show.
    if (const std::string_view note = standings::TieBreakNote(p.tieBreak); !note.empty())
        lines.emplace_back(note);
    lines.push_back(TableRule(TopLeft, TeeDown, TopRight, H));
    lines.push_back(TableColumns({"  ", "               ", "  ", "  Home Record ", "  Away Record ",
                                  "    Overall   ", "       "}));
    lines.push_back(TableColumns({"Ps", "     Team      ", " P", " W  D  L  F  A", " W  D  L  F  A",
                                  " W  D  L  F  A", " Gd Pts"}));
    lines.push_back(TableRule(TeeRight, Cross, TeeLeft, H));
    for (int pos = 1; pos <= p.teamCount; ++pos) {
        lines.push_back(TableRow(pos));
        // The one dividing line on paper: above the relegation places.
        if (divisionLines && pos == p.teamCount - p.relegationPlaces)
            lines.push_back(TableRule(V, V, V, '-'));
    }
    lines.push_back(TableRule(BottomLeft, TeeUp, BottomRight, H));
    return lines;
}

}  // namespace

void PrintDateFixtures(league::SeasonDate date) {
    BeginReport();
    printer::WriteLine(Edge(TopLeft, 37, TopRight));
    printer::WriteLine(Titled("Fixtures for " + calendar::LongDateText(date.month, date.day), 37));
    printer::WriteLine(Edge(TeeRight, 15, TeeDown) + Rule(5) + TeeDown + Rule(15) + TeeLeft);
    int matches = 0;
    for (int i = 1; i <= TeamCount(); ++i) {
        for (int j = 1; j <= TeamCount(); ++j) {
            if (!calendar::SameDate(league::Cell(i, j).Date(), date)) continue;
            printer::WriteLine(std::string(" ") + V + teamtext::PaddedTeamName(i) +
                               ScoreColumn(teamtext::ScoreText(i, j)) +
                               teamtext::PaddedTeamName(j) + V);
            ++matches;
        }
    }
    // The box is as tall as a full date, however few matches this one has.
    const std::string blank = std::string(" ") + V + std::string(15, ' ') + ScoreColumn("     ") +
                              std::string(15, ' ') + V;
    for (int k = matches; k < TeamCount() / 2; ++k) printer::WriteLine(blank);
    printer::WriteLine(Edge(BottomLeft, 15, TeeUp) + Rule(5) + TeeUp + Rule(15) + BottomRight);
    EndReport();
}

void PrintTeamFixtureGrid(int team) {
    if (!IsTeamOfLeague(team)) return;
    BeginReport();
    printer::WriteLine(Edge(TopLeft, 49, TopRight));
    printer::WriteLine(Titled("Fixtures for " + Name(team), 49));
    printer::WriteLine(Edge(TeeRight, 15, TeeDown) + Rule(16) + TeeDown + Rule(16) + TeeLeft);
    printer::WriteLine(std::string(" ") + V + "    Opponent   " + V + "      Home      " + V +
                       "      Away      " + V);
    printer::WriteLine(Edge(TeeRight, 15, Cross) + Rule(16) + Cross + Rule(16) + TeeLeft);
    for (int i = 1; i <= TeamCount(); ++i) {
        if (i == team) continue;
        printer::WriteLine(std::string(" ") + V + teamtext::PaddedTeamName(i) + V +
                           calendar::ShortDateText(league::Cell(team, i).Date()) + " " +
                           teamtext::ScoreText(team, i) + V +
                           calendar::ShortDateText(league::Cell(i, team).Date()) + " " +
                           teamtext::ScoreTextAwayFirst(i, team) + V);
    }
    printer::WriteLine(Edge(BottomLeft, 15, TeeUp) + Rule(16) + TeeUp + Rule(16) + BottomRight);
    EndReport();
}

void PrintTeamFixturesByDate(int team) {
    if (!IsTeamOfLeague(team)) return;
    const league::LeagueParameters& p = league::Current().params;
    BeginReport();
    printer::WriteLine(Edge(TopLeft, 36, TopRight));
    printer::WriteLine(Titled("Fixtures for " + Name(team), 36));
    printer::WriteLine(Edge(TeeRight, 10, TeeDown) + Rule(19) + TeeDown + Rule(5) + TeeLeft);
    calendar::SeasonDate d = p.seasonFirstDate;
    calendar::PreviousDay(d);
    // The walk ends with the season's last date; one that stepping never meets (a day its
    // month does not have) ends it once every date of the calendar has been seen. A season
    // of a whole year starts the walk on its last date, which then ends it only once the
    // year has come round, as on the screen.
    const std::array<int, 12>& lengths = calendar::MonthLengths();
    const int daysInCalendar = std::accumulate(lengths.begin(), lengths.end(), 0);
    for (int step = 0; step < daysInCalendar; ++step) {
        PrintTeamDate(team, d);
        if (step > 0 && calendar::SameDate(d, p.seasonLastDate)) break;
        calendar::NextDay(d);
    }
    printer::WriteLine(Edge(BottomLeft, 10, TeeUp) + Rule(19) + TeeUp + Rule(5) + BottomRight);
    EndReport();
}

void PrintLeagueTable(bool divisionLines) {
    BeginReport();
    for (const std::string& line : LeagueTableLines(divisionLines)) printer::WriteLine(line);
    EndReport();
}

std::string LeagueTableText(bool divisionLines) {
    std::string text;
    for (const std::string& line : LeagueTableLines(divisionLines))
        text += printer::OnPaper(line) + "\r\n";
    return text + "\r\n";
}

void PrintFixtureList(const fixturepages::FixtureList& list) {
    BeginReport();
    printer::WriteLine(Edge(TopLeft, 48, TopRight));
    printer::WriteLine(Titled("Postponed Fixtures", 48));
    printer::WriteLine(Edge(TeeRight, 10, DoubleTeeDown) + Rule(15) + TeeDown + Rule(5) + TeeDown +
                       Rule(15) + TeeLeft);
    for (const fixturepages::FixtureEntry& m : list.entries) {
        printer::WriteLine(std::string(" ") + V +
                           calendar::ShortDateText(league::Cell(m.home, m.away).Date()) + DoubleV +
                           teamtext::PaddedTeamName(m.home) +
                           ScoreColumn(teamtext::ScoreText(m.home, m.away)) +
                           teamtext::PaddedTeamName(m.away) + V);
    }
    printer::WriteLine(Edge(BottomLeft, 10, DoubleTeeUp) + Rule(15) + TeeUp + Rule(5) + TeeUp +
                       Rule(15) + BottomRight);
    EndReport();
}

}  // namespace reports
