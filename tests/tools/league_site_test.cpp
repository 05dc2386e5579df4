// The league's web site: every page parsed and its links followed, names escaped, the
// results grid and a team's form right, written all or nothing and never over league files.
#include "league_site.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "league/league_data.h"
#include "league/league_info.h"
#include "matches/calendar.h"
#include "matches/posting.h"
#include "platform/runtime_error.h"
#include "refusal.h"
#include "support/program.h"
#include "support/temp_dir.h"
#include "tools/tool_run.h"

using namespace testsupport;

namespace {

class LeagueSite : public ::testing::Test {
  protected:
    void SetUp() override {
        FreshProcess();
        const ToolRun made = RunTool({"new", "--league", "WEB", "--name", "Web <League> & Co",
                                      "--first-day", "2026-08-08", "-"},
                                     "Rovers & \"Sons\"\n<b>Town</b>\nCity\n");
        ASSERT_EQ(made.status, 0) << made.err;
        FreshProcess();
        calendar::InitCalendar();
        leagueinfo::ReadLeague("WEB");
        posting::PostResult(1, 2, 3, 1);
        posting::PostResult(2, 3, 0, 0);
        posting::PostResult(3, 1, 2, 0);
        posting::PostResult(1, 3, league::Postponed, league::Postponed);
        names = teamnames::ForLeague(teamnames::Use::Showing);
        names.teams[2].full = "City Athletic <Reserves>";
    }
    std::string Page(const std::string& name) {
        for (const auto& f : leaguesite::Pages(names))
            if (f.name == name) return std::string(f.bytes.begin(), f.bytes.end());
        ADD_FAILURE() << "no page " << name;
        return "";
    }
    TempDir dir;
    teamnames::Names names;
};

// Runs the Python script on a written site; 0 means it found nothing wrong. What other values look
// like depends on the platform, so compare with 0 only. The directory is placed between single
// quotes and so must not contain one.
int CheckSite(const std::string& directory) {
    const std::string command =
        "python3 " PK_SOURCE_DIR "/tests/tools/check_site.py '" + directory + "'";
    return std::system(command.c_str());
}

TEST_F(LeagueSite, TheTablePageOfAHeadToHeadLeagueNamesItsRule) {
    const std::string rule = "Teams level on points are ranked head-to-head first.";
    EXPECT_EQ(Page("index.html").find(rule), std::string::npos);
    league::Current().params.tieBreak = league::TieBreak::HeadToHead;
    EXPECT_NE(Page("index.html").find("<li>" + rule), std::string::npos);
}

TEST_F(LeagueSite, EveryPageParsesAndEveryLinkLeadsSomewhere) {
    leaguesite::Write("site", leaguesite::Pages(names));
    EXPECT_EQ(CheckSite("site"), 0);
    const std::string index = Page("index.html");
    EXPECT_NE(index.find("<h1>Web &lt;League&gt; &amp; Co</h1>"), std::string::npos);
    EXPECT_NE(index.find("<a href=\"team-2.html\">&lt;b&gt;Town&lt;/b&gt;</a>"), std::string::npos);
    EXPECT_NE(index.find("City Athletic &lt;Reserves&gt;"), std::string::npos);
    EXPECT_EQ(index.find("<script"), std::string::npos);
    // No address of another site is allowed, so the page needs nothing but the files written with
    // it.
    EXPECT_EQ(index.find("http"), std::string::npos);

    // City won 2-0 at home to Rovers after drawing 0-0 away at Town.
    const std::string city = Page("team-3.html");
    // The form reads from the earliest match to the latest: D for the draw, then W. The points are
    // 1 + 3 = 4.
    EXPECT_NE(city.find("<span class=\"form\">DW</span>; 4 points."), std::string::npos) << city;
    const std::string grid = Page("grid.html");
    // The home row of team 1: blank against itself, 3-1 against team 2 and P for the postponed
    // match with team 3.
    EXPECT_NE(grid.find("<td class=\"self\"></td><td>3&ndash;1</td><td>P</td></tr>"),
              std::string::npos)
        << grid;
    EXPECT_NE(Page("fixtures.html").find("postponed"), std::string::npos);
}

// The index page: the latest results first; the checker's contrast check fails a style
// sheet that leaves the grid's header links in the browser's blue on navy, or that gives a
// text too faint a colour.
TEST_F(LeagueSite, LatestResultsOnTheIndexAndEveryTextReadable) {
    const std::string index = Page("index.html");
    const std::size_t latest = index.find("<h3>Latest results</h3>");
    ASSERT_NE(latest, std::string::npos) << index;
    // Rovers 3-1 Town in the first round, Town 0-0 City in the second, City 2-0 Rovers later.
    const std::size_t cityWin = index.find("2&ndash;0", latest);
    const std::size_t draw = index.find("0&ndash;0", latest);
    const std::size_t first = index.find("3&ndash;1", latest);
    EXPECT_LT(cityWin, draw);
    EXPECT_LT(draw, first);
    EXPECT_NE(first, std::string::npos);

    leaguesite::Write("site", leaguesite::Pages(names));
    ASSERT_EQ(CheckSite("site"), 0);
    const std::string style = ReadText("site/style.css");
    struct Case {
        const char* what;
        std::string from, to;
    };
    const Case cases[] = {
        {"the header links unstyled", "th a,th a:visited{color:#fff}", ""},
        {"a visited header link unstyled", "th a,th a:visited{color:#fff}",
         "th a:link{color:#fff}"},
        {"a faint season line", "p.season{margin-top:.2em;color:#555}", "p.season{color:#aaa}"},
        {"white on the stripes", ".champions{color:#7a6000}", "td.team{color:#fff}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string changed = style;
        const std::size_t at = changed.find(c.from);
        ASSERT_NE(at, std::string::npos);
        changed.replace(at, c.from.size(), c.to);
        WriteText("site/style.css", changed);
        EXPECT_NE(CheckSite("site"), 0);
    }
}

TEST_F(LeagueSite, ReplacesAnEarlierSiteButNothingElse) {
    leaguesite::Write("site", leaguesite::Pages(names));
    // This is the one 1-1 in the league, so finding that score in the results shows the second
    // writing replaced the first.
    posting::PostResult(2, 1, 1, 1);
    leaguesite::Write("site", leaguesite::Pages(names));
    EXPECT_NE(ReadText("site/results.html").find("1&ndash;1"), std::string::npos);
    EXPECT_EQ(CheckSite("site"), 0);
    std::size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator("."))
        entries += e.path().filename().string().rfind(".site", 0) == 0;
    EXPECT_EQ(entries, 0u);  // no hidden leftovers beside it

    struct Case {
        const char* what;
        std::string directory;
        std::string message;
    };
    std::filesystem::create_directory("notes");
    WriteText("notes/minutes.txt", "AGM");
    // Three targets that must be refused: the league's own directory, a directory with a file that
    // is no part of a site, and a plain file.
    for (const Case& c : {Case{"the league directory", ".", "cannot go into the league directory"},
                          Case{"a directory of other files", "notes", "holds minutes.txt"},
                          Case{"a league file", "LeagInfo.WEB", "is not a directory"}}) {
        SCOPED_TRACE(c.what);
        try {
            leaguesite::Write(c.directory, leaguesite::Pages(names));
            // Reached when Write returns normally. A failure recorded here does not throw, so the
            // handler below does not catch it.
            ADD_FAILURE() << "not refused";
        } catch (const leaguetool::Refusal& r) {
            // The three cases share one status, so the message has to tell them apart.
            EXPECT_EQ(r.status, leaguetool::CannotCreate);
            EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
        }
    }
    // Being refused is not enough: the other file must still be there with its text.
    EXPECT_EQ(ReadText("notes/minutes.txt"), "AGM");
}

// A directory of a user's own pages is never taken: only an empty one, or one holding the
// marker a site writes and nothing but a site's names. A link to a directory gets the site
// where it points and stays a link; folders a killed export left beside it go.
TEST_F(LeagueSite, TakesOnlyAnEmptyDirectoryOrOneItMarkedAsItsSite) {
    const auto refused = [&](const std::string& directory, const std::string& said) {
        try {
            leaguesite::Write(directory, leaguesite::Pages(names));
            ADD_FAILURE() << "not refused";
        } catch (const leaguetool::Refusal& r) {
            EXPECT_EQ(r.status, leaguetool::CannotCreate);
            EXPECT_NE(r.message.find(said), std::string::npos) << r.message;
        }
    };
    std::filesystem::create_directory("own");
    for (const char* page : {"index.html", "about.html", "main.css"})
        WriteText(std::string("own/") + page, page);
    refused("own", "holds about.html, which is not part of a site");
    std::filesystem::remove("own/about.html");
    std::filesystem::remove("own/main.css");
    refused("own", "holds no .pitchkeeper-site");  // a site's name, but not a site of ours
    EXPECT_EQ(ReadText("own/index.html"), "index.html");
    WriteText(".pitchkeeper-site", "");
    refused(".", "cannot go into the league directory");

    std::filesystem::create_directory("empty");
    std::filesystem::create_directory("www");
    std::filesystem::create_symlink("www", "link");
    std::filesystem::create_directory(".www.new-Ab12Cd");  // left by a killed export
    WriteText(".www.new-Ab12Cd/index.html", "half");
    std::filesystem::create_directory(".www.new-Zz99Yy.old");
    std::filesystem::create_directory(".www.new-keep");  // not a name an export makes
    leaguesite::Write("empty", leaguesite::Pages(names));
    leaguesite::Write("link", leaguesite::Pages(names));
    leaguesite::Write("link/", leaguesite::Pages(names));  // again, over its own site
    EXPECT_TRUE(std::filesystem::is_symlink("link"));
    EXPECT_NE(ReadText("www/index.html").find("<!DOCTYPE html>"), std::string::npos);
    EXPECT_NE(ReadText("www/.pitchkeeper-site").find("league WEB"), std::string::npos);
    EXPECT_EQ(CheckSite("www"), 0);
    EXPECT_FALSE(Exists(".www.new-Ab12Cd"));
    EXPECT_FALSE(Exists(".www.new-Zz99Yy.old"));
    EXPECT_TRUE(Exists(".www.new-keep"));
    std::filesystem::create_symlink("nowhere", "dangling");
    refused("dangling", "is a symbolic link to nothing");
}

// The site and its pages get the modes new files get under the user's umask, so that a web
// server running as another user can read them.
TEST_F(LeagueSite, TheSiteIsReadableAsTheUmaskAllows) {
    for (const mode_t mask : {022u, 077u}) {
        SCOPED_TRACE(mask);
        const mode_t before = umask(mask);
        leaguesite::Write("site", leaguesite::Pages(names));
        umask(before);
        EXPECT_EQ(std::filesystem::status("site").permissions(),
                  static_cast<std::filesystem::perms>(0777 & ~mask));
        EXPECT_EQ(std::filesystem::status("site/index.html").permissions(),
                  static_cast<std::filesystem::perms>(0666 & ~mask));
    }
}

// A control byte in the league's name, a table name or a full name reaches no page raw, and
// the site checker would catch one.
TEST_F(LeagueSite, ControlBytesOfNamesBecomeQuestionMarks) {
    league::Current().params.leagueName = "Web\x1b]0;x\x07League";
    league::Team(2).name.Assign("Town\x0c");
    names.teams[0].full = std::string("Rovers\x1b[2J\0", 12);
    leaguesite::Write("site", leaguesite::Pages(names));
    EXPECT_EQ(CheckSite("site"), 0);
    const std::string index = ReadText("site/index.html");
    EXPECT_NE(index.find("<h1>Web?]0;x?League</h1>"), std::string::npos) << index;
    EXPECT_NE(index.find("Rovers?[2J?"), std::string::npos);
    EXPECT_NE(ReadText("site/grid.html").find("Town?"), std::string::npos);
    WriteText("site/index.html", "<!DOCTYPE html>\n<html><body>\x1b</body></html>\n");
    EXPECT_NE(CheckSite("site"), 0);
}

}  // namespace
