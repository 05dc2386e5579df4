// The league table screen, headless: the table's cells and colours, the marks, the stripes,
// the boundary lines, the colour buttons and the key to symbols.
#include "league/league_table_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "league/league_data.h"
#include "league/settings.h"
#include "platform/cp437.h"
#include "platform/headless.h"
#include "platform/video.h"
#include "print/printer.h"
#include "shell/startup.h"
#include "support/league_builder.h"
#include "support/program.h"
#include "support/temp_dir.h"
#include "ui/mouse.h"
#include "ui/screen.h"

using namespace testsupport;

namespace {

// Screen cells from..to of a row as UTF-8, to compare with the box drawing as it looks.
std::string Cells(int row, int from = 1, int to = video::Columns) {
    std::string s;
    // Each screen byte becomes its UTF-8 form. A box character then takes three bytes, so the
    // string can be longer than the number of cells it covers.
    for (int c = from; c <= to; ++c) s += cp437::ToUtf8(video::CharAt(c, row));
    return s;
}

std::uint8_t Background(int column, int row) {
    // Bits 4 to 6 are the background and bit 7 is blinking, which the mask drops: 0xDF gives 13
    // after the shift and 5 after the mask.
    return static_cast<std::uint8_t>((video::AttributeAt(column, row) >> 4) & 0x07);
}

// Each line is 76 characters wide. Drawn from column 3 it ends in column 78, hence the 3 and 78 in
// the tests below.
const std::vector<std::string> HeadingLines = {
    "┌──┬───────────────┬──┬──────────────┬──────────────┬──────────────┬───────┐",
    "│  │               │  │  Home Record │  Away Record │    Overall   │       │",
    "│Ps│     Team      │ P│ W  D  L  F  A│ W  D  L  F  A│ W  D  L  F  A│ Gd Pts│",
    "├──┼───────────────┼──┼──────────────┼──────────────┼──────────────┼───────┤",
};
const std::string BoundaryLine =
    "│--│---------------│--│--------------│--------------│--------------│-------│";
const std::string BottomLine =
    "└──┴───────────────┴──┴──────────────┴──────────────┴──────────────┴───────┘";

// Six teams, ten games a season, all played: team 3 are champions, team 1 promoted with it,
// team 5 relegated. The order is kept in positions, not team numbers, to show that the table
// draws it as it stands.
void BuildFinishedLeague() {
    BuildLeague(6);
    league::LeagueParameters& p = league::Current().params;
    p.promotionPlaces = 2;
    p.promotionZoneExtra = 0;
    // One team down makes position 5 the last safe one, and the zone of one place above it puts a
    // further boundary after position 4.
    p.relegationPlaces = 1;
    p.relegationZoneExtra = 1;
    SetRecord(3, 9, 1, 0, 25, 5);   // 28 points
    SetRecord(1, 6, 2, 2, 18, 10);  // 20
    SetRecord(2, 4, 3, 3, 12, 12);  // 15
    SetRecord(4, 3, 3, 4, 10, 15);  // 12
    SetRecord(6, 2, 4, 4, 9, 14);   // 10
    SetRecord(5, 1, 2, 7, 5, 23);   // 5
    const league::TeamNumber order[] = {3, 1, 2, 4, 6, 5};
    // Positions count from 1, so the copy starts behind element 0.
    std::ranges::copy(order, league::Current().tableOrder.begin() + 1);
}

class LeagueTable : public ::testing::Test {
  protected:
    void SetUp() override {
        FreshProcess();
        mouse::MousePresent();
        mouse::SetMouseRows(50);
        BuildFinishedLeague();
        screen::ResetScreen();
    }
};

// Runs the screen on the clicks queued so far and stops where it waits for the next one.
void RunScreenUntilScriptEnds() {
    // The screen loops until its Main Menu button is clicked, so a script without that click ends
    // in ScriptExhausted. What was drawn and what was set stay behind for the checks, and a later
    // run carries on from those settings.
    try {
        leaguetable::LeagueTableScreen();
        ADD_FAILURE() << "the screen returned";
    } catch (const headless::ScriptExhausted&) {
    }
}

// Where the screen's buttons are.
void ClickStripes() {
    // Column first, then row. The click is only queued; it takes effect when the screen is next
    // run.
    headless::QueueClick(12, 41);
}
void ClickDivision() {
    headless::QueueClick(36, 41);
}
void ClickPrevious() {
    // Columns 11 and 19 of row 47 are where the two arrows stand, on either side of the colour
    // sample.
    headless::QueueClick(11, 47);
}
void ClickNext() {
    headless::QueueClick(19, 47);
}
void ClickShowKey() {
    headless::QueueClick(57, 43);
}
void ClickReturn() {
    headless::QueueClick(70, 43);
}

TEST_F(LeagueTable, DrawsEveryRowAsWrittenInTheOrderItIsGiven) {
    // Set by hand after the records, to get two digits with a minus sign and, on the next line,
    // one digit with a plus. The sign keeps its own column, so 5 is drawn as "+ 5".
    league::Team(1).goalDifference = -12;  // as shown: a minus sign, then 12
    league::Team(2).goalDifference = 5;
    video::GotoXY(1, 20);
    // The box starts at column 3, row 7, with boundary lines and stripes both off. The heading
    // takes rows 7 to 10, the six teams rows 11 to 16 and the bottom line row 17.
    leaguetable::DrawLeagueTable(3, 7, false, false);
    for (int i = 0; const std::string& line : HeadingLines) {
        EXPECT_EQ(Cells(7 + i, 3, 78), line) << i;
        ++i;
    }
    const std::vector<std::string> rows = {
        "│Ch│Team 3         │10│ 9  1  0 25  5│ 0  0  0  0  0│ 9  1  0 25  5│+20  28│",
        "│ P│Team 1         │10│ 6  2  2 18 10│ 0  0  0  0  0│ 6  2  2 18 10│-12  20│",
        "│ 3│Team 2         │10│ 4  3  3 12 12│ 0  0  0  0  0│ 4  3  3 12 12│+ 5  15│",
        "│ 4│Team 4         │10│ 3  3  4 10 15│ 0  0  0  0  0│ 3  3  4 10 15│- 5  12│",
        "│ 5│Team 6         │10│ 2  4  4  9 14│ 0  0  0  0  0│ 2  4  4  9 14│- 5  10│",
        "│ R│Team 5         │10│ 1  2  7  5 23│ 0  0  0  0  0│ 1  2  7  5 23│-18   5│",
    };
    for (int i = 0; const std::string& row : rows) {
        EXPECT_EQ(Cells(11 + i, 3, 78), row) << i;
        ++i;
    }
    EXPECT_EQ(Cells(17, 3, 78), BottomLine);
    league::Team(2).goalDifference = 0;
    leaguetable::DrawLeagueTable(3, 7, false, false);
    // Zero carries no sign. Columns 71 to 73 are the goal difference, and row 13 is the third
    // position, held by team 2.
    EXPECT_EQ(Cells(13, 71, 73), "  0");
    // Light grey on black, left of the box untouched; the cursor under the box, and the
    // caller's window and colours back.
    EXPECT_EQ(video::AttributeAt(10, 13), 0x07);
    // Column 2 lies just outside the box and must keep the screen's own colours.
    EXPECT_EQ(video::AttributeAt(2, 13), 0x17);
    EXPECT_EQ(video::CursorColumn(), 3);
    EXPECT_EQ(video::CursorRow(), 18);
    EXPECT_EQ(video::TextAttr(), 0x17);
    // The high byte is the last row and the low byte the last column, both counted from 0: row 49
    // and column 80.
    EXPECT_EQ(video::WindMax(), (48 << 8) | 79);
}

struct MarkCase {
    const char* name;
    // Run after the fixture has built the finished league, so a case states only what differs from
    // it.
    void (*adjust)();
    std::vector<std::string> marks;  // by position
    std::vector<std::uint8_t> attributes;
};

// GoogleTest calls this to show the parameter in its messages. The description cannot serve as the
// test's name, because spaces are not allowed there; the suite uses Case0, Case1 and so on.
void PrintTo(const MarkCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr std::uint8_t Deducted = 0x8D;  // blinking light magenta on black
// Blinking white on black: the top bit blinks, the next three are the background and the low four
// the text colour.
constexpr std::uint8_t Champions = 0x8F;
constexpr std::uint8_t Relegated = 0x0C;
constexpr std::uint8_t Promoted = 0x0A;
constexpr std::uint8_t Plain = 0x07;

class Marks : public LeagueTable, public ::testing::WithParamInterface<MarkCase> {};

// The rules are tried in order, so a team for which several hold gets the first one's mark.
// Position p is drawn on row 10 + p, and column 5 is the second of the mark's two cells.
TEST_P(Marks, FirstRuleThatAppliesDecidesTheMarkAndItsColour) {
    const MarkCase& c = GetParam();
    c.adjust();
    leaguetable::DrawLeagueTable(3, 7, false, false);
    for (int p = 1; p <= 6; ++p) {
        SCOPED_TRACE(p);
        const auto byPosition = static_cast<std::size_t>(p - 1);
        EXPECT_EQ(Cells(10 + p, 4, 5), c.marks[byPosition]);
        EXPECT_EQ(video::AttributeAt(5, 10 + p), c.attributes[byPosition]);
        EXPECT_EQ(video::AttributeAt(6, 10 + p), Plain);  // light grey again after the mark
    }
}

// A fate is marked only once it is certain, counting 3 points for each of the ten games that a
// team still has to play. The finished league settles every fate, and the later cases reopen some
// of them.
INSTANTIATE_TEST_SUITE_P(
    Cases, Marks,
    ::testing::Values(
        MarkCase{"settled",
                 [] {},
                 {"Ch", " P", " 3", " 4", " 5", " R"},
                 {Champions, Promoted, Plain, Plain, Plain, Relegated}},
        MarkCase{"deductions beat every other mark",
                 [] {
                     SetRecord(3, 9, 1, 0, 25, 5, 2);  // still certain champions on 26
                     // The last argument is the deduction. Team 5 falls from 5 points to 4 and is
                     // still certain to go down, yet shows the star and not the R.
                     SetRecord(5, 1, 2, 7, 5, 23, 1);
                     SetRecord(2, 4, 3, 3, 12, 12, 1);
                 },
                 {" *", " P", " *", " 4", " 5", " *"},
                 {Deducted, Promoted, Deducted, Plain, Plain, Deducted}},
        MarkCase{"games left keep the fates open",
                 [] {
                     // Team 1 could end on 26 + 2 × 3 = 32, above the leader's 28, so there is no
                     // champion yet. Third has finished on 15, which already makes both leading
                     // teams sure of promotion.
                     league::Team(1).points = 26;  // second can still catch the leader
                     league::Team(1).played = 8;
                     // Two games are worth 6 points, so team 5 could end on 11 against the 10 of
                     // team 6.
                     league::Team(5).played = 8;  // bottom can still draw level with fifth
                 },
                 {" P", " P", " 3", " 4", " 5", " 6"},  // promoted, not yet champions
                 {Promoted, Promoted, Plain, Plain, Plain, Plain}},
        MarkCase{"a finished team level with one that has games left is not yet down",
                 [] {
                     league::Team(6).played = 9;
                     // Both teams are now on 10 points, and the last game of team 6 can still move
                     // its goal difference, so nobody is marked as relegated.
                     league::Team(5).points = 10;
                 },
                 {"Ch", " P", " 3", " 4", " 5", " 6"},
                 {Champions, Promoted, Plain, Plain, Plain, Plain}},
        MarkCase{"promotion needs every chaser out of reach",
                 [] { league::Team(2).played = 8; },  // third can reach 21, second has 20
                 {"Ch", " 2", " 3", " 4", " 5", " R"},
                 {Champions, Plain, Plain, Plain, Plain, Relegated}}),
    [](const auto& param) { return "Case" + std::to_string(param.index); });

TEST_F(LeagueTable, StripesColourOddPositionsBetweenTheOuterLines) {
    settings::Current().stripeColour = 5;
    leaguetable::DrawLeagueTable(3, 7, false, true);
    for (int p = 1; p <= 6; ++p) {
        SCOPED_TRACE(p);
        const int row = 10 + p;
        const std::uint8_t inside = p % 2 == 1 ? 5 : 0;
        EXPECT_EQ(Background(3, row), 0);  // the outer lines stay black
        EXPECT_EQ(Background(78, row), 0);
        // ASSERT stops at the first wrong cell, which spares up to 74 messages for one row.
        for (int c = 4; c <= 77; ++c) ASSERT_EQ(Background(c, row), inside) << c;
    }
    // The mark's own background is black, 0, so adding the stripe leaves its colour and blinking
    // as they were: 0x50 | 0x8F is 0xDF.
    EXPECT_EQ(video::AttributeAt(4, 11), 0x50 | 0x8F);  // the champions mark on the stripe
    // Drawn again over the striped table, so black has to be put back and not merely left alone.
    leaguetable::DrawLeagueTable(3, 7, false, false);
    for (int c = 3; c <= 78; ++c) ASSERT_EQ(Background(c, 11), 0) << c;
}

TEST_F(LeagueTable, BoundaryLinesFollowThePositionsNamedAndCoincidingOnesAreDrawnOnce) {
    // Promoted 2 with no zone below: one line after 2. Safe place 5 and the zone above it
    // from 4: lines after 4 and after 5.
    leaguetable::DrawLeagueTable(3, 7, true, false);
    // Six teams and three lines fill rows 11 to 19, which puts the bottom line on row 20 instead
    // of 17.
    const std::vector<std::string> shape = {"Ch", " P", "--", " 3", " 4", "--", " 5", "--", " R"};
    for (std::size_t i = 0; i < shape.size(); ++i) {
        EXPECT_EQ(Cells(11 + static_cast<int>(i), 4, 5), shape[i]) << i;
    }
    EXPECT_EQ(Cells(13, 3, 78), BoundaryLine);
    EXPECT_EQ(Cells(20, 3, 78), BottomLine);

    // Now the promotion zone ends after 3, and with no zone above the safe places both relegation
    // lines fall after 5. Drawn once, that again makes three lines, so the bottom line stays on
    // row 20.
    league::Current().params.promotionZoneExtra = 1;
    league::Current().params.relegationZoneExtra = 0;
    leaguetable::DrawLeagueTable(3, 7, true, false);
    EXPECT_EQ(Cells(13, 3, 78), BoundaryLine);  // after 2
    EXPECT_EQ(Cells(15, 3, 78), BoundaryLine);  // after 3
    EXPECT_EQ(Cells(18, 3, 78), BoundaryLine);  // after 5 only
    EXPECT_EQ(Cells(20, 3, 78), BottomLine);
}

TEST_F(LeagueTable, ScreenShowsItsButtonsTicksColourSampleAndTable) {
    // Stripes on and lines off, so the two tick boxes must differ and a mix-up of the settings
    // would show.
    settings::Current().stripesOn = 1;
    settings::Current().showDivisionLines = 0;
    settings::Current().stripeColour = 4;
    RunScreenUntilScriptEnds();
    EXPECT_EQ(Cells(7, 3, 78), HeadingLines[0]);
    EXPECT_EQ(Cells(11, 4, 5), "Ch");
    EXPECT_EQ(Background(10, 11), 4);
    EXPECT_EQ(Cells(41, 10, 20), " Teams on  ");
    EXPECT_EQ(Cells(41, 23, 25), "[√]");
    EXPECT_EQ(Cells(41, 47, 49), "[ ]");
    EXPECT_EQ(Cells(42, 33, 45), " Relegation  ");
    EXPECT_EQ(Cells(45, 9, 21), "Stripe Colour");
    EXPECT_EQ(Cells(46, 10, 20), "   ╔═══╗   ");
    EXPECT_EQ(Cells(47, 10, 20), " « ║   ║ » ");
    EXPECT_EQ(Cells(48, 13, 17), "╚═══╝");
    // The three cells inside the small frame are the sample and carry the stripe colour as their
    // background.
    for (int c = 14; c <= 16; ++c) EXPECT_EQ(Background(c, 47), 4) << c;
    EXPECT_EQ(video::AttributeAt(13, 47), 0x17);
    EXPECT_EQ(Cells(44, 65, 75), " Main Menu ");
    EXPECT_EQ(Background(65, 41), 3);
    EXPECT_EQ(Cells(47, 32, 45), " League Table ");
    EXPECT_EQ(video::AttributeAt(32, 47), 0x74);  // red on light grey
    EXPECT_EQ(Cells(44, 55, 60), " Key  ");
    EXPECT_EQ(video::AttributeAt(56, 44), 0x47);
    EXPECT_EQ(Cells(4, 74, 79), " HELP ");
}

TEST_F(LeagueTable, ColourButtonsCycleBlueRedMagentaBrownBothWays) {
    struct Step {
        bool forward;
        std::uint8_t colour;
    };
    // The cycle is 1, 4, 5, 6: four steps forward come back to blue, and four steps back do so
    // again. Each run starts from the colour the run before left in the settings.
    const std::vector<Step> steps = {{true, 4},  {true, 5},  {true, 6},  {true, 1},
                                     {false, 6}, {false, 5}, {false, 4}, {false, 1}};
    settings::Current().stripeColour = 1;
    settings::Current().stripesOn = 1;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        steps[i].forward ? ClickNext() : ClickPrevious();
        RunScreenUntilScriptEnds();
        EXPECT_EQ(settings::Current().stripeColour, steps[i].colour);
        EXPECT_EQ(Background(15, 47), steps[i].colour);  // the sample
        EXPECT_EQ(Background(10, 11), steps[i].colour);  // the first row's stripe
    }
}

// A step from a value outside the cycle goes to the nearest of 1, 4, 5, 6 in that direction and
// round the end if there is none. From 9, back gives 6 and then 5, while forward wraps to 1; from
// 2, back gives 1.
TEST_F(LeagueTable, StoredColourOutsideTheCycleStaysUntilAColourButtonStepsIntoIt) {
    struct Case {
        std::uint8_t stored;
        std::vector<char> clicks;  // '>' next, '<' previous, 's' stripes
        std::uint8_t expected;
    };
    const Case cases[] = {
        {9, {'s', 's'}, 9},
        {9, {'>'}, 1},
        {9, {'<'}, 6},
        {9, {'<', '<'}, 5},
        {0, {'s'}, 6},
        {3, {'s'}, 1},
        {2, {'s'}, 4},
        {7, {'s'}, 1},
        {0, {'<'}, 6},
        {0, {'>'}, 1},
        {2, {'<'}, 1},
        {3, {'>'}, 4},
        {255, {'>'}, 1},
        {255, {'<'}, 6},
        {1, {'<', '>'}, 1},
        // Stripes that would show light grey, the colour of their text, are never left.
        {15, {'s'}, 1},
        {255, {'s'}, 1},
        {135, {'s'}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " and " +
                     std::string(c.clicks.begin(), c.clicks.end()));
        settings::Current().stripeColour = c.stored;
        for (char click : c.clicks) {
            if (click == '>') ClickNext();
            if (click == '<') ClickPrevious();
            if (click == 's') ClickStripes();
        }
        // All clicks of a case are played in a single run, and only the last colour is checked.
        RunScreenUntilScriptEnds();
        EXPECT_EQ(settings::Current().stripeColour, c.expected);
    }
}

TEST_F(LeagueTable, StripesButtonTurnsAnyTrueByteOverToZeroOrOne) {
    settings::Current().stripesOn = 2;  // any byte but 0 counts as on
    settings::Current().stripeColour = 6;
    RunScreenUntilScriptEnds();
    EXPECT_EQ(Cells(41, 23, 25), "[√]");
    EXPECT_EQ(Background(10, 11), 6);
    // The stored 2 turns to 0, and the next click gives 1, not the old 2.
    const std::uint8_t expected[] = {0, 1, 0};
    for (std::uint8_t stored : expected) {
        ClickStripes();
        RunScreenUntilScriptEnds();
        EXPECT_EQ(settings::Current().stripesOn, stored);
        EXPECT_EQ(Cells(41, 23, 25), stored ? "[√]" : "[ ]");
        EXPECT_EQ(Background(10, 11), stored ? 6 : 0);
        // The second position is even and stays black whether stripes are on or off.
        EXPECT_EQ(Background(10, 12), 0);
    }
}

TEST_F(LeagueTable, LinesTurnedOnAndOffAfterEachOtherLeaveNothingBelowTheTable) {
    settings::Current().showDivisionLines = 200;  // on
    RunScreenUntilScriptEnds();
    EXPECT_EQ(Cells(41, 47, 49), "[√]");
    EXPECT_EQ(Cells(13, 3, 78), BoundaryLine);
    EXPECT_EQ(Cells(20, 3, 78), BottomLine);
    // The first round starts from the stored 200 and the second from the 1 that the button itself
    // wrote.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ClickDivision();
        RunScreenUntilScriptEnds();
        EXPECT_EQ(settings::Current().showDivisionLines, 0);
        EXPECT_EQ(Cells(41, 47, 49), "[ ]");
        // With the line gone, row 13 belongs to the third team again.
        EXPECT_EQ(Cells(13, 4, 5), " 3");
        EXPECT_EQ(Cells(17, 3, 78), BottomLine);
        // The table with lines reached down to row 20. Without them it ends on row 17, so these
        // three rows must be wiped back to the screen's own colours.
        for (int row = 18; row <= 20; ++row) {
            EXPECT_EQ(Cells(row), std::string(80, ' ')) << row;
            EXPECT_EQ(video::AttributeAt(40, row), 0x17) << row;
        }
        ClickDivision();
        RunScreenUntilScriptEnds();
        EXPECT_EQ(settings::Current().showDivisionLines, 1);
        EXPECT_EQ(Cells(18, 3, 78), BoundaryLine);
        EXPECT_EQ(Cells(20, 3, 78), BottomLine);
    }
}

