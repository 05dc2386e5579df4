// Golden screens: the whole program, headless, driven into every screen state from one table
// (the league, the clicks and keys, the clock), each state's whole video memory compared with
// its file under tests/golden/. PK_UPDATE_GOLDENS=1 rewrites the files instead.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/dos_file.h"
#include "platform/headless.h"
#include "platform/key_codes.h"
#include "platform/video.h"
#include "shell/startup.h"
#include "support/golden_screen.h"
#include "support/journal_records.h"
#include "support/program.h"
#include "support/temp_dir.h"
#include "tools/tool_run.h"

using namespace testsupport;

namespace {

// The leagues the states run on, each made afresh in an empty directory.
enum class League {
    Sample,      // the bundled sample: its 20-team league in mid-season
    SampleNcl,   // the sample's 12-team league
    Dates,       // 4 teams, crafted dates: three matches on 1 November, none postponed
    Marks,       // 4 teams, every match played: champions, promoted and relegated certain
    Three,       // 3 teams, a few results
    TwentyFour,  // 24 teams with a further zone under promotion and over relegation
};

// When the screen is taken: when the script has run out and the program waits for more
// input, during the program's last pause (a typed score stays shown for 200 ms), or after the
// program has ended.
enum class Capture { Waiting, AtPause, AtEnd };

// A fault the state meets: every report of the printer (LPT1 is a directory); the first
// write of the save at Exit (a full disk); every append of the change journal (a full disk).
// Or, for the box at start-up, a change journal of two results left by a session that ended
// without saving.
enum class Fault { None, Printer, Save, Append, Journal };

struct ScreenState {
    const char* name;  // the golden's file name, tests/golden/NAME.txt
    const char* what;
    League league;
    // Space-separated steps: "cC,R" a click at column C, row R; "mC,R" the pointer moved
    // there; "kKEYS" the keys typed one by one, "<CR>" among them for Enter; "bKEYS" keys
    // that arrive together, as a paste; "KNAME" a function, cursor or Alt key (F1, F10, Up,
    // Down, Home, End, Tab, Esc, AltF, AltL, AltH).
    std::string script;
    Capture capture = Capture::Waiting;
    Fault fault = Fault::None;
    sysclock::Today today{2026, 12, 19, 6};  // Saturday 19 December 2026
    bool colourless = false;                 // a terminal without colours
};

void PrintTo(const ScreenState& s, std::ostream* os) {
    *os << s.name;
}

// Scripts, built up screen by screen.
const std::string Main = "c40,33";  // Continue in the About box
const std::string FixturesMenu = Main + " c5,1";
const std::string LeagueMenu = Main + " c15,1";
const std::string TeamScreen = FixturesMenu + " c10,4";
const std::string DateScreen = FixturesMenu + " c10,5";
const std::string Postponed = FixturesMenu + " c10,6";
const std::string Unplayed = FixturesMenu + " c10,7";
const std::string Correction = FixturesMenu + " c10,9";
const std::string Table = LeagueMenu + " c10,4";
const std::string Deductions = LeagueMenu + " c10,6";
const std::string Help = Main + " c75,4";  // the main screen's HELP button
// The same screens reached by the keys alone: the About box's Enter already counts as a key.
const std::string KeyMain = "k<CR>";
const std::string KeyDateScreen = KeyMain + " KF10 KDown k<CR>";
const std::string KeyTable = KeyMain + " KAltL k<CR>";
const std::string KeyDeductions = KeyMain + " KAltL kd";

// Team 3 of the Marks league gets a deduction of 1, then the table opens.
const std::string DeductThenTable = Deductions + " c45,12 c30,15 k1<CR> c45,30" + " c15,1 c10,4";

std::vector<ScreenState> States() {
    using L = League;
    using C = Capture;
    using F = Fault;
    return {
        {"about_box", "The About box at start-up.", L::Sample, ""},
        {"main_screen", "The main screen after the About box.", L::Sample, Main},
        {"menu_fixtures", "The Fixtures menu, its first item under the pointer.", L::Sample,
         FixturesMenu + " m10,4"},
        {"menu_league", "The League menu, its first item under the pointer.", L::Sample,
         LeagueMenu + " m10,4"},
        {"menu_help", "The Help menu, its first item under the pointer.", L::Sample,
         Main + " c24,1 m20,4"},
        {"table", "The league table as the sample's settings keep it: magenta stripes, lines.",
         L::Sample, Table},
        {"table_stripes_brown", "The table after one click on the next-colour button.", L::Sample,
         Table + " c19,47"},
        {"table_stripes_blue", "The table after two clicks on the next-colour button.", L::Sample,
         Table + " c19,47 c19,47"},
        {"table_stripes_red", "The table after three clicks on the next-colour button.", L::Sample,
         Table + " c19,47 c19,47 c19,47"},
        {"table_stripes_off", "The table with its stripes turned off.", L::Sample,
         Table + " c12,41"},
        {"table_lines_off", "The table with its boundary lines turned off after being shown.",
         L::Sample, Table + " c35,41"},
        {"table_key", "The key to symbols over the table.", L::Sample, Table + " c57,43"},
        {"table_marks", "A finished league: Ch, P, R, and a deduction's * at position 3.", L::Marks,
         DeductThenTable},
        {"table24_lines", "24 teams, two zones each end: four boundary lines.", L::TwentyFour,
         Table},
        {"table24_lines_off", "24 teams, the lines turned off: the bottom lines wiped.",
         L::TwentyFour, Table + " c35,41"},
        {"deductions", "The points deductions screen.", L::Sample, Deductions},
        {"deductions_chooser", "Its team chooser.", L::Sample, Deductions + " c45,12"},
        {"deductions_box", "Its box for team 1, waiting for the first digit.", L::Sample,
         Deductions + " c45,12 c30,13"},
        {"reset_dialog", "The season reset's question.", L::Sample, LeagueMenu + " c10,7"},
        {"date_screen", "The fixtures for the date in view.", L::Sample, DateScreen},
        {"score_box_date", "The score box from Enter Results on the date screen.", L::Sample,
         DateScreen + " c63,26"},
        {"score_box_shifted", "The score box after a shifted first digit (\"!\").", L::Sample,
         DateScreen + " c63,26 k!"},
        {"score_box_postponed", "The score box during its pause after \"P\".", L::Sample,
         DateScreen + " c63,26 kP", C::AtPause},
        {"score_box_pages", "The score box from Enter Results on the unplayed pages.", L::Sample,
         Unplayed + " c63,26"},
        {"score_box_team", "The score box from Change Result on a team's fixtures (Home).",
         L::Sample, TeamScreen + " c64,28 c25,11 c23,18"},
        {"score_box_correction", "The score box from the correction screen.", L::Sample,
         Correction + " c56,13 c63,19"},
        {"date_month_menu", "The date chooser's month menu.", L::Dates, DateScreen + " c64,14"},
        {"date_day_menu", "November's day menu, with a match on the 1st.", L::Dates,
         DateScreen + " c64,14 c61,16"},
        {"date_grown_box", "1 November: three matches grow the two-row box.", L::Dates,
         DateScreen + " c64,14 c61,16 c61,13"},
        {"date_after_grown_box", "The next date after the grown box.", L::Dates,
         DateScreen + " c64,14 c61,16 c61,13 c65,18"},
        {"pages_unplayed", "The unplayed matches, page 1.", L::Sample, Unplayed},
        {"pages_unplayed_2", "The unplayed matches, page 2.", L::Sample, Unplayed + " c65,18"},
        {"pages_postponed", "The postponed matches.", L::Sample, Postponed},
        {"pages_empty", "A postponed list with nothing on it.", L::Dates, Postponed},
        {"team_order_3", "A team's fixtures in team order, 3 teams.", L::Three, TeamScreen},
        {"team_order_12", "A team's fixtures in team order, 12 teams.", L::SampleNcl, TeamScreen},
        {"team_order_24", "A team's fixtures in team order, 24 teams.", L::TwentyFour, TeamScreen},
        {"date_order_3", "A team's fixtures in date order, 3 teams.", L::Three,
         TeamScreen + " c66,24"},
        {"date_order_12", "A team's fixtures in date order, 12 teams.", L::SampleNcl,
         TeamScreen + " c66,24"},
        {"date_order_24", "A team's fixtures in date order, 24 teams: rows 1 to 50.", L::TwentyFour,
         TeamScreen + " c66,24"},
        {"team_chooser", "The team chooser of a team's fixtures.", L::Sample,
         TeamScreen + " c64,9"},
        {"team_home_or_away", "Change Result: Home or Away?", L::Sample,
         TeamScreen + " c64,28 c25,11"},
        {"correction_na", "The correction screen as it opens: team 1 against itself.", L::Sample,
         Correction},
        {"correction_match", "The correction screen on a match.", L::Sample,
         Correction + " c56,13"},
        {"help_page_1", "The help viewer, page 1 of a long section.", L::Sample, Help},
        {"help_page_2", "The next page: a highlight carried over from the page before.", L::Sample,
         Help + " c22,37"},
        {"help_missing", "A help section missing from the file: the message in the window.",
         L::Sample, Table + " c75,4"},
        {"print_fault_table", "The printer's Information box from the league table.", L::Sample,
         Table + " c35,46", C::Waiting, F::Printer},
        {"print_fault_date", "The printer's Information box from the date screen.", L::Sample,
         DateScreen + " c60,33", C::Waiting, F::Printer},
        {"print_fault_pages", "The printer's Information box from the unplayed pages.", L::Sample,
         Unplayed + " c60,33", C::Waiting, F::Printer},
        {"print_fault_team", "The printer's Information box from a team's fixtures.", L::Sample,
         TeamScreen + " c60,34", C::Waiting, F::Printer},
        {"print_fault_team_dates", "The same in date order.", L::Sample,
         TeamScreen + " c66,24 c60,34", C::Waiting, F::Printer},
        {"print_fault_help", "The printer's Information box from the help viewer.", L::Sample,
         Help + " c41,38", C::Waiting, F::Printer},
        {"save_failure", "The box of a save at Exit that met a full disk.", L::Sample,
         Main + " c70,12", C::Waiting, F::Save},
        {"journal_put_back", "At start-up: the changes of a session that ended unsaved put back.",
         L::Sample, "", C::Waiting, F::Journal},
        {"journal_append_failed", "A result whose journal record met a full disk: the warning.",
         L::Sample, DateScreen + " c63,26 k21", C::Waiting, F::Append},
        // The keyboard in use: letters marked, the key bar on the status line, the focus.
        {"keys_main_screen", "The main screen once a key is used: F, L, H marked, the key bar.",
         L::Sample, KeyMain},
        {"keys_main_focus", "Tab: the focus on Fixtures, yellow on black in brackets.", L::Sample,
         KeyMain + " KTab"},
        {"keys_menu_fixtures", "F10: the Fixtures menu on its first item, the menus' key bar.",
         L::Sample, KeyMain + " KF10"},
        {"keys_date_screen", "The date screen by keys: C, E, P, V, N marked.", L::Sample,
         KeyDateScreen},
        {"keys_date_printed", "P on the date screen: \"Printed to LPT1.\" on the key bar.",
         L::Sample, KeyDateScreen + " kp"},
        {"keys_score_box_date", "E on the date screen: the box says Ctrl-X ends the run.",
         L::Sample, KeyDateScreen + " ke"},
        {"keys_date_month_menu", "C on the date screen: the month menu on August.", L::Dates,
         KeyDateScreen + " kc"},
        {"keys_pages_unplayed", "The unplayed matches by keys.", L::Sample,
         KeyMain + " KF10 KDown KDown KDown k<CR>"},
        {"keys_team_order", "A team's fixtures by keys.", L::Sample, KeyMain + " KF10 k<CR>"},
        {"keys_date_order_24", "D on a 24-team season: its rows reach row 50, no key bar there.",
         L::TwentyFour, KeyMain + " KF10 k<CR> kd"},
        {"keys_correction", "The correction screen by keys: H, A, R marked.", L::Sample,
         KeyMain + " KF10 KEnd k<CR>"},
        {"keys_score_box_dropped", "Keys pasted with R reach a box that discards them: it says so.",
         L::Sample, Correction + " c56,13 br30"},
        {"keys_table", "The league table by keys: A, R, K, P marked.", L::Sample, KeyTable},
        {"keys_table_colourless",
         "Without colours: the stripe sample's colour named under it.",
         L::Sample,
         KeyTable,
         C::Waiting,
         F::None,
         {2026, 12, 19, 6},
         true},
        {"keys_deductions", "The deductions screen by keys: C marked.", L::Sample, KeyDeductions},
        {"keys_reset_dialog", "The reset's question by keys: the focus starts on No.", L::Sample,
         KeyMain + " KAltL kr k<CR>"},
        {"keys_help", "F1: the help viewer by keys, its key bar.", L::Sample, KeyMain + " KF1"},
        {"keys_help_menu_f1", "F1 in the open Help menu: the main screen's help.", L::Sample,
         KeyMain + " KAltH KF1 KEnd"},
    };
}

// A help file of its own, so the goldens do not follow the wording of the shipped one: a
// main section of 40 lines whose highlight opens on line 20 and closes on line 33, and no
// section for the league table.
std::string HelpFile() {
    std::string text = "..MAINSCREEN\r\n";
    for (int line = 1; line <= 60; ++line) {
        std::string s = "Help line " + std::to_string(line);
        if (line == 1) s += ": a ~bright~ word and a ~~ tilde";
        if (line == 20) s += " opens a ~highlight";
        if (line == 40) s += " closes it~ here";
        text += s + "\r\n";
    }
    for (const char* name : {"WHATSNEW", "POINTDEDUC", "SURERESET", "FIXSFRDATE", "PPNDFIXS",
                             "FIXSFRTEAM", "CHANGEIND"})
        text += std::string("..") + name + "\r\nThe " + name + " section.\r\n";
    return text + "..END\r\n";
}

void Tool(const std::vector<std::string>& arguments, const std::string& input = "") {
    const ToolRun run = RunTool(arguments, input);
    ASSERT_EQ(run.status, 0) << run.err;
}

// The results lines with each match's date as the fixture list has it, so that the import
// leaves every match on its listed date.
std::string OnListedDates(const std::string& csv) {
    std::map<std::string, std::string> dates;  // "Home,Away" -> date
    std::istringstream fixtures(RunTool({"export", "fixtures"}).out);
    for (std::string line; std::getline(fixtures, line);) {
        const std::size_t comma = line.find(',');
        const std::size_t away = line.find(',', line.find(',', comma + 1) + 1);
        dates[line.substr(comma + 1, away - comma - 1)] = line.substr(0, comma);
    }
    std::istringstream in(csv);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        const std::size_t comma = line.find(',');
        const std::size_t goals = line.find(',', line.find(',', comma + 1) + 1);
        out += dates[line.substr(comma + 1, goals - comma - 1)] + line.substr(comma) + "\n";
    }
    return out;
}

