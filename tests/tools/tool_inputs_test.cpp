// pitchkeeper-league and input files made carelessly or with intent: a names file in which one
// name stands for two teams, fixture lists of thousands of teams, names holding escape
// sequences, results files of a hundred thousand faults. Each is refused in a few lines,
// quickly, and nothing from a file reaches the terminal raw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "refusal.h"
#include "support/program.h"
#include "support/temp_dir.h"
#include "tools/tool_run.h"

using namespace testsupport;

namespace {

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// No byte of the terminal's control range but the line ends.
bool Clean(const std::string& text) {
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && b != '\n') || b == 0x7F) return false;
    }
    return true;
}

class ToolInputs : public ::testing::Test {
  protected:
    void SetUp() override {
        FreshProcess();
        const ToolRun made =
            RunTool({"new", "-l", "TST", "-n", "Test", "--first-day", "2026-08-08", "-"},
                    "Ashbury Town\nBrackenford\nCoxley\nDunmore\n");
        ASSERT_EQ(made.status, 0) << made.err;
    }
    TempDir dir;
};

// One other name for two teams: every command that matches a file's names to teams refuses
// the names file, naming both lines, rather than pick one of the two.
TEST_F(ToolInputs, ANameThatStandsForTwoTeamsIsRefusedWhereverNamesAreMatched) {
    WriteText("Names.TST",
              "Ashbury Town,Ashbury Town\nBrackenford,Brackenford FC,Harrowby\nCoxley,Coxley,"
              "harrowby\n");
    const auto scores = ReadBytes("Scores.TST");
    const auto fixtures = ReadBytes("Fixtures.TST");
    WriteText("result.csv", "2026-08-08,Ashbury Town,Harrowby,1,0\n");
    WriteText("dates.csv", "2026-09-01,Ashbury Town,Harrowby\n");
    WriteText("fixtures.csv", "2027-08-07,Ashbury Town,Harrowby\n");
    const std::string said =
        "pitchkeeper-league: Names.TST: line 3: \"harrowby\" names the team of line 2 too\n";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"import", "--any-date", "result.csv"},
          {"import", "--dates", "dates.csv"},
          {"reschedule", "Ashbury Town", "Harrowby", "2026-09-01"},
          {"new-season", "--force", "--fixtures", "fixtures.csv"}}) {
        SCOPED_TRACE(args.front() + " " + args[1]);
        const ToolRun run = RunTool(args);
        EXPECT_EQ(run.status, leaguetool::DataStatus);
        EXPECT_EQ(run.err.rfind(said, 0), 0u) << run.err;
        EXPECT_EQ(ReadBytes("Scores.TST"), scores);
        EXPECT_EQ(ReadBytes("Fixtures.TST"), fixtures);
    }
    // Where names are only shown, the file is used as it is.
    EXPECT_EQ(RunTool({"export", "table", "--full-names"}).status, 0);

    // A team list's "Full Name=Table Name" and a names file together may not clash either.
    WriteText("names.csv", "Brackenford,Brackenford FC,Harrowby\n");
    const ToolRun made = RunTool(
        {"new", "-l", "NEW", "-n", "New", "--first-day", "2026-08-08", "--names", "names.csv", "-"},
        "Harrowby=Ashbury Town\nBrackenford\n");
    EXPECT_EQ(made.status, leaguetool::DataStatus);
    EXPECT_TRUE(Has(made.err, "\"Harrowby\" names both")) << made.err;
    EXPECT_FALSE(Exists("LeagInfo.NEW"));
}

