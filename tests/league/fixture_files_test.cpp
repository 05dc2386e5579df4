/*
 * Checks how the dates and scores of a league's matches are read from Fixtures.TST and Scores.TST,
 * and how the scores are written back and cleared. The tests share one global league, rebuilt
 * before each of them, and files named without a path. A typical test writes both texts, runs the
 * read, then looks at the cells or at the error that stopped it. The read takes the two files in
 * step, cell by cell, so the first bad number in that joint order decides which file and code are
 * reported.
 */
#include "league/fixture_files.h"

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

using testsupport::ReadText;
using testsupport::TempDir;
using testsupport::WriteText;

using testsupport::Stops;

// Numbers 1, 2, 3.. for the cells of a league in cell order, laid out by `layout`.
std::string Counting(int teams, const std::string& pairSep, const std::string& cellSep,
                     const std::string& lineEnd) {
    // Each pair ends in cellSep, even the last of a row, and lineEnd follows it. Three teams give
    // six cells and the numbers 1 to 12; cell (2, 1) gets 5 and 6. Used as dates, the pairs run
    // from 1/2 to 11/12 and are all real. A fourth team would bring the pair 13 14, whose month is
    // refused.
    std::string text;
    int n = 1;
    for (int i = 1; i <= teams; ++i) {
        for (int j = 1; j <= teams; ++j) {
            if (i == j) continue;
            text += std::to_string(n) + pairSep + std::to_string(n + 1) + cellSep;
            n += 2;
        }
        text += lineEnd;
    }
    return text;
}

class FixtureFiles : public testing::Test {
  protected:
    // The league is global, so rebuilding it here keeps cells changed by one test out of the next.
    // Tests needing another size call BuildLeague again.
    void SetUp() override { testsupport::BuildLeague(3); }
    static league::FixtureCell& Cell(int i, int j) { return league::Cell(i, j); }
    // Held for its lifetime alone; no test names it. Googletest constructs a new fixture object
    // for each test, so each gets its own directory.
    TempDir dir_;
};

TEST_F(FixtureFiles, AnyLayoutOfTheNumbersFillsTheSameCells) {
    // Line breaks carry no meaning to the read: the first layout puts all rows on one line, the
    // second puts each number on its own. In the last two, the text after the twelfth number must
    // not disturb the cells.
    const std::string layouts[] = {
        Counting(3, " ", " ", ""),
        Counting(3, "\n", "\n", ""),
        Counting(3, " ", " ", "\r\n"),
        Counting(3, "\t", "\r\n\r\n", "  ") + "\x1a" + "junk",
        Counting(3, " ", " ", "\r\n") + "77 88 99\r\n",
    };
    for (const std::string& layout : layouts) {
        SCOPED_TRACE(testing::PrintToString(layout));
        WriteText("Fixtures.TST", layout);
        WriteText("Scores.TST", layout);
        fixturefiles::ReadFixturesAndScores();
        // Row by row with the diagonal left out, the order the files use. Both files hold the same
        // text, so a cell's day and home goals are both n, its month and away goals both n + 1.
        const std::pair<int, int> cellOrder[] = {{1, 2}, {1, 3}, {2, 1}, {2, 3}, {3, 1}, {3, 2}};
        int n = 1;
        for (const auto& [i, j] : cellOrder) {
            SCOPED_TRACE(testing::Message() << "cell " << i << "," << j);
            EXPECT_EQ(Cell(i, j).day, n);
            EXPECT_EQ(Cell(i, j).month, n + 1);
            EXPECT_EQ(Cell(i, j).homeGoals, n);
            EXPECT_EQ(Cell(i, j).awayGoals, n + 1);
            n += 2;
        }
    }
}

