// The whole competition's web site: two divisions made, played and rolled over twice with the
// tool's own commands, so that each keeps two archived seasons; the site's index, folders,
// past seasons, all-time tables, club and head-to-head pages followed from its files, with
// the win points changed between seasons, a club renamed and teams moving division. Then
// the names the site gives its files and how teams are matched across seasons.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "site/clubs.h"
#include "site/site_names.h"
#include "support/program.h"
#include "support/temp_dir.h"
#include "tools/tool_run.h"

using namespace testsupport;

namespace {

int CheckSite(const std::string& directory) {
    const std::string command =
        "python3 " PK_SOURCE_DIR "/tests/tools/check_site.py '" + directory + "' >/dev/null";
    return std::system(command.c_str());
}

void Tool(const std::vector<std::string>& arguments, const std::string& input = "") {
    const ToolRun run = RunTool(arguments, input);
    ASSERT_EQ(run.status, 0) << run.err;
}

// Every match of `code` played: of two teams the one first in the alphabet wins 2-1 at
// home and draws 1-1 away, so the table is in the alphabet's order. Only the first date's
// with `firstDateOnly`.
void Play(const std::string& code, bool firstDateOnly = false) {
    const ToolRun fixtures = RunTool({"export", "-l", code, "fixtures"});
    ASSERT_EQ(fixtures.status, 0) << fixtures.err;
    std::istringstream lines(fixtures.out);
    std::string line, results = "Date,Home,Away,HG,AG\n", first;
    std::getline(lines, line);  // the heading
    while (std::getline(lines, line)) {
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, ',');) f.push_back(field);
        ASSERT_GE(f.size(), 3u) << line;
        if (first.empty()) first = f[0];
        if (firstDateOnly && f[0] != first) continue;
        results += f[0] + "," + f[1] + "," + f[2] + (f[1] < f[2] ? ",2,1\n" : ",1,1\n");
    }
    WriteText("results.csv", results);
    Tool({"import", "-l", code, "results.csv"});
}

class CompetitionSite : public ::testing::Test {
  protected:
    // TOP (Ash, Birch, Cedar, Elm; one down, 2 points a win) over LOW (Fir, Gum, Hazel, Oak,
    // whose full name is Oak Rangers; one up).
    void SetUp() override {
        FreshProcess();
        Tool({"new", "-l", "TOP", "-n", "Top League", "--first-day", "2026-08-08", "--win-points",
              "2", "--relegation", "1", "-"},
             "Ash\nBirch\nCedar\nElm\n");
        WriteText("low-names.csv", "Oak,Oak Rangers\n");
        Tool({"new", "-l", "LOW", "-n", "Low League", "--first-day", "2026-08-08", "--promotion",
              "1", "--names", "low-names.csv", "-"},
             "Fir\nGum\nHazel\nOak\n");
    }
    // Both seasons played and rolled over: Elm down and Fir up, then Fir down and Elm up.
    void TwoSeasons() {
        Play("TOP");
        Play("LOW");
        Tool({"new-season", "-l", "TOP", "--with", "LOW"});
        Tool({"set", "-l", "TOP", "--win-points", "3"});
        // Oak Rangers are Oak United from the second season, the names file keeping the old.
        WriteText("Names.LOW", "Elm,Elm\nGum,Gum\nHazel,Hazel\nOak,Oak United,Oak Rangers\n");
        Play("TOP");
        Play("LOW");
        Tool({"new-season", "-l", "TOP", "--with", "LOW"});
        Play("LOW", true);
    }
    TempDir dir;
};

