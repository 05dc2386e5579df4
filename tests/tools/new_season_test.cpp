// The end of a season: two divisions rolled over, teams changing places as the final tables
// decide, the finished seasons archived whole and opened by Pitchkeeper as they were.
#include "new_season.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "league/fixture_files.h"
#include "league/league_data.h"
#include "league/league_info.h"
#include "league/league_table_file.h"
#include "league/standings.h"
#include "matches/calendar.h"
#include "matches/posting.h"
#include "platform/dos_file.h"
#include "platform/headless.h"
#include "refusal.h"
#include "shell/startup.h"
#include "support/program.h"
#include "support/refusal.h"
#include "support/temp_dir.h"
#include "tools/tool_run.h"

using namespace testsupport;

namespace {

// The first day is fixed, so the leagues made here start in season 2026 and their first archive
// folder ends in -2026. The ASSERT returns from this helper only: a caller goes on after a
// failure, with the failure recorded.
void MakeLeague(const std::string& code, const std::string& teams,
                const std::vector<std::string>& zones) {
    std::vector<std::string> args{"new",         "--league",  code, "--name", code + " League",
                                  "--first-day", "2026-08-08"};
    args.insert(args.end(), zones.begin(), zones.end());
    args.push_back("-");
    const ToolRun run = RunTool(args, teams);
    ASSERT_EQ(run.status, 0) << run.err;
}

// Every match played, the lower team number winning, so the table is the team order; one
// match left unplayed when `leaveOne`.
void PlaySeason(const std::string& code, bool leaveOne = false) {
    // This replaces the league held in league::Current(), and the posting and sorting below work
    // on that shared state. A caller that needs another league afterwards must load it again.
    LoadLeague(code);
    const int n = league::Current().params.teamCount;
    for (int h = 1; h <= n; ++h) {
        // Each ordered pair is one match, so teams meet twice. The better team wins 2-0 at home or
        // 1-0 away. Among four teams that gives 6, 4, 2 and 0 wins, so the order never depends on
        // a tie-break. The match left out is team 2 at home to team 3.
        for (int a = 1; a <= n; ++a) {
            if (h == a || (leaveOne && h == 2 && a == 3)) continue;
            posting::PostResult(h, a, h < a ? 2 : 0, h < a ? 0 : 1);
        }
    }
    // The table is sorted after the last result and before it is written, so the file holds the
    // final order.
    standings::SortTable();
    // Table and scores go into one Save and are committed together, so that the two files agree
    // about the season.
    dosfile::Save save;
    tablefile::WriteLeagueTable(save);
    fixturefiles::WriteScores(save);
    save.Commit();
}

// The names come in order of team number, not of table position, and from whichever league was
// loaded last.
std::vector<std::string> TeamNames() {
    std::vector<std::string> names;
    for (int t = 1; t <= league::Current().params.teamCount; ++t)
        names.push_back(league::Team(t).name.Text());
    return names;
}

// A request new-season must refuse: the status and a part of the message.
struct RefusedRequest {
    const char* what;
    newseason::Request request;
    int status;
    std::string message;
};

void ExpectRefusedWritingNothing(const std::vector<RefusedRequest>& cases) {
    // One snapshot serves all the cases. A refusal that wrote something would fail its own case
    // and, with the file still there, the later ones.
    const auto before = FilesBelow();
    for (const RefusedRequest& c : cases) {
        SCOPED_TRACE(c.what);
        const leaguetool::Refusal r = RefusalOf([&] { newseason::Run(c.request); });
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
        EXPECT_EQ(FilesBelow(), before);
    }
}

// UPR sends one team down and LWR sends one up, so the two can change places without further
// options. FreshProcess comes first so that no league from an earlier test is still loaded when
// these are made. The seasons are left unplayed: each test decides which to finish.
class NewSeason : public ::testing::Test {
  protected:
    void SetUp() override {
        FreshProcess();
        MakeLeague("UPR", "Alpha\nBravo\nCharlie\nDelta\n",
                   {"--promotion", "1", "--relegation", "1"});
        MakeLeague("LWR", "Echo\nFoxtrot\nGolf\nHotel\n", {"--promotion", "1"});
    }
    newseason::Request TwoDivisions() {
        newseason::Request r;
        r.upper.code = "UPR";
        // A Request with lower left unset rolls over the upper division alone, as the archive test
        // below does.
        r.lower = newseason::Division{"LWR", {}, {}, {}, {}};
        return r;
    }
    TempDir dir;
};

TEST_F(NewSeason, TwoDivisionsChangePlacesAndTheOldSeasonsAreArchived) {
    PlaySeason("UPR");
    PlaySeason("LWR");
    const auto before = FilesBelow();
    // The mask decides the permissions of new files, so it is pinned to get exactly 0755 and 0644
    // whatever the user's setting is. It belongs to the whole process and is put back right after
    // the run.
    const mode_t mask = umask(022);
    newseason::Run(TwoDivisions());
    umask(mask);

    for (const std::string code : {"UPR", "LWR"}) {
        SCOPED_TRACE(code);
        const std::string folder = "./archive/" + code + "-2026/";
        // Readable as any new folder and file of the user's: not mkdtemp's 0700.
        EXPECT_EQ(std::filesystem::status(folder).permissions(),
                  static_cast<std::filesystem::perms>(0755));
        EXPECT_EQ(std::filesystem::status(folder + "table.html").permissions(),
                  static_cast<std::filesystem::perms>(0644));
        // The archive must hold the files as they were before the run, byte for byte. The keys of
        // the snapshot begin with "./".
        for (const std::string file : {"LeagInfo.", "LeagTabl.", "Fixtures.", "Scores."})
            EXPECT_EQ(ReadBytes(folder + file + code), before.at("./" + file + code));
        for (const std::string file : {"table.csv", "table.txt", "table.html", "fixtures.csv",
                                       "Settings.REC", "LeagHelp.TXT"})
            EXPECT_TRUE(Exists(folder + file)) << file;
    }
    LoadLeague("UPR");
    // Delta finished last and went down, Echo finished first and came up. Echo takes number 4
    // because the new season is numbered alphabetically; in LWR Delta becomes number 1 for the
    // same reason.
    EXPECT_EQ(TeamNames(), (std::vector<std::string>{"Alpha", "Bravo", "Charlie", "Echo"}));
    const league::LeagueParameters& p = league::Current().params;
    EXPECT_EQ(p.seasonStartYear, 2027);
    EXPECT_EQ(p.relegationPlaces, 1);
    // 8 August 2027 is a Sunday, so the first day moves to the 7th to keep its weekday.
    EXPECT_EQ(p.seasonFirstDate, (league::SeasonDate{7, 8}));  // a Saturday again
    for (int t = 1; t <= 4; ++t) {
        EXPECT_EQ(league::Team(t).played, 0);
        EXPECT_EQ(league::Team(t).points, 0);
        // The opponent is the next team, with 4 wrapping round to 1, so a team is never paired
        // with itself.
        EXPECT_EQ(league::Cell(t, t % 4 + 1).homeGoals, league::NotPlayed);
    }
    LoadLeague("LWR");
    EXPECT_EQ(TeamNames(), (std::vector<std::string>{"Delta", "Foxtrot", "Golf", "Hotel"}));
}

TEST_F(NewSeason, RefusalsWriteNothing) {
    PlaySeason("UPR");
    // The missing match is Foxtrot v Golf. Echo still wins all six of its games and stays first,
    // so it is the team due to go up when force is set.
    PlaySeason("LWR", true);
    newseason::Request unfinished = TwoDivisions();
    newseason::Request itself = TwoDivisions();
    itself.lower->code = "UPR";
    newseason::Request badList = TwoDivisions();
    // Force gets this request past the unfinished LWR season; without it the fixture list would
    // not be the reason for the refusal. The list names the right four teams but only 2 of their
    // 12 matches.
    badList.force = true;
    badList.upper.fixtures = "2027-08-07,Alpha,Bravo\n2027-08-07,Charlie,Echo\n";
    newseason::Request otherTeams = TwoDivisions();
    otherTeams.force = true;
    // This list has Delta, which goes down, instead of Echo, which comes up. The whole report is
    // compared, so both differences have to be named.
    otherTeams.upper.fixtures = "2027-08-07,Alpha,Bravo\n2027-08-07,Charlie,Delta\n";
    const std::vector<RefusedRequest> cases{
        {"a season not finished", unfinished, leaguetool::DataStatus, "is not finished"},
        {"the league with itself", itself, leaguetool::UsageStatus, "names the league itself"},
        {"a fixture list missing pairs", badList, leaguetool::DataStatus,
         "Bravo v Alpha is missing from the list"},
        {"a fixture list for other teams, alone", otherTeams, leaguetool::DataStatus,
         "UPR fixtures: the list is for other teams than next season's\n"
         "UPR fixtures: next season has Echo, which the fixture list does not name\n"
         "UPR fixtures: the fixture list names Delta, which next season does not have\n"
         "Nothing written."},
    };
    ExpectRefusedWritingNothing(cases);
    // The same leagues now roll over, which shows that the refusals left them usable. The next run
    // needs force as well, since the 2027 seasons have no results yet.
    newseason::Request forced = TwoDivisions();
    forced.force = true;
    newseason::Run(forced);
    std::filesystem::create_directory("archive/LWR-2027");  // made by hand, say
    const auto rolled = FilesBelow();
    const leaguetool::Refusal archived = RefusalOf([&] { newseason::Run(forced); });
    EXPECT_EQ(archived.status, leaguetool::CannotCreate);
    EXPECT_EQ(archived.message,
              "archive/LWR-2027 exists already: the season is archived there; "
              "move it away to archive it again");
    EXPECT_EQ(FilesBelow(), rolled);
    // Only the lower division's folder was in the way, yet the upper one's archive must not appear
    // either: the run archives both or neither.
    EXPECT_FALSE(std::filesystem::exists("archive/UPR-2027"));
}

// LW2 promotes two where UPR relegates one. The message has to name the teams on both sides, so
// the table order made by PlaySeason matters here.
TEST_F(NewSeason, ZonesThatDoNotMatchAreRefused) {
    PlaySeason("UPR");
    MakeLeague("LW2", "Echo\nFoxtrot\nGolf\nHotel\n", {"--promotion", "2"});
    PlaySeason("LW2");
    newseason::Request r = TwoDivisions();
    r.lower->code = "LW2";
    EXPECT_EQ(RefusalOf([&] { newseason::Run(r); }).message,
              "UPR sends down 1 team (Delta) but LW2 sends up 2 (Echo, Foxtrot): the "
              "numbers must match for the teams to change places");
}

TEST_F(NewSeason, PitchkeeperOpensTheArchiveAsTheSeasonWas) {
    PlaySeason("UPR");
    LoadLeague("UPR");
    // This is a copy, because the rollover and the reset below replace what league::Current()
    // holds.
    const auto finished = league::Current().teams;
    newseason::Request r;
    r.upper.code = "UPR";
    newseason::Run(r);

    const auto home = std::filesystem::current_path();
    // The program looks for its files in the working directory, so the archive folder is opened as
    // if it were the program's own. The old directory is restored at the end, as it is the
    // temporary one the test started in.
    std::filesystem::current_path("archive/UPR-2026");
    FreshProcess();
    // The clicks are queued before shell::Run because it returns only when the program ends. They
    // are used in order, first to close the About box and then to leave.
    headless::QueueClick(40, 33);  // the About box's Continue
    headless::QueueClick(70, 12);  // Exit
    EXPECT_EQ(shell::Run(), 0);
    EXPECT_EQ(league::Current().params.leagueCode, "UPR");
    EXPECT_EQ(league::Current().params.seasonStartYear, 2026);
    EXPECT_EQ(league::Current().teams, finished);
    std::filesystem::current_path(home);
}

std::string Moves(const std::string& folder, const std::string& code) {
    return ReadText("archive/" + folder + "/Moves." + code);
}

newseason::Request Pair(const std::string& upper, const std::string& lower) {
    newseason::Request r;
    r.upper.code = upper;
    r.lower = newseason::Division{lower, {}, {}, {}, {}};
    return r;
}

// Every way a team goes up or down: the places, a play-off winner, a decision off the pitch
// and an exchange with a league kept elsewhere; the new seasons numbered alphabetically.
TEST_F(NewSeason, PlayOffsDecisionsAndLeaguesElsewhereDecideWhoMoves) {
    // The names run against the alphabet, so table order and next season's numbering cannot be
    // mistaken for each other. Alpha, number 4 here, becomes number 1 in LOW.
    MakeLeague("TOP", "Delta\nCharlie\nBravo\nAlpha\n", {"--promotion", "1", "--relegation", "2"});
    MakeLeague("LOW", "Golf\nFoxtrot\nEcho\nHotel\n",
               {"--promotion", "1", "--promotion-extra", "2"});
    PlaySeason("TOP");  // the table in team order: Delta 1st ... Alpha 4th
    PlaySeason("LOW");  // Golf 1st, Foxtrot, Echo, Hotel 4th; the play-off zone Foxtrot, Echo
    struct Case {
        const char* what;
        // The cases below fill these lists by position, so their order must not change.
        std::vector<std::string> playOffWinners, up, down, leaving, arriving;
        std::vector<std::string> top, low;  // next season's teams in team order
        std::string topMoves;               // the upper division's record
    };
    const std::vector<Case> cases{
        {"the play-off winner goes up with the places",
         {"echo"},
         {},
         {},
         {},
         {},
         {"Charlie", "Delta", "Echo", "Golf"},
         {"Alpha", "Bravo", "Foxtrot", "Hotel"},
         "Team,Went,Why,To\nBravo,down,places,LOW\nAlpha,down,places,LOW\n"},
        {"a decision replaces the zones",
         {},
         {"Hotel", "Golf"},
         {"Charlie", "Alpha"},
         {},
         {},
         {"Bravo", "Delta", "Golf", "Hotel"},
         {"Alpha", "Charlie", "Echo", "Foxtrot"},
         "Team,Went,Why,To\nCharlie,down,decision,LOW\nAlpha,down,decision,LOW\n"},
        {"the champions leave for a league elsewhere, by default",
         {"Foxtrot"},
         {},
         {},
         {},
         {"Zulu Rovers FC=Zulu"},
         {"Charlie", "Foxtrot", "Golf", "Zulu"},
         {"Alpha", "Bravo", "Echo", "Hotel"},
         "Team,Went,Why,To\nBravo,down,places,LOW\nAlpha,down,places,LOW\nDelta,up,places,\n"},
        {"or those named",
         {"Foxtrot"},
         {},
         {},
         {"Charlie"},
         {"Zulu Rovers FC=Zulu"},
         {"Delta", "Foxtrot", "Golf", "Zulu"},
         {"Alpha", "Bravo", "Echo", "Hotel"},
         "Team,Went,Why,To\nBravo,down,places,LOW\nAlpha,down,places,LOW\n"
         "Charlie,left,decision,\n"},
    };
    const auto before = FilesBelow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A run changes the league files, so the played seasons are written back before each case.
        // The archive goes too, or the folders of the previous case would meet the next run.
        for (const auto& [name, bytes] : before) {
            std::filesystem::create_directories(std::filesystem::path(name).parent_path());
            WriteBytes(name, bytes);
        }
        std::filesystem::remove_all("archive");
        newseason::Request r = Pair("TOP", "LOW");
        r.playOffWinners = c.playOffWinners;
        r.up = c.up;
        r.down = c.down;
        r.leaving = c.leaving;
        r.upper.arriving = c.arriving;
        // A refusal is caught and reported so that it fails only its own case and the others still
        // run.
        try {
            newseason::Run(r);
        } catch (const leaguetool::Refusal& refusal) {
            ADD_FAILURE() << refusal.message;
            continue;
        }
        LoadLeague("TOP");
        EXPECT_EQ(TeamNames(), c.top);
        LoadLeague("LOW");
        EXPECT_EQ(TeamNames(), c.low);
        EXPECT_EQ(Moves("TOP-2026", "TOP"), c.topMoves);
    }
    EXPECT_NE(ReadText("Names.TOP").find("Zulu,Zulu Rovers FC"), std::string::npos);
}