void MakeLeague(int teams, const std::vector<std::string>& options, const std::string& csv) {
    const ToolRun made = MakeTestLeague(teams, options);
    ASSERT_EQ(made.status, 0) << made.err;
    if (!csv.empty()) Tool({"import", "-"}, OnListedDates(csv));
}

// "Date,Home,Away,HomeGoals,AwayGoals" lines for matches of "Team N".
std::string Results(const std::vector<std::array<int, 4>>& matches) {
    std::string csv;
    for (const auto& m : matches)
        csv += "2026-08-08,Team " + std::to_string(m[0]) + ",Team " + std::to_string(m[1]) + "," +
               std::to_string(m[2]) + "," + std::to_string(m[3]) + "\n";
    return csv;
}

// Fixture dates for 4 teams, in file order (home team by home team, away teams ascending):
// team 1's three home matches all on 1 November, the rest one a week from 8 November.
constexpr const char* DatesFixtures =
    "1 11 1 11 1 11\r\n8 11 15 11 22 11\r\n29 11 6 12 13 12\r\n20 12 10 1 17 1\r\n";
constexpr const char* DatesInfo = "Test League\r\n2026 4 3 1 0 1 0 1 1\r\n19 12\r\n1 8\r\n31 5\r\n";

void Prepare(League league) {
    switch (league) {
        case League::Sample:
            CopySample();
            break;
        case League::SampleNcl:
            CopySample();
            WriteBytes("Settings.REC", {1, 0, 1, 1, 5, 3, 'N', 'C', 'L'});
            break;
        case League::Dates:
            MakeLeague(4, {}, "");
            WriteText("Fixtures.TST", DatesFixtures);
            WriteText("LeagInfo.TST", DatesInfo);
            break;
        case League::Marks: {
            std::vector<std::array<int, 4>> all;
            for (int home = 1; home <= 4; ++home)
                for (int away = 1; away <= 4; ++away)
                    if (home != away) all.push_back({home, away, home < away ? 2 : 0, 1});
            MakeLeague(4, {"--promotion", "2", "--relegation", "1"}, Results(all));
            break;
        }
        case League::Three:
            MakeLeague(3, {}, Results({{1, 2, 2, 0}, {3, 1, 1, 3}, {2, 3, 1, 1}}));
            break;
        case League::TwentyFour:
            MakeLeague(24,
                       {"--promotion", "2", "--promotion-extra", "2", "--relegation", "3",
                        "--relegation-extra", "2"},
                       Results({{1, 2, 3, 1}, {4, 1, 0, 2}, {5, 6, 1, 1}, {24, 23, 2, 4}}));
            break;
    }
    WriteText("LeagHelp.TXT", HelpFile());
}

