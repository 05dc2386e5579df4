// Recovery from the journal of a save that was broken off: a journal as a save writes it
// puts every file back; anything else stops with 100 at "RecoverSave .Pitchkeeper.save" and
// leaves every file as it was, nothing put back in part and no dot-file removed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <string>

#include "platform/dos_file.h"
#include "platform/runtime_error.h"
#include "support/fatal.h"
#include "support/temp_dir.h"

using namespace std::string_literals;
using testsupport::ReadText;
using testsupport::TempDir;
using testsupport::WriteText;

namespace {

const std::string Journal(dosfile::JournalName);

// Every entry under `root`: a file's bytes, a link's target, or its kind.
std::map<std::string, std::string> Tree(const std::string& root) {
    std::map<std::string, std::string> tree;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        const std::string name = e.path().lexically_relative(root).string();
        if (e.is_symlink()) {
            tree[name] = "link to " + std::filesystem::read_symlink(e.path()).string();
        } else if (e.is_regular_file()) {
            tree[name] = ReadText(e.path().string());
        } else {
            tree[name] = e.is_directory() ? "directory" : "another kind";
        }
    }
    return tree;
}

// A save broken off in "league", in the middle of putting its files in place: the new table
// is in already, the scores are not (their backup is a second name of the old file), and
// the file behind the link "Linked.PRM" is in too. Beside the league directory, a file and
// a dot-file that no journal of this league may touch; inside, other dot-files that look
// like the ones a save leaves.
struct BrokenOffSave {
    TempDir root;
    std::string outside = root.path() + "/synced";
    BrokenOffSave() {
        std::filesystem::create_directories("league");
        std::filesystem::create_directories("synced");
        WriteText("Outside.PRM", "outside");
        WriteText(".Outside.PRM.a1B2c3.old", "planted outside");
        WriteText("synced/Linked.PRM", "new linked");
        WriteText("synced/.Linked.PRM.Ff6Gg7.old", "old linked");
        std::filesystem::current_path("league");
        WriteText("LeagTabl.PRM", "new table");
        WriteText(".LeagTabl.PRM.a1B2c3.old", "old table");
        WriteText(".LeagTabl.PRM.Hh8Ii9.old", "planted table");
        WriteText("Scores.PRM", "old scores");
        link("Scores.PRM", ".Scores.PRM.Zz9Yy8.old");
        WriteText(".Scores.PRM.Zz9Yy8", "new scores");
        WriteText("Settings.REC", "settings");
        std::filesystem::create_directory(".Settings.REC.Dd4Ee5.old");
        WriteText(".LeagTabl.PRM\x1b.a1B2c3.old", "planted control");
        std::filesystem::create_symlink("../synced/Linked.PRM", "Linked.PRM");
    }
    ~BrokenOffSave() { std::filesystem::current_path(root.path()); }
};

std::string Record(const std::string& name, const std::string& backup, const std::string& temp) {
    return name + '\0' + backup + '\0' + temp + '\0';
}
const std::string Table =
    Record("LeagTabl.PRM", "./.LeagTabl.PRM.a1B2c3.old", "./.LeagTabl.PRM.a1B2c3");
const std::string Scores = Record("Scores.PRM", "./.Scores.PRM.Zz9Yy8.old", "./.Scores.PRM.Zz9Yy8");

// RecoverSave in a child, so that a journal read past its end cannot take the tests with it.
int RecoverInChild() {
    return testsupport::CodeInChild([] { dosfile::RecoverSave(); });
}

TEST(RecoverSave, AJournalThatNoSaveWritesStopsAndChangesNothing) {
    struct Case {
        const char* label;
        std::string journal;
    };
    const Case cases[] = {
        {"a name alone", "LeagTabl.PRM\0"s},
        {"a record cut short after its backup", "LeagTabl.PRM\0./.LeagTabl.PRM.a1B2c3.old\0"s},
        {"a whole record, then one cut short", Table + "Scores.PRM\0./.Scores.PRM.Zz9Yy8.old\0"s},
        {"the last part without its NUL", Table + Scores.substr(0, Scores.size() - 1)},
        {"an extra field", Table + Scores + "extra\0"s},
        {"a field missing in the middle",
         "LeagTabl.PRM\0./.LeagTabl.PRM.a1B2c3\0"s + Scores + Table},
        {"a name outside the directory",
         Record("../Outside.PRM", "../.Outside.PRM.a1B2c3.old", "../.Outside.PRM.a1B2c3") + Table},
        {"a full path to a file behind no link here",
         Record("@/Outside.PRM", "@/.Outside.PRM.a1B2c3.old", "@/.Outside.PRM.a1B2c3") + Table},
        {"a name with a control byte", Record("LeagTabl.PRM\x1b", "./.LeagTabl.PRM\x1b.a1B2c3.old",
                                              "./.LeagTabl.PRM\x1b.a1B2c3") +
                                           Scores},
        {"an empty name", Record("", "", "") + Table},
        {"another league file as a backup",
         Record("Scores.PRM", "LeagTabl.PRM", "./.Scores.PRM.Zz9Yy8") + Table},
        {"another league file as a temporary file",
         Record("LeagTabl.PRM", "", "Scores.PRM") + Scores},
        {"a backup that is not its temporary name with .old",
         Record("LeagTabl.PRM", "./.LeagTabl.PRM.Hh8Ii9.old", "./.LeagTabl.PRM.a1B2c3") + Scores},
        {"a temporary name without its six characters",
         Record("LeagTabl.PRM", "./.LeagTabl.PRM.old", "./.LeagTabl.PRM") + Scores},
        {"the same file twice",
         Table + Record("LeagTabl.PRM", "./.LeagTabl.PRM.Hh8Ii9.old", "./.LeagTabl.PRM.Hh8Ii9")},
        {"the journal itself as a file of the save",
         Record(Journal, "", "./." + Journal + ".a1B2c3") + Table},
        {"a backup that is a directory",
         Scores + Record("Settings.REC", "./.Settings.REC.Dd4Ee5.old", "./.Settings.REC.Dd4Ee5")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BrokenOffSave save;
        std::string journal = c.journal;  // "@" stands for the directory above the league's
        for (std::size_t at; (at = journal.find('@')) != std::string::npos;) {
            journal.replace(at, 1, save.root.path());
        }
        WriteText(Journal, journal);
        const auto before = Tree(save.root.path());
        EXPECT_EQ(RecoverInChild(), rt::ReadPastEnd);
        EXPECT_EQ(Tree(save.root.path()), before);
    }
}

TEST(RecoverSave, AJournalThatIsNoFileStopsWithoutWaiting) {
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "a named pipe" : "a directory");
        BrokenOffSave save;
        ASSERT_EQ(fifo ? mkfifo(Journal.c_str(), 0600) : mkdir(Journal.c_str(), 0700), 0);
        const auto before = Tree(save.root.path());
        EXPECT_EQ(RecoverInChild(), rt::AccessDenied);
        EXPECT_EQ(Tree(save.root.path()), before);
    }
}