TEST_F(NewSeason, PlayOffWinnersDecisionsAndArrivalsThatCannotBeAreRefused) {
    MakeLeague("TOP", "Alpha\nBravo\nCharlie\nDelta\n", {"--promotion", "1", "--relegation", "2"});
    MakeLeague("LOW", "Echo\nFoxtrot\nGolf\nHotel\n",
               {"--promotion", "1", "--promotion-extra", "2", "--relegation-extra", "1"});
    PlaySeason("TOP");
    PlaySeason("LOW");  // the play-off zone Foxtrot, Golf; the play-out zone Hotel
    // Builds a request that would be accepted: Charlie and Delta go down, Echo and the play-off
    // winner Golf go up. Each case then changes what it tests, so the refusal comes from that
    // change. The parameter is auto because each lambda has its own type.
    auto with = [](auto change) {
        newseason::Request r = Pair("TOP", "LOW");
        r.playOffWinners = {"Golf"};
        change(r);
        return r;
    };
    const std::vector<RefusedRequest> cases{
        {"no play-off winner", with([](auto& r) { r.playOffWinners.clear(); }),
         leaguetool::DataStatus,
         "TOP sends down 2 teams (Charlie, Delta) but LOW sends up 1 (Echo): the numbers must "
         "match for the teams to change places; name LOW's play-off winner with "
         "--play-off-winner"},
        {"a winner outside the zone", with([](auto& r) { r.playOffWinners = {"Hotel"}; }),
         leaguetool::DataStatus,
         "Hotel cannot be LOW's play-off winner: it did not finish in the play-off zone "
         "(Foxtrot, Golf)"},
        {"two winners of one division", with([](auto& r) {
             r.playOffWinners = {"Golf", "Foxtrot"};
         }),
         leaguetool::UsageStatus, "--play-off-winner names two teams of LOW: one a division"},
        {"a winner beside a decision", with([](auto& r) {
             r.up = {"Echo", "Golf"};
         }),
         leaguetool::UsageStatus,
         "--up replaces LOW's zones: name its play-off winner among the --up teams"},
        {"a play-out loser outside the zone", with([](auto& r) { r.playOutLosers = {"Foxtrot"}; }),
         leaguetool::DataStatus,
         "Foxtrot cannot be LOW's play-out loser: it did not finish in the play-out zone "
         "(Hotel)"},
        {"a team both up and down", with([](auto& r) {
             // The winner is cleared first, since a winner beside --up is refused for its own
             // reason, as in the case above.
             r.playOffWinners.clear();
             r.up = {"Echo", "Hotel"};
             r.down = {"Hotel"};
         }),
         leaguetool::DataStatus, "Hotel cannot go both up and down from LOW"},
        {"a decision with nowhere to go", with([](auto& r) { r.down = {"Hotel"}; }),
         leaguetool::DataStatus,
         "Hotel (decision) leaves LOW for a league kept elsewhere: name the teams coming in "
         "its place with --with-arriving"},
        {"a team no division has", with([](auto& r) { r.playOffWinners = {"Gulf"}; }),
         leaguetool::DataStatus, "--play-off-winner: no team \"Gulf\" in TOP or LOW"},
        {"arrivals without as many leaving", with([](auto& r) {
             // LOW loses two teams to TOP and gets two back, so nobody leaves for elsewhere and
             // two arrivals would make the league too large.
             r.lower->arriving = {"Xray", "Yankee"};
         }),
         leaguetool::DataStatus,
         "LOW: 2 teams arriving from a league kept elsewhere but 0 leaving (none): name as "
         "many with --leaving as arrive with --with-arriving"},
        {"a team leaving that changes places", with([](auto& r) {
             r.lower->arriving = {"Xray"};
             r.leaving = {"Echo"};
         }),
         leaguetool::DataStatus, "--leaving Echo: it changes places with the other division"},
        {"an arriving name too long", with([](auto& r) {
             // Hotel leaves so that one team goes for the one that arrives, and the check of the
             // name is reached. The name has 16 characters, one more than a table name may have.
             r.playOutLosers = {"Hotel"};
             r.lower->arriving = {"Sixteen Letters!"};
         }),
         leaguetool::DataStatus, "--arriving \"Sixteen Letters!\" needs a table name"},
        {"an arriving team of the same name", with([](auto& r) {
             r.playOutLosers = {"Hotel"};
             // Charlie comes down from TOP, so the clash is with a team that is not in LOW yet,
             // and it is found although the letter case differs.
             r.lower->arriving = {"charlie"};
         }),
         leaguetool::DataStatus, "next season's LOW would hold two teams named"},
    };
    ExpectRefusedWritingNothing(cases);
    // The play-out loser goes down to a league kept elsewhere when one arrives from it.
    newseason::Request last = with([](auto& r) {
        r.playOutLosers = {"Hotel"};
        r.lower->arriving = {"Xray"};
    });
    newseason::Run(last);
    LoadLeague("LOW");
    EXPECT_EQ(TeamNames(), (std::vector<std::string>{"Charlie", "Delta", "Foxtrot", "Xray"}));
    EXPECT_EQ(Moves("LOW-2026", "LOW"),
              "Team,Went,Why,To\nEcho,up,places,TOP\nGolf,up,play-off,TOP\n"
              "Hotel,down,play-out,\n");
}

