#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos_file.h"
#include "support/temp_dir.h"

namespace {

using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

const std::string Journal = ".journal";

std::vector<std::uint8_t> Rec(std::uint8_t first, std::uint8_t last) {
    std::vector<std::uint8_t> r(12, 7);
    r.front() = first;
    r.back() = last;  // a record may end in a zero byte
    return r;
}

// The records at the start of the file, and zeros only after them.
std::vector<std::uint8_t> Records(const std::string& name, std::size_t count) {
    std::vector<std::uint8_t> bytes = ReadBytes(name);
    EXPECT_GE(bytes.size(), count * 12);
    for (std::size_t i = count * 12; i < bytes.size(); ++i) {
        EXPECT_EQ(bytes[i], 0) << "byte " << i;
    }
    bytes.resize(count * 12);
    return bytes;
}

std::vector<std::uint8_t> Joined(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(AppendFlushed, KeepsTheFilePreallocatedAndAppendsAfterItsRecords) {
    const TempDir dir;
    ASSERT_EQ(dosfile::AppendFlushed(Journal, Rec(1, 0)), 0);
    ASSERT_EQ(dosfile::AppendFlushed(Journal, Rec(2, 9)), 0);
    EXPECT_GT(ReadBytes(Journal).size(), 24u);  // zeros ready for the next records
    EXPECT_EQ(Records(Journal, 2), Joined({Rec(1, 0), Rec(2, 9)}));
    // Past the preallocated zeros the file grows by another stretch of them.
    const std::size_t first = ReadBytes(Journal).size();
    for (std::size_t i = 2; i < first / 12 + 2; ++i) {
        ASSERT_EQ(dosfile::AppendFlushed(Journal, Rec(3, 3)), 0);
    }
    EXPECT_GT(ReadBytes(Journal).size(), first);
    const std::vector<std::uint8_t> all = Records(Journal, first / 12 + 2);
    EXPECT_EQ(std::vector(all.begin(), all.begin() + 24), Joined({Rec(1, 0), Rec(2, 9)}));
}

TEST(AppendFlushed, OpensAfreshWhenTheFileWasRemovedReplacedOrIsElsewhere) {
    const TempDir dir;
    ASSERT_EQ(dosfile::AppendFlushed(Journal, Rec(1, 1)), 0);
    ASSERT_EQ(dosfile::RemoveFlushed(Journal), 0);
    ASSERT_EQ(dosfile::AppendFlushed(Journal, Rec(2, 2)), 0);
    EXPECT_EQ(Records(Journal, 1), Rec(2, 2));
    // Written by someone else meanwhile (no zeros after its records): appended after them.
    WriteBytes(Journal, Joined({Rec(4, 0), Rec(5, 5)}));
    ASSERT_EQ(dosfile::AppendFlushed(Journal, Rec(6, 6)), 0);
    EXPECT_EQ(Records(Journal, 3), Joined({Rec(4, 0), Rec(5, 5), Rec(6, 6)}));
    {
        const TempDir other;  // the same name in another directory is another file
        ASSERT_EQ(dosfile::AppendFlushed(Journal, Rec(7, 7)), 0);
        EXPECT_EQ(Records(Journal, 1), Rec(7, 7));
    }
    ASSERT_EQ(dosfile::AppendFlushed(Journal, Rec(8, 8)), 0);
    EXPECT_EQ(Records(Journal, 4), Joined({Rec(4, 0), Rec(5, 5), Rec(6, 6), Rec(8, 8)}));
    ASSERT_EQ(dosfile::RenameFlushed(Journal, Journal + ".bad"), 0);
    ASSERT_EQ(dosfile::AppendFlushed(Journal, Rec(9, 9)), 0);
    EXPECT_EQ(Records(Journal, 1), Rec(9, 9));
}

}  // namespace