// The journals a save writes, the file behind a link among them, and one that lists no file.
TEST(RecoverSave, AJournalOfASavePutsBackEveryFileItLists) {
    {
        BrokenOffSave save;
        WriteText(Journal,
                  Table + Scores +
                      Record(save.outside + "/Linked.PRM", save.outside + "/.Linked.PRM.Ff6Gg7.old",
                             save.outside + "/.Linked.PRM.Ff6Gg7"));
        ASSERT_EQ(RecoverInChild(), 0);
        EXPECT_EQ(ReadText("LeagTabl.PRM"), "old table");
        EXPECT_EQ(ReadText("Scores.PRM"), "old scores");
        EXPECT_EQ(ReadText("Linked.PRM"), "old linked");
        EXPECT_TRUE(std::filesystem::is_symlink("Linked.PRM"));
        EXPECT_FALSE(testsupport::Exists(Journal));
        EXPECT_FALSE(testsupport::Exists(".Scores.PRM.Zz9Yy8"));
        EXPECT_FALSE(testsupport::Exists(save.outside + "/.Linked.PRM.Ff6Gg7.old"));
        EXPECT_EQ(ReadText("../Outside.PRM"), "outside");
    }
    {
        BrokenOffSave save;
        WriteText(Journal, "");
        ASSERT_EQ(RecoverInChild(), 0);
        EXPECT_EQ(ReadText("LeagTabl.PRM"), "new table");
        EXPECT_EQ(ReadText("Scores.PRM"), "old scores");
        EXPECT_FALSE(testsupport::Exists(Journal));
    }
}

// A save through a link, killed just before it removes its journal (every file is in place
// by then), leaves a journal that puts back every old file.
TEST(RecoverSave, TheJournalOfASaveThroughALinkIsAcceptedAsItsOwn) {
    TempDir dir;
    std::filesystem::create_directory("synced");
    const auto fixture = [] {
        WriteText("LeagTabl.PRM", "old table");
        WriteText("synced/Scores.PRM", "old scores");
        std::filesystem::remove("Scores.PRM");
        std::filesystem::create_symlink("synced/Scores.PRM", "Scores.PRM");
    };
    const auto save = [](long killAt) {
        const pid_t pid = fork();
        if (pid == 0) {
            dosfile::testseam::seam = {true, 0, 0, killAt, 0, {}};
            dosfile::Save s;
            s.Stage("LeagTabl.PRM", std::vector<std::uint8_t>{'n', 'e', 'w'}, "WriteLeagueTable");
            s.Stage("Scores.PRM", std::vector<std::uint8_t>{'n', 'e', 'w'}, "WriteScores");
            s.Commit();
            const auto& log = dosfile::testseam::seam.log;
            const auto journalGone =
                std::find(log.begin(), log.end(),
                          dosfile::testseam::Entry{dosfile::testseam::Operation::Remove, Journal});
            _exit(static_cast<int>(journalGone - log.begin()) + 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return status;
    };
    fixture();
    const int counted = save(0);
    ASSERT_TRUE(WIFEXITED(counted));
    EXPECT_EQ(ReadText("Scores.PRM"), "new");
    fixture();
    const int killed = save(WEXITSTATUS(counted));
    ASSERT_TRUE(WIFSIGNALED(killed));
    ASSERT_EQ(ReadText("LeagTabl.PRM"), "new");
    ASSERT_EQ(ReadText("synced/Scores.PRM"), "new");
    ASSERT_TRUE(testsupport::Exists(Journal));
    EXPECT_EQ(RecoverInChild(), 0);
    EXPECT_EQ(ReadText("LeagTabl.PRM"), "old table");
    EXPECT_EQ(ReadText("synced/Scores.PRM"), "old scores");
    EXPECT_EQ(testsupport::DirectoryNames(),
              (std::vector<std::string>{"LeagTabl.PRM", "Scores.PRM", "synced"}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("synced"), {}), 1);
}

}  // namespace