// A season written in the name moves on a year; --name gives another.
TEST_F(NewSeason, TheNameTakesTheNewSeason) {
    // Neither league has zones, so no team moves and the counts match at none each way. Only the
    // names are under test.
    MakeLeague("NAM", "Alpha\nBravo\n", {});
    MakeLeague("NOS", "Echo\nFoxtrot\n", {});
    LoadLeague("NAM");
    // The name is 30 characters long, one short of the length that new refuses. It must be
    // committed before PlaySeason, which loads the league from its files again.
    league::Current().params.leagueName = "Coca-Cola Championship 2026-27";
    dosfile::Save save;
    leagueinfo::WriteLeagueInfo(save);
    save.Commit();
    PlaySeason("NAM");
    PlaySeason("NOS");
    newseason::Request r = Pair("NAM", "NOS");
    newseason::Run(r);
    LoadLeague("NAM");
    EXPECT_EQ(league::Current().params.leagueName, "Coca-Cola Championship 2027-28");
    LoadLeague("NOS");
    EXPECT_EQ(league::Current().params.leagueName, "NOS League");
    // The 2027 seasons must be played before the same request can run again, since it does not set
    // force.
    PlaySeason("NAM");
    PlaySeason("NOS");
    r.upper.name = "Top Flight";
    r.lower->name = "Second Tier";
    newseason::Run(r);
    LoadLeague("NAM");
    EXPECT_EQ(league::Current().params.leagueName, "Top Flight");
    LoadLeague("NOS");
    EXPECT_EQ(league::Current().params.leagueName, "Second Tier");
}

