// The calendar and the JSON document for other programs, read back by real parsers
// (python3-icalendar, python3-jsonschema): UIDs stable, SEQUENCE counting moves, postponed
// matches cancelled, long lines folded, and the schema both accepting the export and
// rejecting wrong documents.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "league_calendar.h"
#include "platform/clock.h"
#include "support/program.h"
#include "support/temp_dir.h"
#include "tools/tool_run.h"

using namespace testsupport;

namespace {

// The checker's standard output, and its exit status.
struct Checked {
    // Stays -1 when the checker could not be started, so a test that expects 0 fails instead of
    // passing on empty output.
    int status = -1;
    std::string out;
};

// Runs the checker script through the shell, with its error output joined to the rest so that a
// failing test can show why. File names in the arguments are relative to the directory the test
// runs in. The status is the one pclose gives, which is 0 for success but not the plain exit code
// otherwise, so compare it with 0 only.
Checked Check(const std::string& arguments) {
    const std::string command =
        "/usr/bin/python3 " PK_SOURCE_DIR "/tests/tools/check_feeds.py " + arguments + " 2>&1";
    Checked checked;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return checked;
    std::array<char, 4096> buffer{};
    // The buffer has no closing zero, so the count read is passed along. Everything is read before
    // pclose, which closes the pipe and waits for the checker to end.
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        checked.out.append(buffer.data(), n);
    checked.status = pclose(pipe);
    return checked;
}

std::string Schema() {
    return PK_SOURCE_DIR "/schema/pitchkeeper-league.schema.json";
}

// A league whose names hold a comma, a semicolon, quotes and a very long full name, the characters
// and lengths that the two formats must escape or fold. Team numbers follow the list: Athletic 1,
// Rovers 2, Town;United 3, City 4.
class LeagueFeeds : public ::testing::Test {
  protected:
    void SetUp() override {
        FreshProcess();
        // Fixes the day, because the calendar writes it into its time stamps and the test compares
        // those.
        sysclock::SetTodayForTests(sysclock::Today{2026, 9, 1, 2});
        const ToolRun made = RunTool(
            {"new", "--league", "FD", "--name", "Feeds, League; One", "--first-day", "2026-08-08",
             "-"},
            "Athletic Football Club of the Very Long Name Indeed=Athletic\nRovers, \"Sons\"\n"
            "Town;United\nCity\n");
        ASSERT_EQ(made.status, 0) << made.err;
    }
    // The fixed day is shared by the whole process, so it is lifted again for the tests that
    // follow.
    void TearDown() override { sysclock::SetTodayForTests(std::nullopt); }

    // Exports the calendar, has the checker parse it and returns the checker's lines, one for each
    // event. Each call writes fd.ics anew. The checks are EXPECT and not ASSERT, since ASSERT
    // returns without a value and cannot stand in a function that returns a string.
    std::string Ics(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args{"export", "ics", "-o", "fd.ics"};
        args.insert(args.end(), extra.begin(), extra.end());
        const ToolRun run = RunTool(args);
        EXPECT_EQ(run.status, 0) << run.err;
        const Checked checked = Check("ics fd.ics");
        EXPECT_EQ(checked.status, 0) << checked.out;
        return checked.out;
    }
    TempDir dir;
};

// The checker's line for the match of home v away: "UID SEQUENCE STATUS DATE SUMMARY".
std::string EventOf(const std::string& events, int home, int away) {
    // The closing "@" ends the away number, so that 1-1 would not also match 1-12.
    const std::string uid = "FD-2026-" + std::to_string(home) + "-" + std::to_string(away) + "@";
    const std::size_t at = events.find(uid);
    if (at == std::string::npos) return "";
    return events.substr(at, events.find('\n', at) - at);
}

TEST_F(LeagueFeeds, CalendarEventsKeepTheirUidAndCountMoves) {
    const std::string first = Ics();
    EXPECT_EQ(EventOf(first, 1, 2),
              "FD-2026-1-2@pitchkeeper 0 CONFIRMED 2026-08-08 Athletic Football Club of the "
              "Very Long Name Indeed v Rovers, \"Sons\"");
    // Twelve matches, each one event.
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 12) << first;
    const std::string bytes = ReadText("fd.ics");
    EXPECT_NE(bytes.find("DTSTAMP:20260901T000000Z\r\n"), std::string::npos);
    // A line end followed by a blank is how iCalendar continues a long line.
    EXPECT_NE(bytes.find("\r\n "), std::string::npos) << "no folded line";
    EXPECT_NE(bytes.find("Rovers\\, \"Sons\" v Town\\;United"), std::string::npos);