// The scan code of a "KNAME" step.
std::uint8_t ScanNamed(const std::string& name) {
    if (name.starts_with("Alt")) return keycode::AltScan(static_cast<std::uint8_t>(name[3]));
    const std::pair<const char*, std::uint8_t> names[] = {
        {"F1", keycode::F1},     {"F10", keycode::F10},   {"Up", keycode::Up},
        {"Down", keycode::Down}, {"Home", keycode::Home}, {"End", keycode::End},
    };
    for (const auto& [n, scan] : names)
        if (name == n) return scan;
    ADD_FAILURE() << "no key named " << name;
    return 0;
}

void QueueScript(const std::string& script) {
    std::istringstream steps(script);
    std::string step;
    while (steps >> step) {
        if (step[0] == 'b') {
            headless::QueueKeysTogether(step.substr(1));
            continue;
        }
        if (step == "KTab" || step == "KEsc") {
            headless::QueueKeys(step == "KTab" ? "\t" : "\x1b");
            continue;
        }
        if (step[0] == 'K') {
            headless::QueueKeysTogether(
                std::string{'\0', static_cast<char>(ScanNamed(step.substr(1)))});
            continue;
        }
        if (step[0] == 'k') {
            std::string keys = step.substr(1);
            for (std::size_t at; (at = keys.find("<CR>")) != std::string::npos;)
                keys.replace(at, 4, "\r");
            headless::QueueKeys(keys);
            continue;
        }
        int column = 0, row = 0;
        ASSERT_EQ(std::sscanf(step.c_str() + 1, "%d,%d", &column, &row), 2) << step;
        if (step[0] == 'c')
            headless::QueueClick(column, row);
        else
            headless::QueueMove(column, row);
    }
}

