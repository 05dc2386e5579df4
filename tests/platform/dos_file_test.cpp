/*
 * Exercises the DOS-style file layer and the text reader above it on real files: lookup in any
 * letter case, replacement, saves of several files, recovery, locking and parsing. Tests that
 * touch the disk begin with a TempDir and then use relative names, so they depend on the current
 * directory. Stops catches a fatal stop and yields its code and place, while CodeInChild reports
 * the code from a child process, for cases that change limits, signals or the user. The seam that
 * logs and fails operations is one shared object, so a test arms it just around the call it
 * studies. Cases that need mounts or another user skip themselves where the system refuses.
 */
#include "platform/dos_file.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/runtime_error.h"
#include "platform/text_reader.h"
#include "support/fatal.h"
#include "support/temp_dir.h"

namespace {

using testsupport::DirectoryNames;
using testsupport::ReadText;
using testsupport::TempDir;
using testsupport::WriteText;

using testsupport::CodeInChild;
using testsupport::Stops;

// Goes by the string's length, so embedded NULs are kept, and a char such as '\x80' becomes 0x80
// even where char is signed.
std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// The operation name is fixed to "Test", which is what the place of a failed replacement shows in
// the tests below.
void Replace(const std::string& name, const std::string& content) {
    dosfile::ReplaceFile(name, Bytes(content), "Test");
}

// The mask drops the file type and keeps the permission, set-id and sticky bits. stat follows
// links, so a link gives its target's mode. After a failed stat the zeroed struct yields 0 and the
// test goes on, already marked as failed.
mode_t ModeOf(const std::string& name) {
    struct stat st {};
    EXPECT_EQ(stat(name.c_str(), &st), 0) << name;
    return st.st_mode & 07777;
}

// No temporary file of a replacement may survive it: they are the only dot files here.
void ExpectNoTemporaryFiles(const std::string& dir = ".") {
    // The iterator leaves out "." and "..", so they cannot trip the check for a leading dot.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
    }
}

TEST(DosError, ErrnoMapsToNearestDosCode) {
    struct Case {
        int err;
        bool writing;
        int code;
    };
    // The direction matters for some errors: EIO is 100 when reading and 101 when writing, and
    // ENOTSUP gives the same pair. EACCES and EPERM both become 5.
    const Case cases[] = {
        {ENOENT, false, 2},    {ENOTDIR, false, 3},  {EMFILE, false, 4}, {ENFILE, true, 4},
        {EACCES, true, 5},     {EPERM, false, 5},    {EBADF, false, 6},  {ENOMEM, false, 8},
        {EROFS, true, 150},    {ENOSPC, true, 101},  {EFBIG, true, 101}, {EIO, false, 100},
        {EIO, true, 101},      {EISDIR, false, 5},   {EXDEV, true, 17},  {EDQUOT, true, 101},
        {ENOTSUP, false, 100}, {ENOTSUP, true, 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "errno " << c.err << " writing " << c.writing);
        EXPECT_EQ(dosfile::DosErrorFromErrno(c.err, c.writing), c.code);
    }
}

TEST(SafeName, OnlyPlainNamesInTheCurrentDirectory) {
    struct Case {
        std::string name;
        bool safe;
    };
    // Blanks, a trailing dot and bytes from 0x80 up are accepted. An empty name, a slash anywhere,
    // control characters and 0x7f are refused. The name with a NUL needs its explicit length of 3,
    // since a plain literal would end after "a" and count as safe.
    const Case cases[] = {
        {"LeagInfo.PRM", true}, {"Scores.", true},    {"a b", true},
        {"\x80\xfe", true},     {"", false},          {"../LeagInfo.PRM", false},
        {"/etc/passwd", false}, {"dir/", false},      {std::string("a\0b", 3), false},
        {"Tab\there", false},   {"new\nline", false}, {"del\x7f", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dosfile::IsSafeName(c.name), c.safe);
    }
}

TEST(FindFile, ExactSpellingFirstThenAnyLetterCase) {
    TempDir dir;
    // The two names differ in case alone, so this test needs a file system that tells letter cases
    // apart.
    WriteText("leaginfo.prm", "lower");
    WriteText("LEAGINFO.PRM", "upper");
    WriteText("Scores.abc", "s");
    EXPECT_EQ(dosfile::FindFile("leaginfo.prm"), "leaginfo.prm");
    EXPECT_EQ(dosfile::FindFile("LEAGINFO.PRM"), "LEAGINFO.PRM");
    // Neither spelling exact: the first in byte order.
    EXPECT_EQ(dosfile::FindFile("LeagInfo.PRM"), "LEAGINFO.PRM");
    // The result is the spelling on disk, not the one asked for, so callers can open it directly.
    EXPECT_EQ(dosfile::FindFile("SCORES.ABC"), "Scores.abc");
    // Whole names are compared: "Scores.ab" is merely the start of an existing name and finds
    // nothing.
    EXPECT_EQ(dosfile::FindFile("Scores.ab"), std::nullopt);
    // The file exists, but the slash makes the name unsafe, and an unsafe name is answered like a
    // missing one.
    EXPECT_EQ(dosfile::FindFile("./Scores.abc"), std::nullopt);
}