TEST_F(FixtureFiles, CellsTheFilesDoNotListAndTheRecordsAreLeftAlone) {
    // Three cells outside the files' reach get marker values: one on the diagonal, one in the row
    // past the last team, one in row 0.
    league::Current().fixtures[1][1].homeGoals = 42;
    league::Current().fixtures[4][1].day = 9;
    league::Current().fixtures[0][2].month = 3;
    testsupport::SetRecord(2, 1, 0, 0, 3, 0);
    // A copy, not a reference, since a reference would compare the record with itself after the
    // read.
    const league::TeamRecord before = league::Current().teams[2];
    WriteText("Fixtures.TST", Counting(3, " ", " ", ""));
    WriteText("Scores.TST", "5 0 5 0 5 0 5 0 5 0 5 0");
    fixturefiles::ReadFixturesAndScores();
    EXPECT_EQ(league::Current().fixtures[1][1].homeGoals, 42);
    EXPECT_EQ(league::Current().fixtures[4][1].day, 9);
    EXPECT_EQ(league::Current().fixtures[0][2].month, 3);
    EXPECT_EQ(league::Current().teams[2], before);
    // Cell (1, 2) now holds 5-0, yet team 1 has no game played: reading scores fills cells and
    // posts nothing to the table.
    EXPECT_EQ(league::Current().teams[1].played, 0);
}

// A missing number would be an undated match or a 0-0 draw never posted to the table: a
// file that ends before its last cell is refused as a record file is.
TEST_F(FixtureFiles, AFileThatEndsBeforeItsLastCellStopsWith100) {
    const std::string dates = "1 8 2 8 3 8 4 8 5 8 6 8";
    const std::string scores = "1 0 1 0 1 0 1 0 1 0 1 0";
    struct Case {
        std::string fixtures;
        std::string scores;
        const char* file;  // nullptr: loads
    };
    // Six cells need twelve numbers in each file. Whatever follows the twelfth is not looked at,
    // so " 99 x" loads although x is no number. Trailing blanks do not stand in for a missing
    // number, and \x1a ends the text even with enough numbers behind it. When both files are
    // empty, Fixtures.TST is named because it is read first.
    const Case cases[] = {
        {dates, scores, nullptr},
        {dates + " 99 x", scores + "\r\n\x1a", nullptr},
        {"1 8 2 8 3 8 4 8 5 8 6", scores, "Fixtures.TST"},
        {dates, "1 0 1 0 1 0 1 0 1 0 1", "Scores.TST"},
        {dates, "1 0 1 0 1 0 1 0 1 0 1 \r\n \t", "Scores.TST"},
        {"1 8 2 8 3 8\x1a 4 8 5 8 6 8", scores, "Fixtures.TST"},
        {"", "", "Fixtures.TST"},
        {dates, "", "Scores.TST"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << testing::PrintToString(c.fixtures) << " / "
                                        << testing::PrintToString(c.scores));
        WriteText("Fixtures.TST", c.fixtures);
        WriteText("Scores.TST", c.scores);
        const auto e = Stops(fixturefiles::ReadFixturesAndScores);
        if (c.file == nullptr) {
            EXPECT_FALSE(e);
            // The last cell in file order, so its values show that the read got to the end.
            EXPECT_EQ(Cell(3, 2).Date(), (league::SeasonDate{6, 8}));
            EXPECT_EQ(Cell(3, 2).awayGoals, 0);
            continue;
        }
        // ASSERT leaves the test on failure, which keeps the lines below from dereferencing an
        // empty result.
        ASSERT_TRUE(e);
        EXPECT_EQ(e->code, 100);
        EXPECT_EQ(e->place, (rt::Place{"ReadFixturesAndScores", c.file}));
    }
}