TEST_F(LeagueTable, KeyToSymbolsExplainsTheMarksAndHidesLeavingTheScreenAsItWas) {
    RunScreenUntilScriptEnds();
    // A copy of the characters and colours, so what is drawn later does not change it.
    const video::Memory before = video::Screen();

    ClickShowKey();
    // Column 45 is within the box, which spans 41 to 65, but left of the Hide Key button, which
    // starts at 48. The box must stay open.
    headless::QueueClick(45, 45);  // inside the box beside the button: ignored
    RunScreenUntilScriptEnds();
    std::string rule;
    // The character takes three bytes in UTF-8, so the string constructor that repeats one char
    // cannot build this line.
    for (int i = 0; i < 23; ++i) rule += "═";
    EXPECT_EQ(Cells(35, 41, 65), "╔" + rule + "╗");
    EXPECT_EQ(Cells(36, 42, 64), "    Key to symbols     ");
    EXPECT_EQ(video::AttributeAt(46, 36), 0x0F);  // white on black
    EXPECT_EQ(Cells(37, 42, 64), std::string(23, ' '));
    EXPECT_EQ(Cells(38, 42, 57), " Ch  - Champions");
    EXPECT_EQ(Cells(39, 42, 56), "  P  - Promoted");
    EXPECT_EQ(Cells(40, 42, 57), "  R  - Relegated");
    EXPECT_EQ(Cells(41, 42, 63),
              "  * "
              " - Points deducted");
    EXPECT_EQ(video::AttributeAt(43, 38), Champions);
    EXPECT_EQ(video::AttributeAt(44, 39), Promoted);
    EXPECT_EQ(video::AttributeAt(44, 40), Relegated);
    EXPECT_EQ(video::AttributeAt(44, 41), Deducted);
    EXPECT_EQ(video::AttributeAt(48, 41), Plain);
    EXPECT_EQ(Cells(48, 41, 65), "╚" + rule + "╝");
    EXPECT_EQ(Cells(45, 48, 57), " Hide Key ");
    EXPECT_EQ(video::AttributeAt(48, 45), 0x20);

    screen::ResetScreen();  // the wait left behind kept the box's window and colours
    ClickShowKey();
    headless::QueueClick(50, 45);  // Hide Key
    RunScreenUntilScriptEnds();
    // Opening and hiding the key must bring back each cell and colour. EXPECT_TRUE keeps a failure
    // from printing two whole screens.
    EXPECT_TRUE(video::Screen() == before);
}

