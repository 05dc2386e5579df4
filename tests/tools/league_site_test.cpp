// The league's web site: every page parsed and its links followed, names escaped, the
// results grid and a team's form right, written all or nothing and never over league files.
#include "league_site.h"

#include <gtest/gtest.h>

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
        names = teamnames::ForLeague();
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
    EXPECT_EQ(index.find("http"), std::string::npos);

    // City won 2-0 at home to Rovers after drawing 0-0 away at Town.
    const std::string city = Page("team-3.html");
    EXPECT_NE(city.find("<span class=\"form\">DW</span>; 4 points."), std::string::npos) << city;
    const std::string grid = Page("grid.html");
    EXPECT_NE(grid.find("<td class=\"self\"></td><td>3&ndash;1</td><td>P</td></tr>"),
              std::string::npos)
        << grid;
    EXPECT_NE(Page("fixtures.html").find("postponed"), std::string::npos);
}

TEST_F(LeagueSite, ReplacesAnEarlierSiteButNothingElse) {
    leaguesite::Write("site", leaguesite::Pages(names));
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
    for (const Case& c : {Case{"the league directory", ".", "cannot go into the league directory"},
                          Case{"a directory of other files", "notes", "holds minutes.txt"},
                          Case{"a league file", "LeagInfo.WEB", "is not a directory"}}) {
        SCOPED_TRACE(c.what);
        try {
            leaguesite::Write(c.directory, leaguesite::Pages(names));
            ADD_FAILURE() << "not refused";
        } catch (const leaguetool::Refusal& r) {
            EXPECT_EQ(r.status, leaguetool::CannotCreate);
            EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
        }
    }
    EXPECT_EQ(ReadText("notes/minutes.txt"), "AGM");
}

}  // namespace
