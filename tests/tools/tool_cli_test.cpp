// pitchkeeper-league's command line: help, bad lines, the league directory and the lock.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/option_values.h"
#include "league/league_data.h"
#include "platform/dos_file.h"
#include "refusal.h"
#include "support/program.h"
#include "support/temp_dir.h"
#include "tools/tool_run.h"

using namespace testsupport;

namespace {

// These tests give RunTool whole argument lists and check the status, the output and the error
// text, from help and malformed lines to the choice of league directory and the directory lock.
// The fixture gives each test a temporary directory of its own, and tests that need a league make
// it there first. The tie-break names are the exception: they are checked by direct calls to the
// cli functions, with no fixture. Many messages are compared by fragment, some in full, so a
// change of wording in the tool has to be made here as well.
class ToolCommandLine : public ::testing::Test {
  protected:
    void SetUp() override { FreshProcess(); }
    TempDir dir;
};

TEST_F(ToolCommandLine, EveryCommandHasItsHelp) {
    for (const char* command :
         {"new", "import", "export", "check", "reschedule", "new-season", "set", "deduct"}) {
        SCOPED_TRACE(command);
        const ToolRun run = RunTool({command, "--help"});
        EXPECT_EQ(run.status, 0);
        // rfind with position 0 can match only at the very start, so this demands that the help
        // begins with the usage line; find would accept it anywhere.
        EXPECT_EQ(run.out.rfind(std::string("Usage: pitchkeeper-league [--dir DIR] ") + command, 0),
                  0u)
            << run.out;
        EXPECT_NE(run.out.find("--dir DIR"), std::string::npos);
    }
    // new's usage shows each of its forms.
    const std::string newHelp = RunTool({"new", "--help"}).out;
    // The line breaks and the indent are part of the fragments, so they fix where the usage wraps
    // as well as what it says.
    for (const char* form : {"--first-day DATE [OPTIONS] TEAM-LIST\n",
                             "--fixtures FILE\n       [OPTIONS] [TEAM-LIST]\n",
                             "new --suggest-names (--fixtures FILE | TEAM-LIST)\n"})
        EXPECT_NE(newHelp.find(form), std::string::npos) << form << "\n" << newHelp;
    const ToolRun general = RunTool({"-h"});
    EXPECT_EQ(general.status, 0);
    EXPECT_NE(general.out.find("Commands:"), std::string::npos);
    // PK_VERSION has to be a string literal, as it is joined to its neighbours when compiled. The
    // whole output is compared, so nothing else may be printed.
    EXPECT_EQ(RunTool({"--version"}).out, "pitchkeeper-league (Pitchkeeper " PK_VERSION ")\n");
}

// The calendar, the JSON document and the watched site in the help and the man page.
TEST_F(ToolCommandLine, TheHelpAndTheManPageNameTheFeeds) {
    const std::string general = RunTool({"--help"}).out;
    for (const char* word : {"iCalendar", "JSON", "--watch"})
        EXPECT_NE(general.find(word), std::string::npos) << word;
    const std::string help = RunTool({"export", "--help"}).out;
    for (const char* word : {"|ics|json", "--team TEAM", "--all", "--watch", "--with-unsaved",
                             "schema/pitchkeeper-league.schema.json"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
    // Read from the source tree, so an installed man page plays no part. The page writes a hyphen
    // as a backslash and a hyphen, and the C++ literal doubles the backslash: the first option
    // sought is \-\-watch in the file.
    const std::string man = ReadText(PK_SOURCE_DIR "/man/pitchkeeper-league.1");
    for (const char* word :
         {".SS export ics", ".SS export json", "\\-\\-watch", "\\-\\-with\\-unsaved",
          "schema/pitchkeeper\\-league.schema.json", ".B version"})
        EXPECT_NE(man.find(word), std::string::npos) << word;
}

TEST_F(ToolCommandLine, BadLinesEndWithTheUsageStatusAndSayWhy) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // Each text is a fragment of the error output, and the status is the same for all. An empty
    // argument is an unknown command, unlike no argument at all. The check with no league relies
    // on the temporary directory being empty, with no Settings.REC. The --promotion value is the
    // largest 32-bit signed integer, so adding the extra 1 to it would overflow; the range check
    // has to come first. The -1 after --win-points must be taken as its value and refused by
    // range, not read as another option.
    const Case cases[] = {
        {{}, "pitchkeeper-league: no command given\nUsage: pitchkeeper-league [--dir DIR] COMMAND"},
        {{"play"}, "pitchkeeper-league: unknown command \"play\""},
        {{""}, "pitchkeeper-league: unknown command \"\""},
        {{"check", "--fix"},
         "pitchkeeper-league: unknown option \"--fix\" for check\n"
         "Usage: pitchkeeper-league [--dir DIR] check [--league CODE] "
         "[--repair]\nTry \"pitchkeeper-league check --help\" for more.\n"},
        {{"import", "--layout"}, "the option --layout needs a value"},
        {{"check", "--repair=yes"}, "the option --repair takes no value"},
        {{"export", "table", "--format", "pdf"}, "exported as csv, text or html, not \"pdf\""},
        {{"export", "fixtures", "--format", "html"}, "exported as csv, not \"html\""},
        {{"new", "--name", "X", "--first-day", "2026-08-08", "-"},
         "the option --league is required"},
        {{"check"}, "no league given, and no Settings.REC here to name one"},
        {{"check", "extra"}, "check takes no file, not \"extra\""},
        // A number is read into its range before anything is computed from it.
        {{"new", "-l", "X", "-n", "X", "--first-day", "2026-08-08", "--promotion", "2147483647",
          "--promotion-extra", "1", "-"},
         "--promotion needs a whole number from 0 to 24, not \"2147483647\""},
        {{"new", "-l", "X", "-n", "X", "--first-day", "2026-08-08", "--days-between=0", "-"},
         "--days-between needs a whole number from 1 to 28"},
        {{"new", "-l", "X", "-n", "X", "--first-day", "2026-08-08", "--win-points", "-1", "-"},
         "--win-points needs a whole number from 1 to 9"},
        {{"new", "-l", "X", "-n", "X", "--first-day", "2026-08-08", "--season", "99999999999", "-"},
         "--season needs a whole number from 1900 to 2999"},
        {{"new", "-l", "X", "-n", "X", "--first-day", "2026-08-08", "--relegation-extra", "x", "-"},
         "--relegation-extra needs a whole number from 0"},
        {{"new", "-l", "X", "-n", "X", "--first-day", "2026-08-08", "--tie-break", "Head-to-head",
          "-"},
         "--tie-break is goal-difference, goals-scored or head-to-head, not \"Head-to-head\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const ToolRun run = RunTool(c.args);
        EXPECT_EQ(run.status, leaguetool::UsageStatus);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

// The rules' names, shared by the commands that take --tie-break: one for each number of
// the league information file, in exact letters.
TEST(TieBreakNames, NameEachRuleOnceAndNothingElse) {
    const std::pair<league::TieBreak, const char*> rules[] = {
        {league::TieBreak::GoalsScored, "goals-scored"},
        {league::TieBreak::GoalDifference, "goal-difference"},
        {league::TieBreak::HeadToHead, "head-to-head"},
    };
    // Checked both ways, so a rule whose name is written but not read back, or read as another
    // rule, fails.
    for (const auto& [rule, name] : rules) {
        EXPECT_EQ(cli::TieBreakName(rule), name);
        EXPECT_EQ(cli::TieBreakFromName(name), rule);
    }
    // Near misses: no text, spaces for hyphens, capitals, a number and a trailing space. None is
    // trimmed or folded into a rule; each gives an empty optional.
    for (const char* other : {"", "head to head", "Goal-Difference", "1", "head-to-head "})
        EXPECT_EQ(cli::TieBreakFromName(other), std::nullopt) << other;
}

// Long options with "=" or a separate value, short ones with the value attached or apart,
// options before and after the command, a repeated --skip, "--" before a file named "-x".
TEST_F(ToolCommandLine, TakesEveryFormOfAnOption) {
    // The team list is deliberately named like an option; without the "--" before it, "-x" would
    // be read as one.
    WriteText("-x", "One\nTwo\nThree\nFour\n");
    // The first round is on Saturday 8 August. The single --skip takes out the 15th and the range
    // the 22nd and 29th, which leaves 5 September as the next Saturday. This needs the second
    // --skip to add to the first, not replace it.
    const ToolRun made =
        RunTool({"new", "--league=TST", "-nName", "--first-day=2026-08-08", "--skip", "2026-08-15",
                 "--skip=2026-08-22..2026-08-29", "-d", ".", "--", "-x"});
    ASSERT_EQ(made.status, 0) << made.err;
    // Here -d stands before the command and -l between the command and what it exports. The value
    // of -o is "-", standard output, which is why the fixtures can be read from fixtures.out.
    const ToolRun fixtures = RunTool({"-d", ".", "export", "-lTST", "fixtures", "-o-"});
    ASSERT_EQ(fixtures.status, 0) << fixtures.err;
    // The second round passes over the three skipped Saturdays.
    EXPECT_NE(fixtures.out.find("\n2026-09-05,"), std::string::npos) << fixtures.out;
    // The newline before and the comma after tie the date to the first field of a row.
    EXPECT_EQ(fixtures.out.find("\n2026-08-15,"), std::string::npos) << fixtures.out;
}

TEST_F(ToolCommandLine, TakesTheLeagueDirectoryAsTheProgramDoes) {
    std::filesystem::create_directory("leagues");
    WriteText("teams.txt", "North\nSouth\n");
    // teams.txt lies in the caller's directory, not in leagues, so the path must be resolved from
    // where the tool was started, while the league's files go to leagues.
    const ToolRun made = RunTool({"--dir", "leagues", "new", "--league", "NS", "--name", "Two",
                                  "--first-day", "2026-08-08", "teams.txt"});
    ASSERT_EQ(made.status, 0) << made.err;
    // Set back by hand, so that the relative paths below are looked up from the temporary
    // directory wherever the run left the working directory.
    std::filesystem::current_path(dir.path());
    EXPECT_TRUE(Exists("leagues/LeagInfo.NS"));
    EXPECT_TRUE(Exists("leagues/Settings.REC"));
    EXPECT_FALSE(Exists("LeagInfo.NS"));

    // The output file is the caller's path, too.
    ASSERT_EQ(RunTool({"export", "-d", "leagues", "table", "-o", "table.csv"}).status, 0);
    std::filesystem::current_path(dir.path());
    EXPECT_NE(ReadText("table.csv").find(",North,"), std::string::npos);

    const ToolRun missing = RunTool({"--dir", "nowhere", "check"});
    EXPECT_EQ(missing.status, 66);
    EXPECT_EQ(missing.err, "pitchkeeper-league: \"nowhere\" is not a directory\n");
    // The directory is there but the league is not, and this ends with the no-input status too.
    EXPECT_EQ(RunTool({"check", "--league", "XYZ", "--dir", "leagues"}).status,
              leaguetool::NoInputStatus);
}

// Every command that changes a league refuses while the program holds the directory; the
// ones that only read still work.
TEST_F(ToolCommandLine, CommandsThatChangeALeagueWaitForPitchkeeperToEnd) {
    ASSERT_EQ(MakeTestLeague(4).status, 0);
    // The file must exist, so that the import is refused for the lock and not for a missing file.
    WriteText("r.csv", "Date,Home,Away,HG,AG\n");
    // Each line is well formed and fits the league made above, Team 1 included, so the lock is the
    // only reason left to refuse.
    const std::vector<std::vector<std::string>> changing = {
        {"new", "--league", "TWO", "--name", "Two", "--first-day", "2026-08-08", "-"},
        {"import", "r.csv"},
        {"check", "--repair"},
        {"set", "--win-points", "2"},
        {"deduct", "Team 1", "3"}};
    const auto before = DirectoryNames();
    // Holds the directory as a running Pitchkeeper would, until the end of the test. It has to
    // come after the league is made, which would itself be refused under the lock.
    const dosfile::DirectoryLock running;
    for (const auto& args : changing) {
        SCOPED_TRACE(args.front());
        // The same input goes to every command, but only new, with its "-", asks for a team list
        // from it.
        const ToolRun run = RunTool(args, "A\nB\n");
        EXPECT_EQ(run.status, leaguetool::InUseStatus);
        EXPECT_EQ(run.err,
                  "pitchkeeper-league: Pitchkeeper is running on the leagues in this directory; "
                  "end it and try again.\n");
    }
    EXPECT_EQ(DirectoryNames(), before);
    // Still under the lock: check without --repair only reads, while the same command with
    // --repair was refused above.
    EXPECT_EQ(RunTool({"check"}).status, 0);
    EXPECT_EQ(RunTool({"export", "table"}).status, 0);
}

}  // namespace