// A date that is not a date would stop the program the first time it is shown, or make a
// search for a fixture date run on: each cell's date must be a real one.
TEST_F(FixtureFiles, EveryCellsDateMustBeARealDate) {
    // Two teams leave just the cells (1, 2) and (2, 1). The first always gets 5 9, a good date, so
    // a refusal can come only from the date under test.
    testsupport::BuildLeague(2);
    WriteText("Scores.TST", "-1 -1 -1 -1");
    struct Case {
        const char* date;  // of cell (2, 1)
        bool accepted;
    };
    // Dates carry no year, so 29 2 is accepted. 65535 fits the 16-bit day field and is refused as
    // a date, not as a number too large to store.
    const Case cases[] = {
        {"1 1", true},   {"31 12", true}, {"29 2", true},   {"30 6", true},     {"31 8", true},
        {"0 0", false},  {"0 8", false},  {"1 0", false},   {"1 13", false},    {"32 1", false},
        {"31 6", false}, {"30 2", false}, {"31 11", false}, {"65535 1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        WriteText("Fixtures.TST", std::string("5 9 ") + c.date);
        const auto e = Stops(fixturefiles::ReadFixturesAndScores);
        EXPECT_EQ(!e, c.accepted);
        if (e) {
            EXPECT_EQ(e->code, 201);
            EXPECT_EQ(e->place, (rt::Place{"ReadFixturesAndScores", "Fixtures.TST"}));
        }
    }
}

// Text that is not a number stops with 106, a number outside its field with 201. Dates are
// unsigned 16-bit and goals signed 16-bit, so -1 is refused as a month but accepted as a score.
TEST_F(FixtureFiles, NumbersAreCheckedAgainstTheirFieldRanges) {
    struct Case {
        std::string fixtures;
        std::string scores;
        int code;  // 0: loads
        const char* file;
    };
    const std::string goodDates = Counting(3, " ", " ", "\r\n");
    // The fifth pair belongs to cell (3, 1) and holds both ends of the signed 16-bit range. The
    // failing cases go one past them, with 32768 and -32769.
    const std::string goodScores = "-1 -1 -2 -2 0 0 99 99 -32768 32767 5 5";
    // Most failing texts are far too short for six cells, yet do not give code 100: the read stops
    // at the bad number before it reaches the end.
    const Case cases[] = {
        {goodDates, goodScores, 0, ""},
        {"1 -1", goodScores, 201, "Fixtures.TST"},
        {"1 8 65536 8", goodScores, 201, "Fixtures.TST"},
        {"1 8 x 8", goodScores, 106, "Fixtures.TST"},
        {"1 8 2 8e", goodScores, 106, "Fixtures.TST"},
        {goodDates, "0 32768", 201, "Scores.TST"},
        {goodDates, "-32769", 201, "Scores.TST"},
        {goodDates, "0 0 1 O", 106, "Scores.TST"},
        {goodDates, "0 0 1 -", 106, "Scores.TST"},
        // Cell by cell, fixtures first: the scores of cell 1 are read before the dates of
        // cell 2.
        {"1 8 2 x", "1 x", 106, "Scores.TST"},
        {"1 8 2 99999", "1 0 x", 201, "Fixtures.TST"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << testing::PrintToString(c.fixtures) << " / "
                                        << testing::PrintToString(c.scores));
        WriteText("Fixtures.TST", c.fixtures);
        WriteText("Scores.TST", c.scores);
        const auto e = Stops(fixturefiles::ReadFixturesAndScores);
        if (c.code == 0) {
            EXPECT_FALSE(e);
            EXPECT_EQ(Cell(3, 1).homeGoals, -32768);
            EXPECT_EQ(Cell(3, 1).awayGoals, 32767);
            EXPECT_EQ(Cell(1, 3).day, 3);
            continue;
        }
        ASSERT_TRUE(e);
        EXPECT_EQ(e->code, c.code);
        EXPECT_EQ(e->place, (rt::Place{"ReadFixturesAndScores", c.file}));
    }
}

TEST_F(FixtureFiles, MissingFixturesFileIsFoundBeforeTheScoresFile) {
    const auto e = Stops(fixturefiles::ReadFixturesAndScores);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code, 2);
    EXPECT_EQ(e->place, (rt::Place{"ReadFixturesAndScores", "Fixtures.TST"}));
    // Dates for the first cell only. The missing Scores.TST is still what gets reported, with code
    // 2, and not the early end of this file with 100.
    WriteText("Fixtures.TST", "1 8");
    const auto s = Stops(fixturefiles::ReadFixturesAndScores);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->code, 2);
    EXPECT_EQ(s->place, (rt::Place{"ReadFixturesAndScores", "Scores.TST"}));
}