TEST(ReadFile, ReadsAnyLetterCaseAndReportsMissingOrUnsafeAsNotFound) {
    TempDir dir;
    // The NUL and the CR LF pair must come back unchanged: ReadFile hands over raw bytes and
    // leaves line ends to the text reader.
    WriteText("LeagTabl.prm", std::string("a\0\r\nb", 5));
    EXPECT_EQ(dosfile::ReadFile("LEAGTABL.PRM", "Op"), Bytes(std::string("a\0\r\nb", 5)));

    std::filesystem::create_directory("sub");
    WriteText("sub/file", "x");
    // "sub/file" does exist, so its code 2 comes from the refused name. The place keeps the name
    // exactly as the caller gave it.
    for (const std::string name : {"Missing.TXT", "sub/file", "../sub"}) {
        SCOPED_TRACE(name);
        const auto e = Stops([&] { dosfile::ReadFile(name, "ReadLeagueTable"); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->code, 2);
        EXPECT_EQ(e->place, (rt::Place{"ReadLeagueTable", name}));
    }
}

TEST(ReadFile, DirectoryOrFifoIsAccessDeniedWithoutWaiting) {
    TempDir dir;
    std::filesystem::create_directory("LeagInfo.DIR");
    // Nobody writes to this FIFO, so a plain blocking open for reading would wait for ever and
    // hang the test.
    ASSERT_EQ(mkfifo("LeagInfo.FIF", 0666), 0);
    for (const char* name : {"LeagInfo.DIR", "LeagInfo.FIF"}) {
        SCOPED_TRACE(name);
        const auto e = Stops([&] { dosfile::ReadFile(name, "Op"); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->code, 5);
    }
}

// A file is read in one read of the size fstat gives, larger than a page or empty alike.
TEST(ReadFile, OneOpenOneReadAndOneCloseAFile) {
    TempDir dir;
    using dosfile::testseam::Entry;
    using dosfile::testseam::Operation;
    dosfile::testseam::Seam& seam = dosfile::testseam::seam;
    std::string big(40000, '7');
    // The last byte is 0x1a, which the text reader takes as the end of the text. ReadFile must
    // still return all 40000 bytes.
    big[39999] = '\x1a';
    for (const std::string& content : {big, std::string()}) {
        SCOPED_TRACE(content.size());
        WriteText("Fixtures.PRM", content);
        // Clears the log of the previous round. The seam is switched on after WriteText and off
        // before the checks, so the log holds the operations of ReadFile alone.
        seam = {};
        seam.active = true;
        const std::vector<std::uint8_t> bytes = dosfile::ReadFile("Fixtures.PRM", "Op");
        seam.active = false;
        EXPECT_EQ(bytes, Bytes(content));
        // The exact list also rules out a second read to detect the end of the file, and it holds
        // for the empty file too, which still gets its one read.
        EXPECT_EQ(seam.log, (std::vector<Entry>{{Operation::Open, "Fixtures.PRM"},
                                                {Operation::Read, "Fixtures.PRM"},
                                                {Operation::Close, "Fixtures.PRM"}}));
    }
    // The seam outlives the test, so it is reset for whichever test runs next in this process.
    seam = {};
}

// The exact spelling is opened first; an entry of that spelling that cannot be opened is
// reported with the open's failure, not passed over for a file spelt in another case.
TEST(ReadFile, AnExactNameThatCannotBeOpenedIsNotReadInAnotherCase) {
    TempDir dir;
    WriteText("LEAGINFO.PRM", "upper");
    // A dangling link: the name is in the directory, but opening it fails with ENOENT, hence code
    // 2 although LEAGINFO.PRM could be read.
    ASSERT_EQ(symlink("nowhere", "LeagInfo.PRM"), 0);
    const auto e = Stops([] { dosfile::ReadFile("LeagInfo.PRM", "ReadLeagueInfo"); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code, 2);
    // No entry has this exact spelling, so byte order decides between the two. "LEAGINFO.PRM"
    // comes before "LeagInfo.PRM" because 'E' (0x45) is less than 'e' (0x65), and the readable
    // file wins over the link.
    EXPECT_EQ(dosfile::ReadFile("leaginfo.prm", "ReadLeagueInfo"), Bytes("upper"));
}

TEST(ReplaceFile, NewFileGetsDefaultPermissionsAndOldKeepsItsOwn) {
    TempDir dir;
    // The umask belongs to the whole process, so it is fixed for this one call and then restored.
    // With 022 a new file gets 0666 less the write bits of group and others, which is 0644.
    const mode_t previous = umask(022);
    Replace("Scores.NEW", "fresh");
    umask(previous);
    EXPECT_EQ(ReadText("Scores.NEW"), "fresh");
    EXPECT_EQ(ModeOf("Scores.NEW"), 0644u);

    WriteText("Scores.OLD", "a much longer old content");
    // 0604 differs from the 0644 a new file got above, so finding it again shows that the mode was
    // taken from the old file.
    ASSERT_EQ(chmod("Scores.OLD", 0604), 0);
    // The new content is shorter than the old, so a leftover tail would show up if the file were
    // overwritten without being cut.
    Replace("Scores.OLD", "short");
    EXPECT_EQ(ReadText("Scores.OLD"), "short");
    EXPECT_EQ(ModeOf("Scores.OLD"), 0604u);
    // Empty content is a valid replacement: it leaves an empty file rather than removing it or
    // keeping the old text.
    Replace("Scores.OLD", "");
    EXPECT_EQ(ReadText("Scores.OLD"), "");
    ExpectNoTemporaryFiles();

    // Root replacing another user's file gives it back to that user.
    if (geteuid() == 0) {
        // Giving a file away takes privilege, so this part runs as root. A newly created file
        // belongs to its creator, so owner and group have to be carried over from the old file.
        ASSERT_EQ(chown("Scores.OLD", 65534, 65534), 0);
        Replace("Scores.OLD", "root wrote this");
        struct stat st {};
        ASSERT_EQ(stat("Scores.OLD", &st), 0);
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
    }
}

TEST(ReplaceFile, ReplacesTheFileSpeltInAnotherCaseInPlace) {
    TempDir dir;
    WriteText("leagtabl.prm", "old");
    Replace("LeagTabl.PRM", "new");
    // One name remains, in its old spelling. A second file that differed in case would make later
    // lookups ambiguous.
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"leagtabl.prm"});
    EXPECT_EQ(ReadText("leagtabl.prm"), "new");
}

TEST(ReplaceFile, ALinkedFileIsReplacedThroughItsLink) {
    TempDir dir;
    ASSERT_EQ(mkdir("synced", 0755), 0);
    WriteText("synced/Scores.PRM", "old");
    // An uncommon mode on the target, to show that permissions are taken from the file behind the
    // link.
    ASSERT_EQ(chmod("synced/Scores.PRM", 0640), 0);
    ASSERT_EQ(symlink("synced/Scores.PRM", "Scores.PRM"), 0);
    Replace("Scores.PRM", "new");
    struct stat st {};
    // lstat looks at the link itself. Had the new file been renamed over the link, this would find
    // a regular file and the target would still hold the old text.
    ASSERT_EQ(lstat("Scores.PRM", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadText("synced/Scores.PRM"), "new");
    EXPECT_EQ(ModeOf("synced/Scores.PRM"), 0640u);
    ExpectNoTemporaryFiles();
    // The link and its target lie in different directories, so both are searched for leftovers.
    ExpectNoTemporaryFiles("synced");
}

TEST(ReplaceFile, UnsafeNameIsNotFoundAndWritesNothing) {
    TempDir dir;
    // The directory exists, so code 2 comes from the refused name and not from a missing path.
    std::filesystem::create_directory("sub");
    const auto e = Stops([] { Replace("sub/Scores.PRM", "x"); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code, 2);
    EXPECT_FALSE(testsupport::Exists("sub/Scores.PRM"));
}

// The read-only attribute: no write bit at all stops every user, root included.
TEST(ReplaceFileMend, ReadOnlyFileIsAccessDeniedAndStaysIntact) {
    TempDir dir;
    // None of these modes shares a bit with 0222. Root may write to such files as far as the
    // kernel is concerned, so the mode itself has to be looked at before replacing.
    for (const mode_t mode : {0444u, 0555u, 0400u}) {
        SCOPED_TRACE(mode);
        WriteText("Scores.PRM", "precious");
        ASSERT_EQ(chmod("Scores.PRM", mode), 0);
        // Asked for in another case: the check applies to the file found on disk, while the
        // reported place keeps the caller's spelling.
        const auto e = Stops([] { Replace("SCORES.prm", "replacement"); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->code, 5);
        EXPECT_EQ(e->place, (rt::Place{"Test", "SCORES.prm"}));
        EXPECT_EQ(ReadText("Scores.PRM"), "precious");
        EXPECT_EQ(ModeOf("Scores.PRM"), mode);
        ExpectNoTemporaryFiles();
        // Made writable again so that WriteText can fill the file in the next round when the test
        // does not run as root.
        ASSERT_EQ(chmod("Scores.PRM", 0644), 0);
    }
}

TEST(ReplaceFileMend, DirectoryAsTargetIsAccessDenied) {
    TempDir dir;
    std::filesystem::create_directory("Scores.PRM");
    const auto e = Stops([] { Replace("Scores.PRM", "x"); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code, 5);
    EXPECT_TRUE(std::filesystem::is_directory("Scores.PRM"));
    ExpectNoTemporaryFiles();
}

TEST(ReplaceFileMend, FileSizeLimitIsAFailedWriteThatKeepsTheOldFile) {
    TempDir dir;
    // With SIGXFSZ ignored, and with its default action, which would kill the program.
    for (const bool ignoreSignal : {true, false}) {
        SCOPED_TRACE(ignoreSignal ? "SIGXFSZ ignored" : "SIGXFSZ default");
        WriteText("LeagTabl.PRM", "old table");
        // Limits and signal actions belong to the process, and an ordinary user cannot raise a
        // lowered hard limit again, so this happens in a child.
        const int code = CodeInChild([ignoreSignal] {
            // Writing past the limit raises SIGXFSZ. Under the default action the signal would end
            // the child before it could report 101, so the replacement has to cope with the signal
            // itself.
            signal(SIGXFSZ, ignoreSignal ? SIG_IGN : SIG_DFL);
            // The 20000 bytes written below exceed this limit of 4096, so the write can get part
            // of the way before it fails with EFBIG, which maps to 101.
            const rlimit limit{4096, 4096};
            setrlimit(RLIMIT_FSIZE, &limit);
            dosfile::ReplaceFile("LeagTabl.PRM", std::vector<std::uint8_t>(20000, 'x'), "Test");
        });
        EXPECT_EQ(code, 101);
        EXPECT_EQ(ReadText("LeagTabl.PRM"), "old table");
        ExpectNoTemporaryFiles();
    }
}

TEST(ReplaceFileMend, DirectoryTheUserMayNotWriteIsAccessDenied) {
    TempDir dir;
    // An ordinary user must be able to pass through the test directory to reach "locked".
    ASSERT_EQ(chmod(".", 0755), 0);
    std::filesystem::create_directory("locked");
    WriteText("locked/Scores.PRM", "old scores");
    ASSERT_EQ(chmod("locked/Scores.PRM", 0666), 0);  // only the directory stands in the way
    // Without the write bit no new file can be created in the directory, and a replacement needs
    // one, even though the old file itself is writable.
    ASSERT_EQ(chmod("locked", 0555), 0);
    // Root writes anywhere: the check runs as an ordinary user.
    const bool root = geteuid() == 0;
    // A trial run in a child of its own: dropping root cannot be undone there, and a refusal means
    // skipping the test rather than failing it.
    if (root && CodeInChild([] {
                    if (setuid(65534) != 0) _exit(1);
                }) != 0) {
        GTEST_SKIP() << "cannot become an ordinary user";
    }
    const int code = CodeInChild([root] {
        // The exit codes 251 and 252 mark trouble in the setup and differ from the expected 5. 252
        // leads to a skip below, while 251 fails the comparison.
        if (root && setuid(65534) != 0) _exit(251);
        if (chdir("locked") != 0) _exit(252);
        Replace("Scores.PRM", "new scores");
    });
    if (code == 252) GTEST_SKIP() << "the ordinary user cannot reach the test directory";
    EXPECT_EQ(code, 5);
    EXPECT_EQ(ReadText("locked/Scores.PRM"), "old scores");
    ExpectNoTemporaryFiles("locked");
}

TEST(ReplaceFileMend, FullDiskIsAFailedWriteThatKeepsTheOldFile) {
    TempDir dir;
    std::filesystem::create_directory("disk");
    // Mounting takes privilege. The 64 KiB disk is a quarter of the 256 KiB written below, so the
    // space must run out partway.
    if (mount("tmpfs", "disk", "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a small tmpfs";
    }
    ASSERT_EQ(chdir("disk"), 0);
    WriteText("Scores.PRM", "old scores");
    const auto e = Stops([] {
        dosfile::ReplaceFile("Scores.PRM", std::vector<std::uint8_t>(256 * 1024, '7'), "Test");
    });
    // The results are gathered while the disk is mounted and checked after it is gone: a failed
    // ASSERT returns at once and would otherwise leave the mount behind.
    const std::string after = ReadText("Scores.PRM");
    const std::vector<std::string> names = DirectoryNames();
    // A mount that holds the current directory is busy, so the test steps out before unmounting.
    ASSERT_EQ(chdir(".."), 0);
    umount("disk");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code, 101);
    EXPECT_EQ(after, "old scores");
    EXPECT_EQ(names, std::vector<std::string>{"Scores.PRM"});
}

TEST(Save, NoFileChangesUntilEveryFileIsWritten) {
    TempDir dir;
    WriteText("LeagTabl.PRM", "old table");
    WriteText("Scores.PRM", "old scores");
    {
        // The inner block ends the Save before the final checks, so they also cover what its
        // destructor does after a commit.
        dosfile::Save save;
        save.Stage("LeagTabl.PRM", Bytes("new table"), "WriteLeagueTable");
        save.Stage("Scores.PRM", Bytes("new scores"), "WriteScores");
        // Settings.REC has no old version, so until the commit the name must not appear at all.
        save.Stage("Settings.REC", Bytes("new settings"), "WriteSettings");
        EXPECT_EQ(ReadText("LeagTabl.PRM"), "old table");
        EXPECT_EQ(ReadText("Scores.PRM"), "old scores");
        EXPECT_FALSE(testsupport::Exists("Settings.REC"));
        save.Commit();
    }
    EXPECT_EQ(ReadText("LeagTabl.PRM"), "new table");
    EXPECT_EQ(ReadText("Scores.PRM"), "new scores");
    EXPECT_EQ(ReadText("Settings.REC"), "new settings");
    ExpectNoTemporaryFiles();
}

// A failed write of a later file (the file-size limit here) or any exception before the
// commit leaves every old file and no temporary file.
TEST(Save, AFailureBeforeTheCommitLeavesEveryOldFile) {
    TempDir dir;
    WriteText("LeagTabl.PRM", "old table");
    WriteText("Scores.PRM", "old scores");
    const int code = CodeInChild([] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        dosfile::Save save;
        // These nine bytes fit under the limit of 4096 and the next 20000 do not, so the failure
        // comes with one file already staged. That staged file has to be cleaned up as well.
        save.Stage("LeagTabl.PRM", Bytes("new table"), "WriteLeagueTable");
        save.Stage("Scores.PRM", std::vector<std::uint8_t>(20000, '1'), "WriteScores");
        save.Commit();
    });
    EXPECT_EQ(code, 101);
    try {
        dosfile::Save save;
        save.Stage("LeagTabl.PRM", Bytes("new table"), "WriteLeagueTable");
        save.Stage("Settings.REC", Bytes("new settings"), "WriteSettings");
        // Unwinding destroys the Save without a commit, and its destructor must then discard both
        // staged files.
        throw std::bad_alloc();
    } catch (const std::bad_alloc&) {
    }
    EXPECT_EQ(ReadText("LeagTabl.PRM"), "old table");
    EXPECT_EQ(ReadText("Scores.PRM"), "old scores");
    // The full listing shows that neither Settings.REC nor a dot file was left by either failure.
    EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"LeagTabl.PRM", "Scores.PRM"}));
}

// Where hard links are refused, the old files are kept as copies for the commit.
TEST(Save, WithoutHardLinksTheOldFilesAreCopied) {
    TempDir dir;
    WriteText("LeagTabl.PRM", "old table");
    WriteText("Scores.PRM", "old scores");
    using dosfile::testseam::Operation;
    dosfile::testseam::Seam& seam = dosfile::testseam::seam;
    {
        dosfile::Save save;
        save.Stage("LeagTabl.PRM", Bytes("new table"), "WriteLeagueTable");
        save.Stage("Scores.PRM", Bytes("new scores"), "WriteScores");
        // Armed after both Stage calls, so their operations are neither logged nor counted and the
        // EPERM hits the commit.
        seam = {true, 1, EPERM, 0, 0, {}};  // the first operation of the commit is a link
        const auto stop = Stops([&] { save.Commit(); });
        seam.active = false;
        // The message is evaluated only if the expectation fails, so an empty stop is not
        // dereferenced.
        EXPECT_FALSE(stop.has_value()) << stop->Message();
    }
    // A fatal check, because indexing an empty log would be undefined.
    ASSERT_FALSE(seam.log.empty());
    // The refused link is followed by an open and a read of the same file: the commit falls back
    // to copying the old content instead of stopping.
    EXPECT_EQ(seam.log[0], (dosfile::testseam::Entry{Operation::Link, "LeagTabl.PRM"}));
    EXPECT_EQ(seam.log[1], (dosfile::testseam::Entry{Operation::Open, "LeagTabl.PRM"}));
    EXPECT_EQ(seam.log[2], (dosfile::testseam::Entry{Operation::Read, "LeagTabl.PRM"}));
    EXPECT_EQ(ReadText("LeagTabl.PRM"), "new table");
    EXPECT_EQ(ReadText("Scores.PRM"), "new scores");
    EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"LeagTabl.PRM", "Scores.PRM"}));
}