// The file format itself: every character and every attribute read back as written, and
// a difference named by its row, its columns and both attributes in words.
TEST(GoldenFile, ReadsBackEveryCharacterAndAttributeAndNamesADifference) {
    video::Memory m{};
    for (std::size_t i = 0; i < m.size(); i += 2) {
        m[i] = static_cast<std::uint8_t>((i / 2) % 256);
        m[i + 1] = static_cast<std::uint8_t>((i / 2 + i / 160) % 256);
    }
    const golden::Parsed back = golden::Parse(golden::Render(m, "all", "Every byte."));
    ASSERT_EQ(back.error, "");
    EXPECT_EQ(golden::Differences(m, back.memory), "");

    video::Memory changed = m;
    changed[(11 * 80 + 70) * 2 + 1] = 0x4F;  // row 12, column 71
    const std::string diff = golden::Differences(m, changed);
    EXPECT_NE(diff.find("row 12 differs"), std::string::npos) << diff;
    EXPECT_NE(diff.find("columns 71-71"), std::string::npos) << diff;
    EXPECT_NE(diff.find("actual \""), std::string::npos) << diff;
    EXPECT_NE(diff.find("in white on red"), std::string::npos) << diff;
    EXPECT_EQ(diff.find("row 13"), std::string::npos) << diff;

    EXPECT_NE(golden::Parse("no rows at all").error, "");
    EXPECT_EQ(golden::DescribeAttribute(0x8D), "light magenta on black, blinking");
}