TEST_F(FixtureFiles, ScoresAreWrittenOneHomeTeamPerLine) {
    Cell(1, 2).homeGoals = 3;
    Cell(1, 2).awayGoals = 1;
    Cell(3, 1).homeGoals = league::Postponed;
    Cell(3, 1).awayGoals = league::Postponed;
    Cell(2, 2).homeGoals = 7;  // the diagonal is never written
    fixturefiles::WriteScores();
    // A space follows each number, also the last before \r\n. Unplayed cells are written as -1 -1
    // and postponed ones as -2 -2, so every line has the same count of numbers.
    const std::string written = "3 1 -1 -1 \r\n-1 -1 -1 -1 \r\n-2 -2 -1 -1 \r\n";
    EXPECT_EQ(ReadText("Scores.TST"), written);

    // Read back into a cleared matrix, and written again: the same bytes.
    fixturefiles::ClearAllScores();
    // The read needs both files and WriteScores makes only the scores, so dates must be supplied
    // here.
    WriteText("Fixtures.TST", Counting(3, " ", " ", ""));
    fixturefiles::ReadFixturesAndScores();
    EXPECT_EQ(Cell(1, 2).homeGoals, 3);
    EXPECT_EQ(Cell(3, 1).awayGoals, league::Postponed);
    // Removed so that the bytes compared below can come only from the second write.
    std::remove("Scores.TST");
    fixturefiles::WriteScores();
    EXPECT_EQ(ReadText("Scores.TST"), written);
}

TEST_F(FixtureFiles, TwoTeamLeagueWritesOneCellPerLine) {
    testsupport::BuildLeague(2);
    Cell(1, 2).homeGoals = 0;
    Cell(1, 2).awayGoals = 12;
    Cell(2, 1).homeGoals = -32768;
    Cell(2, 1).awayGoals = 32767;
    fixturefiles::WriteScores();
    EXPECT_EQ(ReadText("Scores.TST"), "0 12 \r\n-32768 32767 \r\n");
}

TEST_F(FixtureFiles, ClearAllScoresMarksEveryCellUnplayedAndKeepsTheDates) {
    testsupport::BuildLeague(24);
    // Row 0 and column 0 are filled as well. The clear covers 1 to 24 in both directions, diagonal
    // included, and must leave the 4s in row 0 and column 0.
    for (int i = 0; i <= 24; ++i)
        for (int j = 0; j <= 24; ++j) Cell(i, j).homeGoals = 4;
    const std::uint16_t day = Cell(5, 6).day;
    fixturefiles::ClearAllScores();
    EXPECT_EQ(Cell(5, 6).day, day);
    EXPECT_EQ(Cell(24, 24).homeGoals, league::NotPlayed);
    EXPECT_EQ(Cell(24, 23).awayGoals, league::NotPlayed);
    EXPECT_EQ(Cell(0, 3).homeGoals, 4);
    EXPECT_EQ(Cell(3, 0).homeGoals, 4);
    fixturefiles::WriteScores();
    const std::string text = ReadText("Scores.TST");
    std::string line;
    // 23 pairs, one for each opponent; the diagonal adds nothing to a line.
    for (int j = 1; j < 24; ++j) line += "-1 -1 ";
    std::string all;
    for (int i = 1; i <= 24; ++i) all += line + "\r\n";
    EXPECT_EQ(text, all);
}

TEST_F(FixtureFiles, ScoresFileInAnotherCaseIsReplacedInPlaceAndAReadOnlyOneKept) {
    WriteText("scores.tst", "old");
    fixturefiles::WriteScores();
    // The existing file is found whatever its case and keeps its name; a second file called
    // Scores.TST would make this list longer.
    EXPECT_EQ(testsupport::DirectoryNames(), std::vector<std::string>{"scores.tst"});
    EXPECT_EQ(ReadText("scores.tst"), "-1 -1 -1 -1 \r\n-1 -1 -1 -1 \r\n-1 -1 -1 -1 \r\n");

    chmod("scores.tst", 0444);
    // Changes what a write would produce: had it gone through, the file would begin with 1 -1 and
    // the last check would fail.
    Cell(1, 2).homeGoals = 1;
    const auto e = Stops([] { fixturefiles::WriteScores(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code, 5);
    // The error carries the name the program uses, not the spelling on disk.
    EXPECT_EQ(e->place, (rt::Place{"WriteScores", "Scores.TST"}));
    EXPECT_EQ(ReadText("scores.tst"), "-1 -1 -1 -1 \r\n-1 -1 -1 -1 \r\n-1 -1 -1 -1 \r\n");
}

}  // namespace