// A fixture list of more teams than a league holds is refused at once, saying how many; a
// file of many faults shows the first 50 and counts the rest; a long name is cut.
TEST_F(ToolInputs, AnOversizedFixtureListIsRefusedAtOnceInAFewLines) {
    std::string list = "Date,Home,Away\n";
    for (int t = 1; t <= 2001; ++t)
        list += "2026-08-08,Team " + std::to_string(t) + ",Team " + std::to_string(t + 1) + "\n";
    WriteText("huge.csv", list);
    const std::vector<std::string> args{"new", "-l", "BIG", "-n", "Big", "--fixtures", "huge.csv"};
    const ToolRun huge = RunTool(args);
    EXPECT_EQ(huge.status, leaguetool::DataStatus);
    EXPECT_EQ(huge.err,
              "pitchkeeper-league: huge.csv: the list names 2002 teams; a league has 2 to 24\n"
              "pitchkeeper-league: Nothing made: 1 fault to mend first.\n");

    std::string faults = "Date,Home,Away\n";
    const std::string longName(200, 'X');
    for (int k = 0; k < 120; ++k) faults += "2026-08-08," + longName + ",B\n";
    WriteText("faults.csv", faults);
    const ToolRun many = RunTool({"new", "-l", "BIG", "-n", "Big", "--fixtures", "faults.csv"});
    EXPECT_EQ(many.status, leaguetool::DataStatus);
    std::size_t lines = 0;
    for (const char c : many.err) lines += c == '\n';
    EXPECT_EQ(lines, 52u) << many.err;
    EXPECT_TRUE(Has(many.err, "pitchkeeper-league: faults.csv: and 71 faults more\n")) << many.err;
    EXPECT_FALSE(Has(many.err, std::string(61, 'X')));
    EXPECT_FALSE(Exists("LeagInfo.BIG"));
}

// Escape sequences in a fixture list, a file of new dates and a names file are shown as
// \x1b in every message, the "did you mean" hint included; a UTF-16 fixture list is named
// as one.
TEST_F(ToolInputs, ControlBytesOfAnInputFileNeverReachTheTerminal) {
    const std::string title = "\x1b]0;owned\x07";
    WriteText("Names.TST", "Ashbury Town,Ashbury" + title + " Town\n");
    WriteText("fixtures.csv", "Date,Home,Away\n2026-08-08,Ash" + title + ",Brent\n2026-08-15," +
                                  "Brent,Ash" + title + "\n");
    WriteText("dates.csv", "2026-09-01,Ashbury Tow" + title + ",Coxley\n");
    WriteText("results.csv", "2026-08-08,Ashbury Tow,Coxley,1,0\n");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"new", "-l", "NEW", "-n", "New", "--fixtures", "fixtures.csv"},
          {"import", "--dates", "dates.csv"},
          {"import", "results.csv"},
          {"reschedule", "Ashbury Tow" + title, "Coxley", "2026-09-01"}}) {
        SCOPED_TRACE(args.front() + " " + args[1]);
        const ToolRun run = RunTool(args);
        EXPECT_EQ(run.status, leaguetool::DataStatus);
        EXPECT_TRUE(Clean(run.err)) << run.err;
        EXPECT_TRUE(Has(run.err, "\\x1b]0;owned\\x07")) << run.err;
    }

    std::string utf16 = "\xFF\xFE";
    for (const char c : std::string("Date,Home,Away\n2026-08-08,A,B\n2026-08-15,B,A\n")) {
        utf16 += c;
        utf16 += '\0';
    }
    WriteText("utf16.csv", utf16);
    const ToolRun wide = RunTool({"new", "-l", "NEW", "-n", "New", "--fixtures", "utf16.csv"});
    EXPECT_EQ(wide.status, leaguetool::DataStatus);
    EXPECT_EQ(wide.err, "pitchkeeper-league: utf16.csv is UTF-16: save it as UTF-8\n");
}

// Names far longer than any team's are compared with no other name (no "did you mean" for
// them, as a letter-by-letter comparison of two would take 10^10 steps), and a hundred
// thousand lines that repeat one result are each reported once; the hint for a short name
// stays.
TEST_F(ToolInputs, HugeNamesGetNoSuggestionAndRepeatedLinesAreCountedOnce) {
    const std::string huge(100'000, 'q');
    WriteText("Names.TST", "Ashbury Town,Ashbury Town," + huge + "," + huge + "\n");
    std::string results = "Date,Home,Away,HG,AG\n";
    results += "2026-08-08,z" + huge + ",Coxley,1,0\n";
    results += "2026-08-08,Ashbury Twn,Coxley,1,0\n";
    for (int k = 0; k < 100000; ++k) results += "2026-08-08,Ashbury Town,Brackenford,1,0\n";
    WriteText("results.csv", results);
    const ToolRun run = RunTool({"import", "--any-date", "results.csv"});
    EXPECT_EQ(run.status, leaguetool::DataStatus);
    EXPECT_TRUE(Has(run.err, "results.csv: line 2: no team \"zqqq")) << run.err.substr(0, 300);
    EXPECT_TRUE(Has(run.err, "qqq...\" in the league\n"));  // cut, and no hint
    EXPECT_TRUE(Has(run.err,
                    "line 3: no team \"Ashbury Twn\" in the league (did you mean "
                    "Ashbury Town?)\n"));
    EXPECT_TRUE(Has(run.err, "line 5: Ashbury Town v Brackenford has a result on line 4 already"));
    EXPECT_TRUE(Has(run.err, "Nothing imported: 100001 lines to mend first.")) << run.err;
}

}  // namespace