// A journal left by a commit that was broken off: each file gets its old version back from
// its backup, a file that was new goes again, and the dot-files of saves go too.
TEST(RecoverSave, PutsBackTheOldFilesOfAJournal) {
    TempDir dir;
    WriteText("LeagTabl.PRM", "new table");  // renamed into place before the break
    WriteText(".LeagTabl.PRM.a1B2c3.old", "old table");
    WriteText("Scores.PRM", "old scores");  // not yet renamed: its backup is the same file
    // Two names for one file. By POSIX rules, renaming one onto the other does nothing and leaves
    // both, so the backup's name must be removed separately for the listing below to hold.
    ASSERT_EQ(link("Scores.PRM", ".Scores.PRM.Zz9Yy8.old"), 0);
    WriteText(".Scores.PRM.Zz9Yy8", "new scores");
    WriteText("Extra.REC", "new");  // a file the save created
    using namespace std::string_literals;
    // Each record has three fields, each ended by a NUL: the file, its backup and its temporary
    // file. An empty backup, as for Extra.REC, means there was no old version. The s suffix keeps
    // the NULs, where a plain literal would be cut at the first one.
    const std::string journal =
        "LeagTabl.PRM\0.LeagTabl.PRM.a1B2c3.old\0./.LeagTabl.PRM.a1B2c3\0"s +
        "Scores.PRM\0.Scores.PRM.Zz9Yy8.old\0.Scores.PRM.Zz9Yy8\0"s +
        "Extra.REC\0\0.Extra.REC.Qq1Ww2\0"s;
    WriteText(std::string(dosfile::JournalName), journal);
    dosfile::RecoverSave();
    EXPECT_EQ(ReadText("LeagTabl.PRM"), "old table");
    EXPECT_EQ(ReadText("Scores.PRM"), "old scores");
    // Extra.REC, the backups, the leftover temporary file and the journal itself are all gone. Two
    // of the temporary files named in the journal did not exist, which is no error.
    EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"LeagTabl.PRM", "Scores.PRM"}));

    // The last field lacks its NUL and the record its third field. Such a journal stops recovery
    // with 100, the code for a file that ends too early.
    WriteText(std::string(dosfile::JournalName), "LeagTabl.PRM\0cut"s);
    const auto stop = Stops([] { dosfile::RecoverSave(); });
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->Message(), "Runtime error 100 at RecoverSave .Pitchkeeper.save.");
}

