/*
 * Checks how the program's arguments become a request and what is then done about it before the
 * program proper starts. The parsing test compares whole requests from a table of argument lists.
 * The others pass a request to Settle with string streams in place of the two outputs, and look at
 * the status and at both texts. An empty status means that the program goes on to run; a number is
 * the status to end with.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "support/temp_dir.h"

using cmdline::Action;

namespace {

// Taking a vector lets a test write the arguments as a braced list. The call must stay qualified,
// or this function would call itself.
cmdline::Request Parse(std::vector<std::string_view> arguments) {
    return cmdline::Parse(arguments);
}

TEST(CommandLine, ParsesEachForm) {
    struct Case {
        std::vector<std::string_view> arguments;
        Action action;
        const char* directory;
        const char* problem;
        bool keyboard = false;
    };
    // The rows fix which argument wins. Help beats a version request or a directory in either
    // order, but an unknown option before it still gives the usage. After "--" even "--help" is a
    // directory name, and a lone "-" is one too.
    const Case cases[] = {
        {{}, Action::Run, "", ""},
        {{"leagues"}, Action::Run, "leagues", ""},
        {{"/tmp/a b"}, Action::Run, "/tmp/a b", ""},
        {{"-"}, Action::Run, "-", ""},
        {{"--", "-odd"}, Action::Run, "-odd", ""},
        {{"--help"}, Action::Help, "", ""},
        {{"-h"}, Action::Help, "", ""},
        {{"--version"}, Action::Version, "", ""},
        {{"--version", "--help"}, Action::Help, "", ""},
        {{"leagues", "--version"},
         Action::Usage,
         "",
         "\"--version\" takes no directory (\"leagues\")"},
        {{"--version", "extra"}, Action::Usage, "", "\"--version\" takes no directory (\"extra\")"},
        {{"--version", "--version"}, Action::Version, "", ""},
        {{"leagues", "--help"}, Action::Help, "", ""},
        {{"--", "--help"}, Action::Run, "--help", ""},
        {{"--verbose"}, Action::Usage, "", "unknown option \"--verbose\""},
        {{"-x", "--help"}, Action::Usage, "", "unknown option \"-x\""},
        {{"a", "b"}, Action::Usage, "", "more than one directory given"},
        {{""}, Action::Usage, "", "an empty directory name"},
        {{"--keyboard"}, Action::Run, "", "", true},
        {{"-k", "leagues"}, Action::Run, "leagues", "", true},
        {{"leagues", "--keyboard"}, Action::Run, "leagues", "", true},
        {{"--", "-k"}, Action::Run, "-k", ""},
        {{"-k", "--help"}, Action::Help, "", ""},
        {{"-K"}, Action::Usage, "", "unknown option \"-K\""},
    };
    for (const Case& c : cases) {
        std::string shown;
        // The brackets make an empty argument visible: one empty name shows as "[]", no arguments
        // as nothing.
        for (std::string_view a : c.arguments) shown += "[" + std::string(a) + "]";
        SCOPED_TRACE(shown);
        EXPECT_EQ(Parse(c.arguments),
                  (cmdline::Request{c.action, c.directory, c.problem, c.keyboard}));
    }
}

struct Settled {
    std::optional<int> status;
    std::string out;
    std::string err;
};

// Keeps the two outputs apart, so a test can tell that a message went to the right one and that
// the other stayed empty.
Settled Settle(const cmdline::Request& request) {
    std::ostringstream out, err;
    Settled s;
    s.status = cmdline::Settle(request, out, err);
    s.out = out.str();
    s.err = err.str();
    return s;
}

TEST(CommandLine, HelpAndVersionPrintAndEndWithZero) {
    const Settled help = Settle(Parse({"--help"}));
    EXPECT_EQ(help.status, 0);
    // Only the first line is fixed, together with a mention of "--version" further on; the rest of
    // the help can be reworded freely.
    EXPECT_TRUE(help.out.starts_with(cmdline::UsageLine() + "\n")) << help.out;
    EXPECT_NE(help.out.find("--version"), std::string::npos);
    EXPECT_EQ(help.err, "");

    const Settled version = Settle(Parse({"--version"}));
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "Pitchkeeper " PK_VERSION "\n");
    EXPECT_EQ(version.err, "");
}

TEST(CommandLine, ABadLineGivesTheUsageOnTheErrorOutput) {
    const Settled bad = Settle(Parse({"--frobnicate"}));
    EXPECT_EQ(bad.status, cmdline::UsageStatus);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err,
              "pitchkeeper: unknown option \"--frobnicate\"\n" + cmdline::UsageLine() + "\n");
}

TEST(CommandLine, ADirectoryIsEnteredBeforeTheProgramRuns) {
    testsupport::TempDir dir;
    const std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::create_directory("leagues");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // cases run.
    std::ofstream("plain-file") << "x";

    struct Case {
        const char* directory;
        std::optional<int> status;
        std::filesystem::path cwdAfter;
        const char* err;
    };
    // The order matters: names are relative and the last case changes the directory, so a case
    // after it would start inside "leagues".
    const Case cases[] = {
        {"", std::nullopt, home, ""},
        {"missing", cmdline::NoDirectoryStatus, home,
         "pitchkeeper: \"missing\" is not a directory\n"},
        {"plain-file", cmdline::NoDirectoryStatus, home,
         "pitchkeeper: \"plain-file\" is not a directory\n"},
        {"leagues", std::nullopt, home / "leagues", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directory);
        // The request is built by hand, without Parse, and leaves the keyboard setting at its
        // default.
        const Settled s = Settle(cmdline::Request{Action::Run, c.directory, {}});
        EXPECT_EQ(s.status, c.status);
        EXPECT_EQ(std::filesystem::current_path(), c.cwdAfter);
        EXPECT_EQ(s.err, c.err);
        EXPECT_EQ(s.out, "");
    }
    // Steps back out of "leagues" before the temporary directory object is destroyed at the end of
    // the test.
    std::filesystem::current_path(home);
}

}  // namespace
