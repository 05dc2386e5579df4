// The plain words under a fatal stop and in the save-failure box: one table of reasons.
#include "platform/error_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The detail is the part of the sentence that says what was found, empty if there is none. The
// line is the whole expected sentence, compared word for word.
struct Case {
    int code;
    rt::Place place;
    const char* detail;
    const char* line;
};

TEST(ErrorWords, EveryStopSaysWhatFailedNamingTheFile) {
    // The words depend on the operation as well as the code. Code 5 is "may not be read" for
    // ReadLeagueTable but "may not be replaced" for CheckSaveFiles, and code 2 means no league, a
    // lost file or a lost directory for ReadSettings, ReadLeagueTable and WriteScores. The kind of
    // file also follows from the operation, and a detail, where one is used, takes the place of
    // the general explanation.
    const Case cases[] = {
        {5,
         {"ReadLeagueTable", "LeagTabl.PRM"},
         "",
         "LeagTabl.PRM may not be read: check its permissions."},
        {100,
         {"ReadLeagueTable", "LeagTabl.PRM"},
         "",
         "LeagTabl.PRM ends too early: it is damaged or not a league table (pitchkeeper-league "
         "check can tell)."},
        {100,
         {"ReadSettings", "settings.rec"},
         "",
         "settings.rec ends too early: it is damaged or not a settings file."},
        {201,
         {"ReadFixturesAndScores", "Fixtures.PRM"},
         "31 2, which is not a date",
         "Fixtures.PRM holds 31 2, which is not a date."},
        {106,
         {"ReadFixturesAndScores", "Scores.PRM"},
         "\"x\", which is not a whole number",
         "Scores.PRM holds \"x\", which is not a whole number."},
        {106,
         {"ReadLeagueInfo", "LeagInfo.ncl"},
         "",
         "LeagInfo.ncl holds a word where a number should be: it is damaged or not a league "
         "information file (pitchkeeper-league check can tell)."},
        {2,
         {"ReadSettings", "Settings.REC"},
         "",
         "There is no league here yet: make one with \"pitchkeeper-league new\" (see "
         "pitchkeeper-league new --help)."},
        {2,
         {"ReadLeagueTable", "LeagTabl.PRM"},
         "",
         "LeagTabl.PRM was not found: put it back, or make the league again with "
         "pitchkeeper-league new."},
        {2,
         {"WriteScores", "Scores.PRM"},
         "",
         "The league's directory is missing: check whether it was moved or removed."},
        {5,
         {"CheckSaveFiles", "Settings.REC"},
         "",
         "Settings.REC may not be replaced: make it and its directory writable."},
        {101,
         {"WriteLeagueTable", "LeagTabl.PRM"},
         "",
         "The disk is full: free some space on the disk."},
        {150,
         {"CheckSaveFiles", "LeagTabl.PRM"},
         "",
         "The file system is read-only: make it writable again."},
        {100,
         {"RecoverSave", ".Pitchkeeper.save"},
         "",
         ".Pitchkeeper.save ends too early: it is damaged or not a save journal."},
        {5,
         {"RecoverSave", ".Pitchkeeper.save"},
         "",
         ".Pitchkeeper.save may not be replaced: make it and its directory writable."},
        {203, {"memory"}, "", "Pitchkeeper ran out of memory: close some programs."},
        // A range check away from any file, or on a value being written, is the program's own.
        {201, {"SortTable teamCount"}, "25, which is outside 1..23",
         "A value went out of its range: please report this fault, with the line above."},
        {201,
         {"WriteLeagueInfo", "LeagInfo.PRM"},
         "30, which is outside 0..24",
         "A value went out of its range: please report this fault, with the line above."},
        {5, {"Enter terminal"}, "",
         "The terminal could not be set up: check that TERM names the terminal in use."},
        {4, {"SomeOperation"}, "", "Too many files are open: close some programs."},
        {99,
         {"ReadLeagueTable", "LeagTabl.PRM"},
         "",
         "The disk reported an error while reading LeagTabl.PRM: check the disk."},
    };
    for (const Case& c : cases) {
        // Codes repeat in the table, so the trace needs the place too to tell which row failed.
        SCOPED_TRACE(std::to_string(c.code) + " at " + c.place.Text());
        EXPECT_EQ(errorwords::PlainLine(c.code, c.place, c.detail), c.line);
    }
}

// The same reasons are split in two for the box: a full sentence for the cause, and advice that
// starts with a capital and has no full stop.
TEST(ErrorWords, ASaveFailureUsesTheSameReasons) {
    struct SaveCase {
        int code;
        rt::Place place;
        const char* cause;
        const char* advice;
    };
    // Code 7 has no wording of its own here and falls back to the general disk error, as 99 does
    // when reading a file in the table above.
    const SaveCase cases[] = {
        {101,
         {"WriteLeagueTable", "LeagTabl.PRM"},
         "The league could not be saved: the disk is full.",
         "Free some space on the disk"},
        {5,
         {"WriteScores", "Scores.PRM"},
         "The league could not be saved: Scores.PRM may not be replaced.",
         "Make it and its directory writable"},
        {150,
         {"Save", ".Pitchkeeper.save"},
         "The league could not be saved: the file system is read-only.",
         "Make it writable again"},
        {2,
         {"WriteLeagueInfo", "LeagInfo.PRM"},
         "The league could not be saved: the league's directory is missing.",
         "Check whether it was moved or removed"},
        {7,
         {"WriteSettings", "Settings.REC"},
         "The league could not be saved: the disk reported an error.",
         "Check the disk"},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " at " + c.place.Text());
        const errorwords::SaveFailure words = errorwords::SaveFailureWords(c.code, c.place);
        EXPECT_EQ(words.cause, c.cause);
        EXPECT_EQ(words.advice, c.advice);
    }
}

TEST(ErrorWords, WrappingBreaksAtBlanksAndOnlyLongWordsInside) {
    using Lines = std::vector<std::string>;
    // Empty text gives one empty line, not an empty list.
    EXPECT_EQ(errorwords::WrapAtWords("", 10), Lines{""});
    // The text is 13 characters long, so it fits exactly at width 13. At 12 the last word moves
    // down whole.
    EXPECT_EQ(errorwords::WrapAtWords("one two three", 13), Lines{"one two three"});
    EXPECT_EQ(errorwords::WrapAtWords("one two three", 12), (Lines{"one two", "three"}));
    // Both blanks at the break are dropped, so no line starts or ends with one.
    EXPECT_EQ(errorwords::WrapAtWords("one  two", 3), (Lines{"one", "two"}));
    // A word longer than the width is cut into full pieces, here "abc" and "def", with the rest
    // "gh" on a line of its own because "gh ij" would need 5.
    EXPECT_EQ(errorwords::WrapAtWords("abcdefgh ij", 3), (Lines{"abc", "def", "gh", "ij"}));
    // A long word starts on a fresh line: the room left after "a" is not filled with its first
    // letter.
    EXPECT_EQ(errorwords::WrapAtWords("a bcdef", 3), (Lines{"a", "bcd", "ef"}));
}

}  // namespace