// Empty, very long and odd paths for every option and file of the command line end with a
// message and a status of the tool's table, never with an uncaught exception (134).
TEST_F(ToolInputs, OddPathsOnTheCommandLineAreRefusedInWords) {
    const std::string longPath(5000, 'p');
    const std::string deepPath = std::string(300, 'd') + "/" + std::string(300, 'e');
    WriteText("results.csv", "2026-08-08,Ashbury Town,Brackenford,1,0\n");
    const std::vector<std::string> odd{
        "",   longPath,         deepPath,         "/",      "//", ".",
        "..", "LeagInfo.TST/x", "/proc/self/mem", "\x1b[2J"};
    for (const std::string& path : odd) {
        SCOPED_TRACE("path of " + std::to_string(path.size()) + " bytes: " + path.substr(0, 20));
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"export", "site", "-o", path},
              {"export", "table", "-o", path},
              {"export", "fixtures", "--output=" + path},
              {"-d", path, "check"},
              {"--dir=" + path, "export", "table"},
              {"new", "-l", "NEW", "-n", "New", "--fixtures", path},
              {"new", "-l", "NEW", "-n", "New", "--first-day", "2026-08-08", path},
              {"new", "-l", "NEW", "-n", "New", "--first-day", "2026-08-08", "--names", path,
               "results.csv"},
              {"import", path},
              {"import", "--dates", path},
              {"new-season", "--force", "--fixtures", path}}) {
            SCOPED_TRACE(args.front() + " " + args[1]);
            const ToolRun run = RunTool(args);
            EXPECT_TRUE(
                run.status == leaguetool::UsageStatus || run.status == leaguetool::DataStatus ||
                run.status == leaguetool::NoInputStatus || run.status == leaguetool::CannotCreate ||
                run.status == leaguetool::IoStatus)
                << run.status << " " << run.err;
            EXPECT_TRUE(Clean(run.err)) << run.err;
            EXPECT_EQ(run.err.rfind("pitchkeeper-league: ", 0), 0u) << run.err;
        }
    }
    if (HasFailure()) return;
    // An empty name is a usage error, wherever it is given.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"export", "site", "-o", ""},
          {"-d", "", "check"},
          {"import", ""},
          {"new", "-l", "NEW", "-n", "New", "--fixtures", ""}}) {
        SCOPED_TRACE(args.front() + " " + args[1]);
        EXPECT_EQ(RunTool(args).status, leaguetool::UsageStatus);
    }
}

// Every usage error ends with the hint to the help of its command, its quotes closed.
TEST_F(ToolInputs, EveryUsageErrorEndsWithAClosedHint) {
    for (const std::string command :
         {"", "new", "import", "export", "check", "reschedule", "new-season"}) {
        SCOPED_TRACE(command);
        std::vector<std::string> args{"--no-such-option"};
        if (!command.empty()) args.insert(args.begin(), command);
        const ToolRun run = RunTool(args);
        EXPECT_EQ(run.status, leaguetool::UsageStatus);
        const std::string hint = "pitchkeeper-league" + (command.empty() ? "" : " " + command);
        const std::string last = "Try \"" + hint + " --help\" for more.\n";
        ASSERT_GE(run.err.size(), last.size());
        EXPECT_EQ(run.err.substr(run.err.size() - last.size()), last) << run.err;
    }
}