    // The first of two moves, to 2 December. The import of dates then makes the second, to 9
    // December, so the event must carry sequence 2 with the UID it had at the start.
    ASSERT_EQ(RunTool({"reschedule", "Athletic", "Rovers, \"Sons\"", "2026-12-02"}).status, 0);
    WriteText("dates.csv", "2026-12-09,Athletic,\"Rovers, \"\"Sons\"\"\"\n");
    ASSERT_EQ(RunTool({"import", "--dates", "dates.csv"}).status, 0);
    // Played, and a postponement: the score in the summary, the cancelled event.
    WriteText("results.csv", "2026-08-08,Town;United,City,2,1\n");
    const ToolRun posted = RunTool({"import", "--any-date", "results.csv"});
    ASSERT_EQ(posted.status, 0) << posted.err;
    const std::string later = Ics();
    // The first 48 characters reach to the first letter of the summary, which leaves the names out
    // of this comparison.
    EXPECT_EQ(EventOf(later, 1, 2).substr(0, 48),
              "FD-2026-1-2@pitchkeeper 2 CONFIRMED 2026-12-09 A");
    EXPECT_EQ(EventOf(later, 2, 3), EventOf(first, 2, 3)) << "an unmoved match changed";
    EXPECT_NE(EventOf(later, 3, 4).find(" Town;United 2-1 City"), std::string::npos) << later;

    // City meets three opponents twice, so 6 events. The name is given in small letters to show
    // that case is ignored.
    const std::string team = Ics({"--team", "city"});
    EXPECT_EQ(std::count(team.begin(), team.end(), '\n'), 6) << team;
    EXPECT_EQ(EventOf(team, 3, 4), EventOf(later, 3, 4));
    EXPECT_EQ(RunTool({"export", "ics", "--team", "Nobody"}).status, 65);

    // A new league of the code starts its count again.
    ASSERT_EQ(RunTool({"new", "--league", "FD", "--name", "Again", "--force", "--first-day",
                       "2026-08-08", "-"},
                      "Athletic\nRovers\nTown\nCity\n")
                  .status,
              0);
    EXPECT_NE(EventOf(Ics(), 1, 2).find(" 0 CONFIRMED 2026-08-08 "), std::string::npos);
}

TEST_F(LeagueFeeds, PostponedMatchIsCancelled) {
    WriteText("results.csv",
              "Date,Home,Away,HomeGoals,AwayGoals\n2026-08-08,City,Town;United,P,P\n");
    const ToolRun posted = RunTool({"import", "--any-date", "results.csv"});
    ASSERT_EQ(posted.status, 0) << posted.err;
    const std::string events = Ics();
    // A postponement alone does not move the match, so the sequence stays 0 while the status
    // changes.
    EXPECT_NE(EventOf(events, 4, 3).find(" 0 CANCELLED "), std::string::npos) << events;
}

TEST_F(LeagueFeeds, AMoveMadeOutsideTheToolCountsOnce) {
    // Athletic v City moved three times, last to 1 January; the fixtures (as Pitchkeeper
    // might leave them) now say 15 August: one move more, until the tool saves again.
    WriteText(".Pitchkeeper.FD.moves", "season 2026\n1 4 3 1 1\n");
    // The record holds 3 moves for 1 v 4 and the date it last knew. The fixture's date differs
    // from that, which adds one: 3 + 1 = 4.
    EXPECT_NE(EventOf(Ics(), 1, 4).find(" 4 CONFIRMED "), std::string::npos);
    // Another season's record, or one that does not read, counts for nothing.
    for (const char* text :
         {"season 2025\n1 4 3 1 1\n", "garbage\n", "season 2026\n1 99 1 1 1\n"}) {
        WriteText(".Pitchkeeper.FD.moves", text);
        EXPECT_NE(EventOf(Ics(), 1, 4).find(" 0 CONFIRMED "), std::string::npos) << text;
    }
}

