/*
 * Tests the league table file, a run of fixed-size team records, from the layout of one record up
 * to whole reads and writes. The fixture builds a league of three teams with the code TST, and
 * from that league the reader takes both the file's name and the number of records it expects.
 * Records are made either as raw byte patterns or by EncodeRecord, and results are checked in
 * league::Current() or as bytes on disk.
 */
#include "league/league_table_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <optional>

#include "league/league_data.h"
#include "platform/runtime_error.h"
#include "support/fatal.h"
#include "support/league_builder.h"
#include "support/temp_dir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

using testsupport::Stops;

// A record whose every field holds a different value, so a field in the wrong place shows.
Bytes DistinctRecord(std::uint8_t seed) {
    Bytes r(tablefile::RecordBytes);
    // The sum wraps at 256: with seed 200, byte 8 is 200 + 56 = 256, stored as 0. Since 7 is odd,
    // the pattern does not repeat within 256 bytes.
    for (std::size_t i = 0; i < r.size(); ++i) r[i] = static_cast<std::uint8_t>(seed + i * 7);
    r[0] = 4;  // name length; the 11 bytes after the name are kept as they are
    return r;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

Bytes NamedRecord(const std::string& name, std::int16_t points = 0) {
    league::TeamRecord r;
    r.name.Assign(name);
    r.points = points;
    // Built by the code under test, so these records suit tests of whole files; the byte offsets
    // are pinned separately in LeagueTableRecord.
    const auto a = tablefile::EncodeRecord(r);
    return {a.begin(), a.end()};
}

class LeagueTableFile : public testing::Test {
  protected:
    void SetUp() override { testsupport::BuildLeague(3); }
    TempDir dir_;
};

TEST(LeagueTableRecord, FieldsSitAtTheirOffsetsLittleEndian) {
    league::TeamRecord r;
    r.name.length = 3;
    // Only the first three characters belong to the name. The others stand for leftovers, which
    // must reach bytes 4 to 15 of the record unchanged.
    r.name.chars = {'A', 'b', 'c', 0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    r.played = 0x0102;
    r.home = {1, 2, 3, 4, 5};
    r.away = {6, 7, 8, 9, 10};
    r.overall = {11, 12, 13, 14, -2};
    r.goalDifference = -300;
    r.points = 0x7FFF;
    r.pointsDeducted = 99;
    const auto b = tablefile::EncodeRecord(r);
    // Puts the low byte first and gives an unsigned value, so negative fields appear as 65536 plus
    // the number: -2 as 0xFFFE and -300 as 65236.
    const auto word = [&](std::size_t at) { return b[at] | (b[at + 1] << 8); };
    EXPECT_EQ(b[0], 3);
    EXPECT_EQ(b[4], 0xFF);
    EXPECT_EQ(b[15], 11);
    EXPECT_EQ(word(16), 0x0102);
    EXPECT_EQ(word(18), 1);   // home won
    EXPECT_EQ(word(26), 5);   // home goals against
    EXPECT_EQ(word(28), 6);   // away won
    EXPECT_EQ(word(38), 11);  // overall won
    EXPECT_EQ(word(46), 0xFFFE);
    EXPECT_EQ(word(48), 0x10000 - 300);
    EXPECT_EQ(word(50), 0x7FFF);
    EXPECT_EQ(word(52), 99);
    EXPECT_EQ(tablefile::DecodeRecord(b.data()), r);
}

TEST_F(LeagueTableFile, ReadThenWriteGivesTheSameBytesIncludingBytesAfterTheName) {
    const Bytes file = Concat({DistinctRecord(1), DistinctRecord(100), DistinctRecord(200)});
    WriteBytes("LeagTabl.TST", file);
    tablefile::ReadLeagueTable();
    EXPECT_EQ(league::Current().teams[2].name.length, 4);
    // Removed so that the comparison cannot succeed on the file written by the test itself.
    std::remove("LeagTabl.TST");
    tablefile::WriteLeagueTable();
    EXPECT_EQ(ReadBytes("LeagTabl.TST"), file);
}

TEST_F(LeagueTableFile, ExtraRecordsAreIgnoredAndDroppedByTheNextWrite) {
    const Bytes three = Concat({NamedRecord("A"), NamedRecord("B"), NamedRecord("C")});
    // A fourth record and three stray bytes follow the three that the league has room for.
    WriteBytes("LeagTabl.TST", Concat({three, NamedRecord("D", 50), Bytes{1, 2, 3}}));
    tablefile::ReadLeagueTable();
    // Slot 4 lies past the league's team count and must stay empty.
    EXPECT_EQ(league::Current().teams[4].name.Text(), "");
    tablefile::WriteLeagueTable();
    EXPECT_EQ(ReadBytes("LeagTabl.TST"), three);
}

TEST_F(LeagueTableFile, RecordsReplaceTheOldOnesAndTheTableIsSorted) {
    // An order left over from before; the read has to replace it with one that follows the new
    // points.
    league::Current().tableOrder = {0, 3, 1, 2};
    league::Current().teams[2].pointsDeducted = 7;
    WriteBytes("LeagTabl.TST",
               Concat({NamedRecord("Low", 1), NamedRecord("High", 9), NamedRecord("Mid", 4)}));
    tablefile::ReadLeagueTable();
    const league::League& lg = league::Current();
    EXPECT_EQ(lg.teams[1].name.Text(), "Low");
    EXPECT_EQ(lg.teams[2].pointsDeducted, 0);
    // tableOrder goes from position to team number: team 2 leads with 9 points, then team 3 with 4
    // and team 1 with 1.
    EXPECT_EQ(lg.tableOrder[1], 2);
    EXPECT_EQ(lg.tableOrder[2], 3);
    EXPECT_EQ(lg.tableOrder[3], 1);
}

TEST_F(LeagueTableFile, EqualTeamsStayInTeamNumberOrder) {
    // The old order is the reverse of the one expected, so a sort that merely left equal teams
    // where they stood would fail here.
    league::Current().tableOrder = {0, 3, 2, 1};
    WriteBytes("LeagTabl.TST", Concat({NamedRecord("X"), NamedRecord("Y"), NamedRecord("Z")}));
    tablefile::ReadLeagueTable();
    const league::League& lg = league::Current();
    EXPECT_EQ((std::vector<int>{lg.tableOrder[1], lg.tableOrder[2], lg.tableOrder[3]}),
              (std::vector<int>{1, 2, 3}));
}

TEST_F(LeagueTableFile, MissingOrShortFileStops) {
    struct Case {
        const char* what;
        std::optional<std::size_t> size;  // nullopt: no file
        int code;
    };
    const Case cases[] = {
        {"missing", std::nullopt, 2},
        {"empty", 0, 100},
        {"two records", 2 * tablefile::RecordBytes, 100},
        {"one byte short", 3 * tablefile::RecordBytes - 1, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the file of the round before. In the first round there is none, and the failed
        // remove does no harm.
        std::remove("LeagTabl.TST");
        if (c.size) WriteBytes("LeagTabl.TST", Bytes(*c.size, 0));
        const auto e = Stops(tablefile::ReadLeagueTable);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->code, c.code);
        EXPECT_EQ(e->place, (rt::Place{"ReadLeagueTable", "LeagTabl.TST"}));
    }
}

TEST_F(LeagueTableFile, FileInAnotherLetterCaseIsReadAndReplacedInPlace) {
    WriteBytes("leagtabl.tst", Concat({NamedRecord("A"), NamedRecord("B"), NamedRecord("C")}));
    tablefile::ReadLeagueTable();
    league::Current().teams[1].points = 3;
    tablefile::WriteLeagueTable();
    EXPECT_EQ(testsupport::DirectoryNames(), std::vector<std::string>{"leagtabl.tst"});
    // Byte 50 is the low byte of the points in the first record, that of team 1.
    EXPECT_EQ(ReadBytes("leagtabl.tst")[50], 3);
}

TEST_F(LeagueTableFile, FailedWriteStopsAndKeepsTheOldFile) {
    // These names differ from those of the league in memory, so a write that got through would
    // show in the bytes.
    const Bytes old = Concat({NamedRecord("A"), NamedRecord("B"), NamedRecord("C")});
    WriteBytes("LeagTabl.TST", old);
    chmod("LeagTabl.TST", 0444);
    const auto e = Stops([] { tablefile::WriteLeagueTable(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code, 5);
    EXPECT_EQ(e->place, (rt::Place{"WriteLeagueTable", "LeagTabl.TST"}));
    EXPECT_EQ(ReadBytes("LeagTabl.TST"), old);
}

}  // namespace
