// The change journal's records: what a journal's bytes give back, and which records fit a
// league.
#include "league/change_records.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/journal_records.h"

using namespace testsupport;
using changerecords::Kind;
using changerecords::Record;

namespace {

// Eight bytes and their checksum, whatever they hold.
std::vector<std::uint8_t> Sealed(const std::array<std::uint8_t, 8>& payload) {
    // The eight bytes come first and the checksum after them, twelve bytes in all, so a test can
    // hand Decode a record with a sound checksum and any content.
    std::vector<std::uint8_t> bytes(payload.begin(), payload.end());
    const std::uint32_t crc = changerecords::Checksum(payload);
    // The checksum goes in low byte first: 0x11223344 is appended as 44 33 22 11.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    return bytes;
}

// Puts the parts end to end in the order given, so a test can place a bad or an all-zero record at
// a chosen position among sound ones.
std::vector<std::uint8_t> Joined(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> bytes;
    for (const auto& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

// Seven records. The order matters: the tests below damage the last one or the second by its byte
// position and expect the rest, or the record number, to match.
const std::vector<Record> Sample = {ResultRecord(1, 2, 3, 1),     ResultRecord(4, 3, -2, -2),
                                    ResultRecord(2, 1, 99, 0),    ResultRecord(1, 2, -1, -1),
                                    DeductionRecord(5, 12),       Record{},
                                    ChoicesRecord({1, 0, 1, 255})};

TEST(ChangeRecords, EveryKindComesBackAsWritten) {
    const changerecords::Reading reading = changerecords::Decode(JournalBytes(Sample));
    EXPECT_EQ(reading.records, Sample);
    // The checksum is the standard CRC-32, so other tools can read a journal too.
    EXPECT_EQ(changerecords::Checksum(
                  std::vector<std::uint8_t>{'1', '2', '3', '4', '5', '6', '7', '8', '9'}),
              0xCBF43926u);
    // A sound journal reports neither state. The tests below rely on the two being separate: a
    // torn tail keeps the records before it, damage gives none back.
    EXPECT_FALSE(reading.tornTail);
    EXPECT_FALSE(reading.damage);
}

TEST(ChangeRecords, ATornOrFailedLastRecordIsLeftOutAndTheRestKept) {
    const std::vector<std::uint8_t> whole = JournalBytes(Sample);
    // The first six records, which is what must survive when only the seventh is spoilt.
    const std::vector<Record> allButLast(Sample.begin(), Sample.end() - 1);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::vector<Record> records;
    };
    std::vector<Case> cases;
    // A record is twelve bytes, so these cuts leave 11, 7 and 1 bytes of the last one. A cut of 12
    // would leave a shorter but whole journal, with no torn tail.
    for (const std::size_t cut : {1u, 5u, 11u}) {
        cases.push_back(
            {"cut short", {whole.begin(), whole.end() - static_cast<long>(cut)}, allButLast});
    }
    std::vector<std::uint8_t> flipped = whole;
    // The last four bytes are the checksum, so the seventh from the end lies in the payload. One
    // flipped bit is enough, as a CRC-32 catches every single-bit change.
    flipped[flipped.size() - 7] ^= 0x10;  // a value byte of the last record
    cases.push_back({"bad checksum", flipped, allButLast});
    // The journal is preallocated with zeros: a record torn there is followed by them.
    std::vector<std::uint8_t> tornInPlace = whole;
    // Clears the four checksum bytes and the last payload byte, as if only the first seven bytes
    // of the record had been written over the zeros.
    std::fill(tornInPlace.end() - 5, tornInPlace.end(), 0);
    tornInPlace.resize(tornInPlace.size() + 4096, 0);
    cases.push_back({"torn before the preallocated zeros", tornInPlace, allButLast});
    std::vector<std::uint8_t> badInPlace = flipped;
    badInPlace.resize(badInPlace.size() + 100, 0);  // not a whole number of records
    cases.push_back({"bad checksum before the zeros", badInPlace, allButLast});
    // Seven bytes do not make even one record: the result is an empty list with a torn tail, not
    // damage.
    cases.push_back({"only a torn record", {whole.begin(), whole.begin() + 7}, {}});
    for (const Case& c : cases) {
        const changerecords::Reading reading = changerecords::Decode(c.bytes);
        EXPECT_EQ(reading.records, c.records) << c.what;
        EXPECT_TRUE(reading.tornTail) << c.what;
        EXPECT_FALSE(reading.damage) << c.what;
    }
}

TEST(ChangeRecords, ThePreallocatedZerosEndTheRecords) {
    const std::vector<std::uint8_t> whole = JournalBytes(Sample);
    // The tail need not be a whole number of records: 12 is exactly one, while 4096 is 341 records
    // and 4 bytes over.
    for (const std::size_t tail : {0u, 1u, 12u, 4096u, 4097u}) {
        std::vector<std::uint8_t> bytes = whole;
        bytes.resize(bytes.size() + tail, 0);
        const changerecords::Reading reading = changerecords::Decode(bytes);
        EXPECT_EQ(reading.records, Sample) << tail;
        EXPECT_FALSE(reading.tornTail) << tail;
        EXPECT_FALSE(reading.damage) << tail;
    }
    // Nothing but zeros: a journal made, nothing recorded yet.
    EXPECT_TRUE(changerecords::Decode(std::vector<std::uint8_t>(4096, 0)).records.empty());
    // Zeros with a record after them are no preallocated tail.
    const auto gap =
        Joined({JournalBytes({Sample[0]}), std::vector<std::uint8_t>(changerecords::RecordSize, 0),
                JournalBytes({Sample[1]})});
    // The first record is sound, yet it is not given back either: the zeros count as an unreadable
    // record 2 because a record follows them.
    const changerecords::Reading reading = changerecords::Decode(gap);
    EXPECT_TRUE(reading.records.empty());
    ASSERT_TRUE(reading.damage);
    EXPECT_EQ(*reading.damage, "record 2 cannot be read");
}

TEST(ChangeRecords, AnUnreadableRecordBeforeTheLastDamagesTheWholeJournal) {
    std::vector<std::uint8_t> badSum = JournalBytes(Sample);
    // Records lie back to back, so the second starts at RecordSize, and this changes one bit of
    // its fourth byte.
    badSum[changerecords::RecordSize + 3] ^= 1;  // record 2
    // Sound checksums, yet no record the program writes: an unknown kind, and a deduction
    // with a byte where it has none.
    const auto badKind = Joined({Sealed({9, 0, 0, 0, 0, 0, 0, 0}), JournalBytes(Sample)});
    // The seventh payload byte is the stray one. Its checksum is computed over it and matches, so
    // only a check of the content can refuse this record.
    const auto badPadding =
        Joined({JournalBytes({Sample[0]}), Sealed({2, 3, 1, 0, 0, 0, 1, 0}), JournalBytes(Sample)});
    // The last whole record fails its checksum, but a torn one follows it: not the torn tail.
    std::vector<std::uint8_t> badBeforeTorn = JournalBytes(Sample);
    badBeforeTorn[badBeforeTorn.size() - 7] ^= 0x10;
    badBeforeTorn.insert(badBeforeTorn.end(), badBeforeTorn.begin(), badBeforeTorn.begin() + 5);
    // Record numbers in the message count from 1, so the unknown kind placed in front of the
    // sample is record 1.
    for (const auto& [bytes, record] : {std::pair{badSum, 2}, std::pair{badKind, 1},
                                        std::pair{badPadding, 2}, std::pair{badBeforeTorn, 7}}) {
        const changerecords::Reading reading = changerecords::Decode(bytes);
        EXPECT_TRUE(reading.records.empty());
        // Stops the test here when there is no damage, since the next line reads the optional's
        // value.
        ASSERT_TRUE(reading.damage);
        EXPECT_EQ(*reading.damage, "record " + std::to_string(record) + " cannot be read");
    }
}

TEST(ChangeRecords, RecordsThatDoNotFitTheLeagueAreNamed) {
    struct Case {
        Record record;
        const char* misfit;  // nullptr: fits
    };
    // The cases sit on both sides of each limit: team 20 fits and 21 does not, 99 goals or points
    // fit and 100 does not. The negative scores fit only as the pairs -1 -1 and -2 -2; mixed with
    // each other or with a goal count they are refused.
    const Case cases[] = {
        {ResultRecord(1, 20, 2, 0), nullptr},
        {ResultRecord(20, 1, -2, -2), nullptr},
        {ResultRecord(1, 20, -1, -1), nullptr},
        {ResultRecord(1, 25, 1, 0), "a change names team 25 of a league of 20 teams"},
        {ResultRecord(21, 1, 1, 0), "a change names team 21 of a league of 20 teams"},
        {ResultRecord(0, 1, 1, 0), "a change names team 0 of a league of 20 teams"},
        {ResultRecord(3, 3, 1, 0), "a change has team 3 play itself"},
        {ResultRecord(1, 2, 99, 99), nullptr},
        {ResultRecord(1, 2, 100, 0), "a change holds the score 100 0"},
        {ResultRecord(1, 2, 0, -3), "a change holds the score 0 -3"},
        {ResultRecord(1, 2, -1, 2), "a change holds the score -1 2"},
        {ResultRecord(1, 2, -2, -1), "a change holds the score -2 -1"},
        {DeductionRecord(20, 99), nullptr},
        {DeductionRecord(25, 1), "a change names team 25 of a league of 20 teams"},
        {DeductionRecord(2, 100), "a change deducts 100 points"},
        {Record{}, nullptr},
        {ChoicesRecord({1, 1, 1, 7}), nullptr},
        {ChoicesRecord({2, 0, 0, 1}), "a change sets the fixtures order 2"},
    };
    // Each record is checked against a league of 20 teams, the number the expected messages name.
    for (const Case& c : cases) {
        const auto misfit = changerecords::Misfit(c.record, 20);
        const Record& r = c.record;
        // The word "fits" stands for no misfit on both sides, so one comparison covers both
        // outcomes and a null expected text never becomes a string.
        const std::string seen = misfit.value_or("fits");
        EXPECT_EQ(seen, c.misfit ? c.misfit : "fits")
            << static_cast<int>(r.kind) << " " << r.home << " " << r.away << " " << r.homeGoals
            << " " << r.awayGoals << " " << r.deduction;
    }
}

}  // namespace