class GoldenScreens : public ::testing::TestWithParam<ScreenState> {
  protected:
    TempDir dir;
};

// The state's league in the current directory, with its fault in place, and the program
// about to start as a new process with the state's script and clock.
void SetUpRun(const ScreenState& s) {
    FreshProcess();
    for (const auto& name : DirectoryNames()) std::filesystem::remove_all(name);
    ASSERT_NO_FATAL_FAILURE(Prepare(s.league));
    if (s.fault == Fault::Printer) {
        ASSERT_EQ(mkdir("LPT1", 0755), 0);
    }
    if (s.fault == Fault::Journal) {
        WriteBytes(".Pitchkeeper.PRM.changes",
                   JournalBytes({ResultRecord(1, 2, 3, 0), ResultRecord(2, 1, -2, -2)}));
    }
    FreshProcess();  // the tool ran in this process: start the program as a new one
    sysclock::SetTodayForTests(s.today);
    headless::SetColourless(s.colourless);
    ASSERT_NO_FATAL_FAILURE(QueueScript(s.script));
}

// The number, counted by the file services' seam, of the first write of the save that the
// state's script ends in.
long FirstSaveWrite(const ScreenState& s) {
    SetUpRun(s);
    dosfile::testseam::seam = {true, 0, 0, 0, 0, {}, 0};
    RunUntilScriptEnds([] { shell::Run(); });
    const auto log = dosfile::testseam::seam.log;
    dosfile::testseam::seam = {};
    for (std::size_t i = 0; i < log.size(); ++i)
        if (log[i].operation == dosfile::testseam::Operation::Write)
            return static_cast<long>(i) + 1;
    return 0;
}

