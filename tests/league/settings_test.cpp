/*
 * Checks how the nine-byte Settings.REC record is read, written and range-checked, working on real
 * files in a temporary directory. The record fills two globals: league::Current() takes the team
 * number and league code, settings::Current() the other four values. Each test therefore puts
 * bytes on disk or values in memory, calls a settings function, and compares the opposite side.
 * Where a call has to fail, Stops hands back the error, whose code and place are then compared.
 */
#include "league/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <optional>

#include "league/league_data.h"
#include "platform/runtime_error.h"
#include "support/fatal.h"
#include "support/temp_dir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

using testsupport::Stops;

class SettingsFile : public testing::Test {
  protected:
    void SetUp() override {
        // Both globals outlive a single test; without this reset, a team or league code read by an
        // earlier test could satisfy a later check.
        league::Current() = league::League{};
        settings::Current() = settings::Settings{};
    }
    TempDir dir_;
};

TEST_F(SettingsFile, ReadsEveryFieldAndWritesTheSameNineBytes) {
    // In order: team, teamFixturesByDate, showDivisionLines, stripesOn, stripeColour, length of
    // the code, and three code characters. Team 24 is the highest that reads, since 25 stops.
    const Bytes record{24, 1, 1, 0, 6, 3, 'P', 'R', 'M'};
    WriteBytes("Settings.REC", record);
    settings::ReadSettings();
    const settings::Settings& s = settings::Current();
    EXPECT_EQ(league::Current().currentTeam, 24);
    EXPECT_EQ(s.teamFixturesByDate, 1);
    EXPECT_EQ(s.showDivisionLines, 1);
    EXPECT_EQ(s.stripesOn, 0);
    EXPECT_EQ(s.stripeColour, 6);
    EXPECT_EQ(league::Current().params.leagueCode, "PRM");

    // With the old file gone, the comparison can only succeed on bytes that WriteSettings
    // produced.
    std::remove("Settings.REC");
    settings::WriteSettings();
    EXPECT_EQ(ReadBytes("Settings.REC"), record);
}