TEST(RecoverSave, RemovesOnlyTheDotFilesThatSavesLeave) {
    TempDir dir;
    WriteText("LeagTabl.PRM", "table");
    WriteText("notes", "the user's");
    // A leftover is a dot, the name of an existing file, a dot and six letters or digits, with an
    // optional ".old". The journal's own temporary file goes although no journal stands beside it.
    const std::vector<std::string> removed = {".LeagTabl.PRM.a1B2c3", ".LeagTabl.PRM.a1B2c3.old",
                                              ".Pitchkeeper.save.xY7zW0"};
    const std::vector<std::string> kept = {
        ".profile",            // no file of a save beside it
        ".Scores.PRM.a1B2c3",  // nor here: Scores.PRM is missing
        ".LeagTabl.PRM.a1B2",  // not a temporary name
        ".LeagTabl.PRM.a1-2c3",
        ".notes.old",
        "LeagTabl.PRM.a1B2c3",  // no leading dot
    };
    for (const auto& name : removed) WriteText(name, "x");
    for (const auto& name : kept) WriteText(name, "x");
    // There is no journal here: the sweep for leftovers runs without one.
    dosfile::RecoverSave();
    for (const auto& name : removed) EXPECT_FALSE(testsupport::Exists(name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(testsupport::Exists(name)) << name;
    EXPECT_EQ(ReadText("LeagTabl.PRM"), "table");
}

TEST(CheckReplaceable, StopsAsAReplacementWouldAndWritesNothing) {
    TempDir dir;
    WriteText("Scores.PRM", "x");
    WriteText("LeagInfo.PRM", "x");
    ASSERT_EQ(chmod("LeagInfo.PRM", 0444), 0);
    std::filesystem::create_directory("LeagTabl.PRM");
    struct Case {
        const char* name;
        int code;  // 0: may be replaced
    };
    // A missing Settings.REC passes, since a replacement would create it. The read-only file and
    // the directory give 5, and the unsafe name gives 2.
    const Case cases[] = {
        {"Scores.PRM", 0},   {"SCORES.prm", 0},   {"Settings.REC", 0},
        {"LeagInfo.PRM", 5}, {"LeagTabl.PRM", 5}, {"../Scores.PRM", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto e = Stops([&] { dosfile::CheckReplaceable(c.name, "CheckSaveFiles"); });
        EXPECT_EQ(e ? e->code : 0, c.code);
        if (e) {
            EXPECT_EQ(e->place, (rt::Place{"CheckSaveFiles", c.name}));
        }
    }
    // Settings.REC is absent, so the check did not leave behind a file it might have tried out.
    EXPECT_EQ(DirectoryNames(),
              (std::vector<std::string>{"LeagInfo.PRM", "LeagTabl.PRM", "Scores.PRM"}));
}

TEST(CheckReplaceable, ReadOnlyFileSystemIs150AsAReplacementThere) {
    TempDir dir;
    std::filesystem::create_directory("ro");
    if (mount("tmpfs", "ro", "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "cannot mount";
    WriteText("ro/Scores.PRM", "old");
    // Remounted read-only after the old file is in place, since nothing can be written afterwards.
    const bool remounted = mount("tmpfs", "ro", "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    // Filled while mounted and checked after the unmount. If the directory cannot be entered they
    // stay empty, and the test fails below instead of passing unchecked.
    std::optional<rt::FatalError> check, replace, missing;
    if (remounted && chdir("ro") == 0) {
        check = Stops([] { dosfile::CheckReplaceable("Scores.PRM", "Check"); });
        missing = Stops([] { dosfile::CheckReplaceable("Settings.REC", "Check"); });
        replace = Stops([] { Replace("Scores.PRM", "new"); });
        EXPECT_EQ(chdir(".."), 0);
    }
    umount("ro");
    if (!remounted) GTEST_SKIP() << "cannot remount read-only";
    for (const auto& e : {check, missing, replace}) {
        ASSERT_TRUE(e);
        EXPECT_EQ(e->code, 150);
    }
}

TEST(DirectoryLock, HeldUntilItsGuardEnds) {
    TempDir dir;
    {
        const dosfile::DirectoryLock first;
        // Another lock, even from this process, is another copy of the program.
        EXPECT_THROW(dosfile::DirectoryLock{}, dosfile::DirectoryInUse);
    }
    EXPECT_NO_THROW(dosfile::DirectoryLock{});
    // Locking must leave no file of its own in the directory.
    EXPECT_TRUE(DirectoryNames().empty());
}

TEST(MatchingFiles, ReadableRegularFilesOfThePrefixSortedInAnyCase) {
    TempDir dir;
    for (const char* name : {"LeagInfo.PRM", "leaginfo.abc", "LEAGINFO.BAK", "LeagTabl.PRM",
                             "XLeagInfo.PRM", "LeagInfo"}) {
        WriteText(name, "x");
    }
    std::filesystem::create_directory("LeagInfo.DIR");
    Replace("LeagInfo.NEW", "y");
    // The dot is part of the prefix, so "LeagInfo" does not match, and "XLeagInfo.PRM" does not
    // begin with it. The order is by bytes: "LE" before "Le" before "le".
    EXPECT_EQ(
        dosfile::MatchingFiles("LeagInfo."),
        (std::vector<std::string>{"LEAGINFO.BAK", "LeagInfo.NEW", "LeagInfo.PRM", "leaginfo.abc"}));
}

TEST(TextReader, NumbersAreAFreeStreamWithZeroAtTheEnd) {
    struct Case {
        std::string text;
        std::vector<long> numbers;  // read with the range -40000..70000
    };
    // Control characters separate numbers just as blanks do, and 0x1a ends the text, so "12\x1a
    // 13" gives 12 and then zeros. The literals are split after an escape because a following
    // digit would otherwise be read as part of it.
    const Case cases[] = {
        {"1 2 3", {1, 2, 3, 0, 0}},
        {"\t-7\r\n\r\n+8\x01\x1f"
         "9",
         {-7, 8, 9, 0}},
        {"007 -0 65535", {7, 0, 65535}},
        {"12\x1a 13", {12, 0, 0}},
        {"\x1a"
         "5",
         {0}},
        {"", {0, 0}},
        {"   \r\n", {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        textfile::Reader r{Bytes(c.text), 0, {"Test"}};
        for (const long n : c.numbers) EXPECT_EQ(r.ReadNumber(-40000, 70000), n);
    }
}

TEST(TextReader, BadTokensAndRangesStopWithTheirCodes) {
    struct Case {
        std::string text;
        long lo, hi;
        int code;
    };
    // 106 means the token is not a whole number, 201 that it is outside the range. Numbers too
    // long for a long must give 201 and not wrap round into the range. The empty text reads as 0,
    // which fails here because the range starts at 1.
    const Case cases[] = {
        {"x", 0, 9, 106},
        {"1x", 0, 9, 106},
        {"-", 0, 9, 106},
        {"+", 0, 9, 106},
        {"--1", -9, 9, 106},
        {"1-", 0, 9, 106},
        {"$10", 0, 99, 106},
        {"1.5", 0, 9, 106},
        {"\x80", 0, 9, 106},
        {"10", 0, 9, 201},
        {"-1", 0, 9, 201},
        {"32768", -32768, 32767, 201},
        {"-32769", -32768, 32767, 201},
        {"99999999999999999999999", 0, 9, 201},
        {"-99999999999999999999999", 0, 9, 201},
        {"", 1, 9, 201},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        textfile::Reader r{Bytes(c.text), 0, {"ReadScores", "Scores.X"}};
        const auto e = Stops([&] { r.ReadNumber(c.lo, c.hi); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->code, c.code);
        EXPECT_EQ(e->place, (rt::Place{"ReadScores", "Scores.X"}));
    }
}

// A sweep of many numbers stops before the first that would fail and leaves it to be read,
// and reported, on its own.
TEST(TextReader, ASweepStopsBeforeTheFirstNumberThatWouldFail) {
    struct Case {
        std::string text;
        std::size_t wanted;
        std::vector<long> swept;
        int code;  // of the next ReadRequiredNumber; 0: it reads `next`
        long next;
    };
    // With the range 0..9, " 1\r\n2 x 4" yields 1 and 2, and the next single read stops at "x"
    // with 106. Unlike ReadNumber, a required number at the end of the text is a stop with 100,
    // not a zero.
    const Case cases[] = {
        {"1 2 3 4", 4, {1, 2, 3, 4}, 100, 0},
        {"1 2 3 4", 2, {1, 2}, 0, 3},
        {" 1\r\n2 x 4", 4, {1, 2}, 106, 0},
        {"1 2 10 4", 4, {1, 2}, 201, 0},
        {"1 2\x1a 3", 4, {1, 2}, 100, 0},
        {"", 3, {}, 100, 0},
        {"  \r\n ", 3, {}, 100, 0},
        {"7", 3, {7}, 100, 0},
        {"1 2 3 -", 4, {1, 2, 3}, 106, 0},
        {"1 2 3 45", 4, {1, 2, 3}, 201, 0},
        {"5 6", 0, {}, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        textfile::Reader r{Bytes(c.text), 0, {"ReadFixturesAndScores", "Fixtures.X"}};
        std::vector<long> into(c.wanted, -1);
        const std::size_t read = r.ReadRequiredNumbers(into, 0, 9);
        // Cuts off the slots the sweep did not fill, so that the values and their count are
        // compared in one step.
        into.resize(read);
        EXPECT_EQ(into, c.swept);
        if (c.code == 0) {
            EXPECT_EQ(r.ReadRequiredNumber(0, 9), c.next);
            continue;
        }
        const auto e = Stops([&] { r.ReadRequiredNumber(0, 9); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->code, c.code);
        EXPECT_EQ(e->place, (rt::Place{"ReadFixturesAndScores", "Fixtures.X"}));
    }
}

TEST(TextReader, LineIsCutAndTheRestSkippedWhateverTheLineEnd) {
    // The last text is longer than the limit of 6: "gh" must be skipped together with the line
    // end, or the number after it could not be read.
    const std::string texts[] = {"abcdef\r\n42", "abcdef\n42", "abcdef\r42", "abcdefgh\r\n42"};
    for (const std::string& t : texts) {
        SCOPED_TRACE(testing::PrintToString(t));
        textfile::Reader r{Bytes(t), 0, {"Test"}};
        EXPECT_EQ(r.ReadLine(6), "abcdef");
        EXPECT_EQ(r.ReadNumber(0, 99), 42);
    }
    // Reading at the end gives an empty string, just like the blank second line, so AtEnd is what
    // tells them apart. The text after 0x1a is not reached.
    textfile::Reader r{Bytes("one\r\n\r\nthree\x1atail"), 0, {"Test"}};
    EXPECT_EQ(r.ReadLine(255), "one");
    EXPECT_EQ(r.ReadLine(255), "");
    EXPECT_EQ(r.ReadLine(255), "three");
    EXPECT_EQ(r.ReadLine(255), "");
    EXPECT_TRUE(r.AtEnd());
}

TEST(TextReader, OpenNamesTheFileInItsPlace) {
    TempDir dir;
    const auto e = Stops([] { textfile::Open("LeagInfo.ZZZ", "ReadLeagueInfo"); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code, 2);
    EXPECT_EQ(e->place, (rt::Place{"ReadLeagueInfo", "LeagInfo.ZZZ"}));
    WriteText("leaginfo.zzz", "Name\r\n1");
    textfile::Reader r = textfile::Open("LeagInfo.ZZZ", "ReadLeagueInfo");
    // The file on disk is spelt in lower case, but the place keeps the name asked for, so later
    // stops of this reader show that one.
    EXPECT_EQ(r.place, (rt::Place{"ReadLeagueInfo", "LeagInfo.ZZZ"}));
    EXPECT_EQ(r.ReadLine(30), "Name");
}

}  // namespace