TEST_F(LeagueTable, KeyOfAHeadToHeadLeagueNamesItsRuleUnderTheMarks) {
    const std::pair<league::TieBreak, std::vector<std::string>> cases[] = {
        {league::TieBreak::GoalDifference, {"", ""}},
        {league::TieBreak::GoalsScored, {"", ""}},
        {league::TieBreak::HeadToHead, {" Level on points:", "  head-to-head first"}},
    };
    for (const auto& [rule, rows] : cases) {
        SCOPED_TRACE(static_cast<int>(rule));
        screen::ResetScreen();
        league::Current().params.tieBreak = rule;
        ClickShowKey();
        RunScreenUntilScriptEnds();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const int row = 42 + static_cast<int>(i);
            // Padded to the 23 columns inside the box, so for the other two rules the empty
            // strings demand two blank rows.
            EXPECT_EQ(Cells(row, 42, 64), rows[i] + std::string(23 - rows[i].size(), ' '));
            EXPECT_EQ(video::AttributeAt(43, row), Plain);
        }
        EXPECT_EQ(Cells(45, 48, 57), " Hide Key ");
    }
}

TEST_F(LeagueTable, PrintButtonPrintsTheTableWithTheLinesChosenAndLeavesTheScreen) {
    const TempDir dir;
    printer::BindPrinterChannel();
    // Counts the printed boundary lines by their first two cells; 0xB3 is the upright box line in
    // code page 437. Those cell widths come next to each other only once in a line, so each line
    // counts once.
    const auto dashedLines = [](const std::string& printed) {
        int n = 0;
        for (std::size_t at = printed.find("\xB3--\xB3---------------\xB3");
             at != std::string::npos; at = printed.find("\xB3--\xB3---------------\xB3", at + 1))
            ++n;
        return n;
    };
    settings::Current().showDivisionLines = 1;
    RunScreenUntilScriptEnds();
    const video::Memory before = video::Screen();
    headless::QueueClick(38, 46);  // Print League Table
    RunScreenUntilScriptEnds();
    EXPECT_TRUE(video::Screen() == before);
    const std::string withLines = ReadText("LPT1");
    // On paper there is one dashed line, while the screen draws three for the same league.
    EXPECT_EQ(dashedLines(withLines), 1);

    ClickDivision();
    headless::QueueClick(38, 46);
    RunScreenUntilScriptEnds();
    const std::string both = ReadText("LPT1");
    // What is printed is added to the end of LPT1, so the first print must still be there in
    // front, and cutting it off leaves the second.
    ASSERT_EQ(both.compare(0, withLines.size(), withLines), 0);  // the second follows the first
    EXPECT_EQ(dashedLines(both.substr(withLines.size())), 0);
    EXPECT_EQ(both.size() - withLines.size(), withLines.size() - 78);  // one line of 76 and CR LF
}