TEST_F(SettingsFile, RecordVariantsReadAsTheirFirstNineBytes) {
    struct Case {
        const char* what;
        Bytes file;
        std::string code;
        Bytes written;
    };
    // A length of 200 is cut to 3 and written back as 3. With length 2 the stray 'z' is ignored,
    // and the unused place is written as zero. Colour 9 and the booleans 7 and 255 are not
    // range-checked and survive unchanged.
    const Case cases[] = {
        {"longer file",
         {3, 0, 0, 1, 4, 3, 'a', 'B', 'c', 99, 98, 97},
         "aBc",
         {3, 0, 0, 1, 4, 3, 'a', 'B', 'c'}},
        {"code length above 3",
         {0, 0, 1, 1, 1, 200, 'D', 'I', 'V'},
         "DIV",
         {0, 0, 1, 1, 1, 3, 'D', 'I', 'V'}},
        {"short code", {5, 1, 0, 0, 5, 2, 'L', '2', 'z'}, "L2", {5, 1, 0, 0, 5, 2, 'L', '2', 0}},
        {"empty code", {0, 0, 0, 0, 1, 0, 'x', 'y', 'z'}, "", {0, 0, 0, 0, 1, 0, 0, 0, 0}},
        {"colour outside the cycle and odd booleans",
         {1, 0, 7, 255, 9, 3, 'A', 'B', 'C'},
         "ABC",
         {1, 0, 7, 255, 9, 3, 'A', 'B', 'C'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes("Settings.REC", c.file);
        settings::ReadSettings();
        EXPECT_EQ(league::Current().params.leagueCode, c.code);
        // The case's own file is still there, so the twelve-byte one must shrink to nine bytes,
        // not just have its start overwritten.
        settings::WriteSettings();
        EXPECT_EQ(ReadBytes("Settings.REC"), c.written);
    }
}

TEST_F(SettingsFile, BadFilesStopWithTheirCodes) {
    struct Case {
        const char* what;
        std::optional<Bytes> file;  // nullopt: no file
        int code;
    };
    const Case cases[] = {
        {"missing", std::nullopt, 2},
        {"empty", Bytes{}, 100},
        {"eight bytes", Bytes{0, 0, 0, 0, 1, 3, 'A', 'B'}, 100},
        {"team 25", Bytes{25, 0, 0, 0, 1, 3, 'A', 'B', 'C'}, 201},
        {"team 255", Bytes{255, 0, 0, 0, 1, 3, 'A', 'B', 'C'}, 201},
        {"order 2", Bytes{0, 2, 0, 0, 1, 3, 'A', 'B', 'C'}, 201},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's file, so the nullopt case finds none wherever it stands in
        // the list.
        std::remove("Settings.REC");
        if (c.file) WriteBytes("Settings.REC", *c.file);
        const auto e = Stops(settings::ReadSettings);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->code, c.code);
        EXPECT_EQ(e->place, (rt::Place{"ReadSettings", "Settings.REC"}));
    }
}

TEST_F(SettingsFile, FoundInAnyLetterCaseAndReplacedInPlace) {
    WriteBytes("SETTINGS.rec", {2, 0, 0, 0, 1, 3, 'A', 'B', 'C'});
    settings::ReadSettings();
    EXPECT_EQ(league::Current().currentTeam, 2);
    league::Current().currentTeam = 7;
    settings::WriteSettings();
    // A write under the fixed spelling would leave a second file beside this one on a file system
    // that distinguishes case.
    EXPECT_EQ(testsupport::DirectoryNames(), std::vector<std::string>{"SETTINGS.rec"});
    EXPECT_EQ(ReadBytes("SETTINGS.rec")[0], 7);
}

TEST_F(SettingsFile, OutOfRangeValueInMemoryStopsTheWriteAndKeepsTheFile) {
    const Bytes record{1, 0, 0, 0, 1, 3, 'A', 'B', 'C'};
    struct Case {
        const char* what;
        int team;
        int byDate;
    };
    const Case cases[] = {{"team 25", 25, 0}, {"order 2", 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes("Settings.REC", record);
        // Both values are set in each round, so the second case has a valid team 0 and can stop
        // only because of order 2.
        league::Current().currentTeam = static_cast<league::TeamNumber>(c.team);
        settings::Current().teamFixturesByDate = static_cast<std::uint8_t>(c.byDate);
        const auto e = Stops([] { settings::WriteSettings(); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->code, 201);
        EXPECT_EQ(e->place, (rt::Place{"WriteSettings", "Settings.REC"}));
        // The range check has to come before the file is touched, or a refused write would cost
        // the user the old record.
        EXPECT_EQ(ReadBytes("Settings.REC"), record);
    }
}

TEST_F(SettingsFile, ReadOnlyFileStopsTheWriteWithAccessDenied) {
    const Bytes record{1, 0, 0, 0, 1, 3, 'A', 'B', 'C'};
    WriteBytes("Settings.REC", record);
    chmod("Settings.REC", 0444);
    settings::ReadSettings();
    league::Current().currentTeam = 3;
    const auto e = Stops([] { settings::WriteSettings(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code, 5);
    EXPECT_EQ(ReadBytes("Settings.REC"), record);
}

TEST_F(SettingsFile, PackAndUnpackCheckTheirRanges) {
    league::Current().currentTeam = 12;
    // Only three characters fit, so packing stores "LON" with length 3, while the name in memory
    // stays whole.
    league::Current().params.leagueCode = "LONGER";
    settings::Current() = settings::Settings{1, 0, 1, 5};
    const settings::SettingsRecord packed = settings::PackSettings();
    EXPECT_EQ(packed, (settings::SettingsRecord{12, 1, 0, 1, 5, 3, 'L', 'O', 'N'}));

    // Order 3 is out of range and the code length is 0. Had the code been assigned before the
    // check, leagueCode would now be empty.
    const auto e = Stops([] { settings::UnpackSettings({0, 3, 0, 0, 1, 0, 0, 0, 0}); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code, 201);
    EXPECT_EQ(league::Current().params.leagueCode, "LONGER");  // nothing taken over
}

}  // namespace