// Killed before any file operation of its reads, archive and save, a new-season rerun ends
// as one that was never killed: the archive a killed run put in place is taken over, the
// hidden folders it was filling are removed, and no rerun is refused.
TEST_F(NewSeason, AKilledRunIsFinishedByTheNextAtEveryStep) {
    std::filesystem::remove("LeagInfo.LWR");  // one division: half the steps, the same kinds
    PlaySeason("UPR");
    const auto before = FilesBelow();
    // Everything in the directory is removed first, hidden folders included, because writing the
    // old files back would not take away what a killed run added.
    const auto restore = [&] {
        for (const auto& entry : std::filesystem::directory_iterator("."))
            std::filesystem::remove_all(entry.path());
        for (const auto& [path, bytes] : before) {
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            WriteBytes(path, bytes);
        }
    };
    const std::vector<std::string> args{"new-season", "-l", "UPR"};
    ASSERT_EQ(RunTool(args).status, 0);
    // The files of a run that was not interrupted are the measure for every rerun below.
    const auto after = FilesBelow();
    long step = 1;
    for (;; ++step) {
        restore();
        // The result is false once the run ends before it reaches this step, so the loop finds the
        // number of operations by itself.
        if (!ToolKilledAt(step, args)) break;
        SCOPED_TRACE("killed before operation " + std::to_string(step));
        // Killed after the new season counted, the rerun finds it begun and says so; the
        // read that follows makes good what the kill broke off.
        const ToolRun rerun = RunTool(args);
        // A kill late in the save can leave the 2027 season in force. The rerun then takes it for
        // the season to close and refuses it as unfinished, and the check command reads the
        // league. Either way the files must end up equal to those of the undisturbed run.
        if (rerun.status != 0) {
            EXPECT_EQ(rerun.status, leaguetool::DataStatus) << rerun.err;
            EXPECT_NE(rerun.err.find("UPR 2027 is not finished"), std::string::npos);
            EXPECT_EQ(RunTool({"check", "-l", "UPR"}).status, 0);
        }
        EXPECT_EQ(FilesBelow(), after);
        // One failure is enough, as the steps after it would probably repeat it.
        if (HasFailure()) break;
    }
    // After the loop step is the first number that was not reached, so more than 60 means at least
    // 60 different kills. A smaller count would mean the test had stopped covering the whole run.
    EXPECT_GT(step, 60);  // the kills reached the archive and the save's renames
}

}  // namespace