TEST_F(LeagueTable, ReturnsOnMainMenuWithTheWorkAreaClearAndTheStandardState) {
    ClickStripes();
    ClickNext();
    ClickReturn();
    // Called directly, since with the Main Menu click at the end of the queue the screen has to
    // return by itself. If it asked for another click, the exception would fail the test.
    leaguetable::LeagueTableScreen();
    EXPECT_EQ(settings::Current().stripesOn, 1);
    EXPECT_EQ(settings::Current().stripeColour, 4);
    // Rows 1 and 50 are left out; only the area between them has to be blank.
    for (int row = 2; row <= 49; ++row) {
        ASSERT_EQ(Cells(row), std::string(80, ' ')) << row;
        ASSERT_EQ(video::AttributeAt(40, row), 0x17) << row;
    }
    EXPECT_EQ(video::TextAttr(), 0x17);
    EXPECT_EQ(video::WindMin(), 0);
    EXPECT_EQ(video::WindMax(), (48 << 8) | 79);
}

TEST(LeagueTableProgram, ViewLeagueTableFromTheLeagueMenuAndTheChoicesAreKept) {
    TempDir dir;
    FreshProcess();
    CopySample();                  // stripes and lines on, magenta
    headless::QueueClick(40, 33);  // Continue from the About box
    headless::QueueClick(15, 1);   // League
    headless::QueueClick(10, 4);   // View league table
    // Runs the whole program from its start, and the clicks above lead from the About box through
    // the menu to the table. The script ends while the table is on show.
    RunUntilScriptEnds([] { shell::Run(); });
    EXPECT_EQ(Cells(9, 3, 78), HeadingLines[2]);
    EXPECT_EQ(Cells(41, 23, 25), "[√]");
    EXPECT_EQ(Background(10, 11), 5);

    // A second start in the same directory. It goes through the same menus, then changes all three
    // choices and leaves by Exit, so that the settings are saved.
    FreshProcess();
    headless::QueueClick(40, 33);
    headless::QueueClick(15, 1);
    headless::QueueClick(10, 4);
    ClickStripes();
    ClickDivision();
    ClickPrevious();
    ClickReturn();
    headless::QueueClick(70, 12);  // Exit
    // Here the program must end by itself and report 0, so it is not wrapped in
    // RunUntilScriptEnds.
    EXPECT_EQ(shell::Run(), 0);
    const std::vector<std::uint8_t> saved = ReadBytes("Settings.REC");
    // ASSERT, because the checks below index into these bytes.
    ASSERT_EQ(saved.size(), 9u);
    EXPECT_EQ(saved[2], 0);  // lines off
    EXPECT_EQ(saved[3], 0);  // stripes off
    EXPECT_EQ(saved[4], 4);  // magenta stepped back to red
}

}  // namespace
