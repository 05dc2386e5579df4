// A file written all or nothing by its path: a link is followed and stays, the old file keeps
// its permissions, and a file that cannot be written leaves no temporary file.
#include "platform/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "support/temp_dir.h"

using namespace testsupport;

namespace {

int Write(const std::string& path, const std::string& text) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    return wholefile::WriteWholeFile(path, std::span(data, text.size()));
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

TEST(WholeFile, ReplacesTheFileALinkNamesAndKeepsItsPermissions) {
    const TempDir dir;
    std::filesystem::create_directory("real");
    WriteText("real/out.txt", "old");
    ::chmod("real/out.txt", 0640);
    std::filesystem::create_symlink("real/out.txt", "link.txt");
    ASSERT_EQ(Write("link.txt", "new"), 0);
    EXPECT_TRUE(std::filesystem::is_symlink("link.txt"));
    EXPECT_EQ(ReadText("real/out.txt"), "new");
    EXPECT_EQ(ModeOf("real/out.txt"), 0640u);
    ASSERT_EQ(Write("fresh.txt", ""), 0);
    EXPECT_TRUE(Exists("fresh.txt"));
    EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"fresh.txt", "link.txt", "real"}));
    // No temporary file beside the file the link names either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("real"), {}), 1);
}

TEST(WholeFile, AFailureGivesItsErrnoAndChangesNothing) {
    const TempDir dir;
    std::filesystem::create_directory("folder");
    EXPECT_EQ(Write("folder", "x"), EISDIR);
    EXPECT_EQ(Write("missing/out.txt", "x"), ENOENT);
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"folder"});
}

}  // namespace
