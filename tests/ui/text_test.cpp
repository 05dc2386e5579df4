/*
 * Checks the text helpers, mostly through tables of inputs and expected results. Several tests
 * share one rule: a built text never grows past 255 characters, however wide the request.
 * SeasonText alone takes no argument and reads the current league, so its test sets up a league
 * first.
 */
#include "ui/text.h"

#include <gtest/gtest.h>

#include <string>

#include "support/league_builder.h"

namespace {

// The width is a minimum: 1996 in width 2 keeps all its digits, and a negative width adds nothing.
TEST(IntToText, RightAlignsAndNeverCuts) {
    struct Case {
        long value;
        int width;
        std::string expected;
    };
    const Case cases[] = {
        {-5, 3, " -5"},   {1996, 2, "1996"},     {7, 0, "7"},    {0, 1, "0"},
        {42, 5, "   42"}, {-32768, 6, "-32768"}, {12, -4, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " in " + std::to_string(c.width));
        EXPECT_EQ(text::IntToText(c.value, c.width), c.expected);
    }
}

TEST(IntToText, WideFieldIsCutTo255) {
    // Uncut, this would be 399 blanks and the digit. The cut keeps the front.
    const std::string s = text::IntToText(3, 400);
    EXPECT_EQ(s.size(), 255u);
    EXPECT_EQ(s.back(), ' ');  // the digit fell off the end with the cut
}

TEST(TextToInt, ParsesWholeNumbersAndRejectsEverythingElse) {
    struct Case {
        std::string input;
        int expected;
    };
    // -32768 marks a failure but is also a valid result, so a caller cannot tell "-32768" from bad
    // input. Leading blanks are accepted; trailing blanks, tabs and values outside 16 bits are
    // not.
    const Case cases[] = {
        {"7", 7},           {" 12", 12},       {"1a", -32768},     {"12 ", -32768},
        {"", -32768},       {"   ", -32768},   {"-", -32768},      {"+", -32768},
        {"-3", -3},         {"+4", 4},         {"007", 7},         {"32767", 32767},
        {"-32768", -32768}, {"32768", -32768}, {"-32769", -32768}, {"99999999999999999999", -32768},
        {"\t5", -32768},    {"- 5", -32768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.input + "\"");
        EXPECT_EQ(text::TextToInt(c.input), c.expected);
    }
}

TEST(RepeatChar, GivesCountCopiesOrNothing) {
    EXPECT_EQ(text::RepeatChar('=', 3), "===");
    EXPECT_EQ(text::RepeatChar('=', 0), "");
    EXPECT_EQ(text::RepeatChar('=', -2), "");
    EXPECT_EQ(text::RepeatChar('x', 300).size(), 255u);
}

TEST(CentreText, PutsOddSurplusOnTheRight) {
    struct Case {
        std::string input;
        int width;
        std::string expected;
    };
    // "abc" in width 8 has 5 spare columns: 2 go left and 3 right. A text too long for the width
    // comes back whole.
    const Case cases[] = {
        {"abc", 8, "  abc   "}, {"abcdef", 4, "abcdef"}, {"ab", 4, " ab "},
        {"abc", 3, "abc"},      {"", 3, "   "},          {"abc", -1, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.input + "\" in " + std::to_string(c.width));
        EXPECT_EQ(text::CentreText(c.input, c.width), c.expected);
    }
    EXPECT_EQ(text::CentreText("x", 1000).size(), 255u);
}

TEST(PadRight, FillsToWidthAndLeavesLongerTextAlone) {
    EXPECT_EQ(text::PadRight("ab", 5), "ab   ");
    EXPECT_EQ(text::PadRight("abcdef", 3), "abcdef");
    EXPECT_EQ(text::PadRight("", 2), "  ");
    // Only the 255 limit shortens the result, never the requested width.
    EXPECT_EQ(text::PadRight(std::string(250, 'a'), 300).size(), 255u);
}

// Unlike charset::SameIgnoringCase, SameText tells accented capitals from small letters.
TEST(UpperCase, ChangesOnlyAsciiLetters) {
    // 0x81 and 0x84 are u-umlaut and a-umlaut in code page 437: they stay as they are.
    EXPECT_EQ(text::UpperCase("Hull City 2\x81\x84z"), "HULL CITY 2\x81\x84Z");
    EXPECT_TRUE(text::SameText("printleag", "PRINTLEAG"));
    EXPECT_TRUE(text::SameText("", ""));
    EXPECT_FALSE(text::SameText("\x81", "\x9a"));  // no folding of accented letters
    EXPECT_FALSE(text::SameText("abc", "abcd"));
}

TEST(SeasonText, JoinsStartYearWithLastTwoDigitsOfTheNext) {
    struct Case {
        int year;
        std::string expected;
    };
    // 1999 shows that the second year wraps to 00 and keeps both digits.
    const Case cases[] = {{1995, "1995-96"}, {1999, "1999-00"}, {2009, "2009-10"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        // The league is built before the year is set, so the year under test is the one that
        // SeasonText reads.
        testsupport::BuildLeague(2);
        league::Current().params.seasonStartYear = static_cast<std::int16_t>(c.year);
        EXPECT_EQ(text::SeasonText(), c.expected);
    }
}

TEST(IsEven, CountsZeroAndNegatives) {
    EXPECT_TRUE(text::IsEven(0));
    EXPECT_TRUE(text::IsEven(-4));
    // In C++ -3 % 2 is -1, so testing for a remainder of 1 would miss negative odd numbers.
    EXPECT_FALSE(text::IsEven(-3));
    EXPECT_FALSE(text::IsEven(7));
    EXPECT_TRUE(text::IsEven(32766));
}

}  // namespace