TEST_F(CompetitionSite, EveryDivisionWithItsSeasonsClubsAndMeetings) {
    TwoSeasons();
    ASSERT_TRUE(Exists("archive/TOP-2027") && Exists("archive/LOW-2026"));
    const ToolRun wrote = RunTool({"export", "site", "-o", "site"});
    ASSERT_EQ(wrote.status, 0) << wrote.err;
    EXPECT_NE(wrote.out.find("every league here (LOW, TOP)"), std::string::npos) << wrote.out;
    EXPECT_EQ(CheckSite("site"), 0);

    const std::string index = ReadText("site/index.html");
    EXPECT_NE(index.find("<a href=\"TOP/index.html\">Top League 2028-29</a>"), std::string::npos)
        << index;
    EXPECT_NE(index.find("Top of the table: <a href=\"LOW/team-"), std::string::npos);
    EXPECT_NE(index.find("No match played yet."), std::string::npos);  // TOP's third season
    EXPECT_NE(index.find("<caption>Last results"), std::string::npos);
    EXPECT_NE(index.find("<caption>Next"), std::string::npos);
    for (const char* page : {"TOP/season-2026.html", "TOP/season-2027.html", "LOW/season-2026.html",
                             "LOW/season-2027.html", "TOP/team-1.ics", "TOP/calendar.ics",
                             "TOP/league.json", "clubs.html"})
        EXPECT_TRUE(Exists(std::string("site/") + page)) << page;
    EXPECT_NE(ReadText("site/TOP/season-2026.html").find("<td>Elm</td><td>down</td>"),
              std::string::npos);

    // Ash won every home match and drew every away one in both seasons: 6 won, 6 drawn, at 3
    // points a win 24, where the first season's own 2 would give 21.
    const std::string history = ReadText("site/TOP/history.html");
    EXPECT_NE(history.find("at 3 for a win"), std::string::npos);
    EXPECT_NE(history.find("Ash</a></td><td>3</td><td>12</td><td>6</td><td>6</td><td>0</td>"
                           "<td>18</td><td>12</td><td>+6</td><td>24</td><td>2</td>"),
              std::string::npos)
        << history;

    // Fir up, down again; Elm down, up again: each club page follows it through both.
    const std::string fir = ReadText("site/club-fir.html");
    const std::size_t low1 = fir.find("LOW/season-2026.html"),
                      top = fir.find("TOP/season-2027.html"), low3 = fir.find("LOW/team-");
    EXPECT_LT(low1, top);
    EXPECT_LT(top, low3);
    EXPECT_NE(low3, std::string::npos) << fir;
    EXPECT_NE(fir.find("<td class=\"mark\">R</td>"), std::string::npos);

    // Oak Rangers became Oak United: one club, each season under its name then.
    EXPECT_FALSE(Exists("site/club-oak-rangers.html"));
    const std::string oak = ReadText("site/club-oak-united.html");
    EXPECT_NE(oak.find("Oak Rangers (Oak)"), std::string::npos) << oak;
    EXPECT_NE(oak.find("Oak United (Oak)"), std::string::npos);
    EXPECT_NE(oak.find("href=\"h2h-gum--oak-united.html\""), std::string::npos);

    // Gum and Oak met twice a season in both seasons kept (Gum winning at home, drawing
    // away), and are to meet again; Elm and Fir never shared a season.
    const std::string meetings = ReadText("site/h2h-gum--oak-united.html");
    EXPECT_NE(meetings.find("4 matches played: Gum won 2, 2 drawn, Oak United won 0; goals "
                            "6&ndash;4."),
              std::string::npos)
        << meetings;
    EXPECT_NE(meetings.find("Oak Rangers</td>"), std::string::npos);
    EXPECT_FALSE(Exists("site/h2h-elm--fir.html"));
    EXPECT_NE(ReadText("site/LOW/team-1.html").find("href=\"../h2h-"), std::string::npos);
}