TEST_P(GoldenScreens, MatchTheirGolden) {
    const ScreenState& s = GetParam();
    long failAt = 0;
    if (s.fault == Fault::Save) {
        failAt = FirstSaveWrite(s);
        ASSERT_GT(failAt, 0) << "the script saved nothing";
    }
    ASSERT_NO_FATAL_FAILURE(SetUpRun(s));
    struct SeamOff {
        ~SeamOff() { dosfile::testseam::seam = {}; }
    } seamOff;
    if (failAt > 0) dosfile::testseam::seam = {true, failAt, ENOSPC, 0, 0, {}, 0};
    if (s.fault == Fault::Append) dosfile::testseam::seam.appendErrno = ENOSPC;
    bool waiting = false;
    try {
        shell::Run();
    } catch (const headless::ScriptExhausted&) {
        waiting = true;
    }
    ASSERT_EQ(waiting, s.capture != Capture::AtEnd)
        << (waiting ? "the program still waits for input" : "the program ended early");
    if (s.capture == Capture::AtPause) {
        ASSERT_GT(headless::PausedMilliseconds(), 0);
    }
    const video::Memory& memory =
        s.capture == Capture::AtPause ? headless::ScreenAtLastPause() : video::Screen();
    const std::string problem = golden::Check(memory, s.name, s.what);
    EXPECT_TRUE(problem.empty()) << problem;
}

// A click puts the keys away: the screens reached by keys, then clicked beside every button,
// are their mouse goldens again, cell for cell.
TEST(GoldenScreensAfterKeys, AClickGivesBackTheMouseUsersScreen) {
    TempDir dir;
    const ScreenState states[] = {
        {"date_screen", "", League::Sample, KeyDateScreen + " KTab c30,30"},
        {"table", "", League::Sample, KeyTable + " kk k<CR> c30,38"},
        {"reset_dialog", "", League::Sample, KeyMain + " KAltL kr k<CR> c30,38"},
    };
    for (const ScreenState& s : states) {
        SCOPED_TRACE(s.name);
        ASSERT_NO_FATAL_FAILURE(SetUpRun(s));
        EXPECT_THROW(shell::Run(), headless::ScriptExhausted);
        // Compared, never written: these goldens belong to the mouse's states.
        std::ifstream in(golden::GoldenPath(s.name), std::ios::binary);
        std::stringstream stored;
        stored << in.rdbuf();
        const golden::Parsed expected = golden::Parse(stored.str());
        ASSERT_EQ(expected.error, "");
        EXPECT_EQ(golden::Differences(expected.memory, video::Screen()), "");
    }
}

std::string StateName(const ::testing::TestParamInfo<ScreenState>& state) {
    return state.param.name;
}

INSTANTIATE_TEST_SUITE_P(Every, GoldenScreens, ::testing::ValuesIn(States()), StateName);

}  // namespace