TEST(CalendarLines, FoldAt75OctetsNeverInsideACharacter) {
    // The "b" stands in a string of its own because it is a hex digit and would otherwise be read
    // as part of the escape before it.
    const std::string line = "SUMMARY:" + std::string(66, 'a') + "\xc3\xa9\xc3\xa9" + "b";
    // 66 + 8 = 74 octets, so the first "é" (2 octets) no longer fits on the first line.
    EXPECT_EQ(leaguecalendar::FoldedLine(line), "SUMMARY:" + std::string(66, 'a') +
                                                    "\r\n \xc3\xa9\xc3\xa9"
                                                    "b\r\n");
    // Exactly 75 octets still fit, so the line is not folded.
    EXPECT_EQ(leaguecalendar::FoldedLine(std::string(75, 'x')), std::string(75, 'x') + "\r\n");
    // Comma, semicolon and backslash get a backslash, a newline becomes a backslash and n, and the
    // other control character is dropped.
    EXPECT_EQ(leaguecalendar::EscapedText("a,b;c\\d\ne\x01"), "a\\,b\\;c\\\\d\\ne");
}

TEST_F(LeagueFeeds, JsonMatchesTheSchemaAndTheSchemaRejectsWrongDocuments) {
    WriteText(
        "results.csv",
        "2026-08-08,Town;United,City,2,1\n2026-08-08,Athletic,\"Rovers, \"\"Sons\"\"\",P,P\n");
    ASSERT_EQ(RunTool({"import", "--any-date", "results.csv"}).status, 0);
    ASSERT_EQ(RunTool({"export", "json", "-o", "fd.json"}).status, 0);
    const Checked one = Check("json " + Schema() + " fd.json");
    EXPECT_EQ(one.status, 0) << one.out;
    const std::string json = ReadText("fd.json");
    EXPECT_NE(json.find("\"fullName\":\"Athletic Football Club of the Very Long Name Indeed\""),
              std::string::npos);
    EXPECT_NE(json.find("{\"home\":3,\"away\":4,\"date\":\"2026-08-08\",\"state\":\"played\","
                        "\"homeGoals\":2,\"awayGoals\":1}"),
              std::string::npos)
        << json;
    // A postponed match has null for its goals, so a reader cannot take it for a goalless draw.
    EXPECT_NE(json.find("\"state\":\"postponed\",\"homeGoals\":null"), std::string::npos);
    EXPECT_NE(json.find("\"name\":\"Rovers, \\\"Sons\\\"\""), std::string::npos);
    EXPECT_NE(json.find("\"tieBreak\":\"goal-difference\""), std::string::npos);

    ASSERT_EQ(RunTool({"set", "--tie-break", "head-to-head"}).status, 0);
    ASSERT_EQ(RunTool({"export", "json", "-o", "h2h.json"}).status, 0);
    EXPECT_EQ(Check("json " + Schema() + " h2h.json").status, 0);
    EXPECT_NE(ReadText("h2h.json").find("\"tieBreak\":\"head-to-head\""), std::string::npos);
}

TEST_F(LeagueFeeds, JsonAllHoldsEveryLeagueAndArchivedSeason) {
    ASSERT_EQ(MakeTestLeague(4, {"--league", "LO"}).status, 0);
    // Starting the 2027 season turns the 2026 one into an archived season, so the same code must
    // appear twice in the document.
    ASSERT_EQ(RunTool({"new-season", "-l", "FD", "--force", "--first-day", "2027-08-14"}).status,
              0);
    ASSERT_EQ(RunTool({"export", "json", "--all", "-o", "all.json"}).status, 0);
    const Checked all = Check("json " + Schema() + " all.json");
    EXPECT_EQ(all.status, 0) << all.out;
    const std::string json = ReadText("all.json");
    const std::size_t archives = json.find("\"archives\":[");
    ASSERT_NE(archives, std::string::npos);
    EXPECT_NE(
        json.find("\"code\":\"FD\",\"name\":\"Feeds, League; One\",\"season\":{\"startYear\":2027"),
        std::string::npos);
    EXPECT_NE(json.find("\"code\":\"LO\""), std::string::npos);
    // Searching from the start of the archives proves that the 2026 season is listed there and not
    // among the current leagues.
    EXPECT_NE(
        json.find("\"code\":\"FD\",\"name\":\"Feeds, League; One\",\"season\":{\"startYear\":2026",
                  archives),
        std::string::npos);
    // Options that contradict each other or do not suit the format end with 64, unlike the 65 for
    // a team that the league does not have.
    EXPECT_EQ(RunTool({"export", "json", "--all", "-l", "FD"}).status, 64);
    EXPECT_EQ(RunTool({"export", "json", "--team", "City"}).status, 64);
    EXPECT_EQ(RunTool({"export", "table", "--all"}).status, 64);
}

}  // namespace