// The whole site and one league's replace each other in the same directory; the folders a
// site holds are checked as its top is, so a directory of other things is never taken.
TEST_F(CompetitionSite, ReplacesEitherFormButNoOtherDirectory) {
    Tool({"export", "site", "-o", "site"});
    ASSERT_TRUE(Exists("site/TOP/grid.html"));
    Tool({"export", "site", "-l", "LOW", "-o", "site"});
    EXPECT_FALSE(Exists("site/TOP"));
    EXPECT_TRUE(Exists("site/grid.html"));
    EXPECT_EQ(CheckSite("site"), 0);
    Tool({"export", "site", "--all", "-o", "site"});
    EXPECT_EQ(CheckSite("site"), 0);
    EXPECT_NE(ReadText("site/.pitchkeeper-site").find("leagues LOW, TOP"), std::string::npos);

    struct Case {
        const char* what;
        const char* file;
        const char* said;
    };
    for (const Case& c : {Case{"a file of its own in a folder", "TOP/notes.txt", "TOP/notes.txt"},
                          Case{"a folder of its own", "img/logo.png", "img.d"},
                          Case{"a folder in a folder", "TOP/old/index.html", "TOP/old"}}) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all("own");
        std::filesystem::copy("site", "own", std::filesystem::copy_options::recursive);
        const std::filesystem::path extra = std::filesystem::path("own") / c.file;
        std::filesystem::path folder = extra.parent_path();
        if (std::string(c.said) == "img.d") folder = "own/img.d";
        std::filesystem::create_directories(folder);
        WriteText((folder / extra.filename()).string(), "mine");
        const ToolRun refused = RunTool({"export", "site", "-o", "own"});
        EXPECT_EQ(refused.status, 73) << refused.err;
        EXPECT_NE(refused.err.find(c.said), std::string::npos) << refused.err;
        EXPECT_EQ(ReadText((folder / extra.filename()).string()), "mine");
    }
    // Folders of a site's names but no marker: no site of ours, even with nothing in them.
    std::filesystem::create_directories("plain/img");
    const ToolRun unmarked = RunTool({"export", "site", "-o", "plain"});
    EXPECT_EQ(unmarked.status, 73);
    EXPECT_NE(unmarked.err.find("holds no .pitchkeeper-site"), std::string::npos) << unmarked.err;
    EXPECT_TRUE(Exists("plain/img"));
    const ToolRun both = RunTool({"export", "site", "--all", "-l", "TOP", "-o", "site"});
    EXPECT_EQ(both.status, 64);
}

// A division with no season archived: its history holds this season alone, its all-time
// table this season's record.
TEST_F(CompetitionSite, ADivisionWithNoArchive) {
    Play("TOP", true);
    Tool({"export", "site", "-l", "TOP", "-o", "one"});
    EXPECT_EQ(CheckSite("one"), 0);
    const std::string history = ReadText("one/history.html");
    EXPECT_NE(history.find("<a href=\"index.html\">2026-27</a>"), std::string::npos) << history;
    EXPECT_EQ(history.find("season-"), std::string::npos);
    bool anySeasonPage = false;
    for (const auto& e : std::filesystem::directory_iterator("one"))
        anySeasonPage |= e.path().filename().string().starts_with("season-");
    EXPECT_FALSE(anySeasonPage);
    // Ash beat Birch 2-1 on the first day: 3 points at the league's 2 a win, 1 match.
    EXPECT_NE(history.find("Ash</a></td><td>1</td><td>1</td><td>1</td><td>0</td><td>0</td>"
                           "<td>2</td><td>1</td><td>+1</td><td>2</td><td>0</td>"),
              std::string::npos)
        << history;
}

// The index's latest results: a body of rows for each of the last three days, its date once,
// as the header of all its rows, the latest day first (the days as the results page names
// them).
TEST_F(CompetitionSite, TheLatestResultsAreGroupedUnderTheirDates) {
    Play("TOP");
    Tool({"export", "site", "-l", "TOP", "-o", "one"});
    EXPECT_EQ(CheckSite("one"), 0);
    const ToolRun fixtures = RunTool({"export", "-l", "TOP", "fixtures"});
    std::vector<std::string> days;  // ISO dates, the latest first
    std::istringstream lines(fixtures.out);
    for (std::string line; std::getline(lines, line);)
        if (line.front() == '2' && (days.empty() || days.front() != line.substr(0, 10)))
            days.insert(days.begin(), line.substr(0, 10));
    ASSERT_EQ(days.size(), 6u);  // four teams: two matches a day
    const std::string results = ReadText("one/results.html");
    const std::string index = ReadText("one/index.html");
    const std::size_t from = index.find("<table class=\"latest\">");
    ASSERT_NE(from, std::string::npos) << index;
    const std::string table = index.substr(from, index.find("</table>", from) - from);
    const auto count = [](const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos;
             at = text.find(part, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count(table, "<tbody>"), 3u);
    std::size_t at = 0;
    for (std::size_t day = 0; day < 3; ++day) {
        SCOPED_TRACE(days[day]);
        const std::string heading = "<h3 id=\"d" + days[day] + "\">";
        const std::size_t named = results.find(heading) + heading.size();
        const std::string date = results.substr(named, results.find("</h3>", named) - named);
        const std::string head =
            "<tbody>\n<tr><th scope=\"rowgroup\" rowspan=\"2\" class=\"team\">" + date + "</th>";
        at = table.find(head, at);
        ASSERT_NE(at, std::string::npos) << table;
        const std::string body = table.substr(at, table.find("</tbody>", at) - at);
        EXPECT_EQ(count(body, "<tr>"), 2u);
        EXPECT_EQ(count(body, "<th"), 1u);
        EXPECT_EQ(count(table, date), 1u);
    }
}

// A division given up after its season: its league files gone, its archive kept. The index
// lists it apart, its folder holds its past seasons and all-time table alone.
TEST_F(CompetitionSite, ADivisionKeptOnlyInTheArchive) {
    Play("TOP");
    Play("LOW");
    Tool({"new-season", "-l", "TOP", "--with", "LOW"});
    for (const char* file : {"LeagInfo.LOW", "LeagTabl.LOW", "Fixtures.LOW", "Scores.LOW"})
        ASSERT_TRUE(std::filesystem::remove(file)) << file;
    Tool({"export", "site", "-o", "site"});
    EXPECT_EQ(CheckSite("site"), 0);
    const std::string index = ReadText("site/index.html");
    EXPECT_NE(index.find("Divisions kept in the archive only</h3>\n<ul>\n<li><a "
                         "href=\"LOW/history.html\">Low League</a> (LOW)</li>"),
              std::string::npos)
        << index;
    EXPECT_TRUE(Exists("site/LOW/season-2026.html"));
    EXPECT_FALSE(Exists("site/LOW/index.html"));
    EXPECT_NE(ReadText("site/LOW/history.html").find("Fir</a></td><td>1</td><td>6</td>"),
              std::string::npos);
}

TEST(SiteNames, FileNamesAreSafeStableAndDistinct) {
    EXPECT_EQ(sitenames::ClubKey("  Sheffield   Wednesday FC "), "sheffield wednesday fc");
    struct Case {
        const char* key;
        const char* slug;
    };
    for (const Case& c : {Case{"sheffield wednesday fc", "sheffield-wednesday-fc"},
                          Case{"rovers & \"sons\"", "rovers-_26-_22sons_22"},
                          Case{"malm\xc3\xb6 ff", "malm_c3_b6-ff"},
                          Case{"../etc/passwd", "_2e_2e_2fetc_2fpasswd"}, Case{"", "_"}})
        EXPECT_EQ(sitenames::Slug(c.key), c.slug) << c.key;
    // Long keys end in a hash of the whole: short enough, and two of them still two names.
    const std::string a(90, 'a'), b = a + "b", c(40, '\xc3');
    for (const std::string& key : {a, b, c}) {
        EXPECT_LE(sitenames::Slug(key).size(), 60u);
        EXPECT_NE(sitenames::Slug(key).find("_h"), std::string::npos);
    }
    EXPECT_NE(sitenames::Slug(a), sitenames::Slug(b));
    EXPECT_EQ(sitenames::Slug(c).find("_c3") % 3, 0u);  // never cut inside an escape
    EXPECT_EQ(sitenames::HeadToHeadPage("gum", "ash"), "h2h-ash--gum.html");
    EXPECT_EQ(sitenames::HeadToHeadPage("ash", "gum"), "h2h-ash--gum.html");
    EXPECT_EQ(sitenames::DivisionFolder("L1"), "L1");
    EXPECT_EQ(sitenames::DivisionFolder("A.B"), "A_2eB");
}

teamnames::Team T(const char* table, const char* full, std::vector<std::string> others = {}) {
    return {table, full, std::move(others)};
}

TEST(SiteClubs, NamesFilesJoinAClubsNames) {
    struct Case {
        const char* what;
        std::vector<siteclubs::NamesFile> files;
        const char* key;
        const char* club;
    };
    const Case cases[] = {
        {"a renamed club keeps its old name among its others",
         {{{{T("Oak", "Oak Rangers")}}}, {{{T("Oak", "Oak United", {"Oak Rangers"})}}}},
         "oak rangers",
         "oak united"},
        {"a season without a names file knew the team by its table name",
         {{{{T("Rovers", "Rovers FC")}}}},
         "rovers",
         "rovers fc"},
        {"a table name that is another club's full name stays that club's",
         {{{{T("Town", "Town")}}}, {{{T("Town", "Ipswich Town")}}}},
         "town",
         "town"},
        {"a name no file knows is its own club", {{{{T("Ash", "Ash")}}}}, "elm", "elm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(siteclubs::ClubOf(siteclubs::AliasesOf(c.files), c.key), c.club);
    }
}

}  // namespace
