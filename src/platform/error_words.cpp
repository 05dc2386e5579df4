/*
 * Turns an error number and the place where it arose into sentences for the user. How the
 * operation's name begins decides between reading and writing, and the number and that direction
 * choose a row of one constant table. Marks in the row's wording are then filled in from the
 * place. Some cases are answered before the table is consulted, so the order of those tests
 * matters.
 */
#include "platform/error_words.h"

#include <algorithm>
#include <array>

#include "platform/runtime_error.h"

namespace errorwords {
namespace {

enum class Way : std::uint8_t { Reading, Writing, Either };

// "{file}" stands for the file of the place, "{kind}" for what that file is, "{check}" for
// the tool's check where it can look at the file.
struct Reason {
    int code;
    Way way;
    // Written without a leading capital or full stop, because PlainLine starts a sentence with it
    // while SaveFailureWords sets it after a colon.
    std::string_view cause;
    std::string_view advice;
};

// Find takes the first row that matches and falls back on back(), so a general row belongs at the
// end. A size above the number of rows would compile and add blank rows there.
constexpr std::array<Reason, 20> Reasons{{
    {2, Way::Reading, "{file} was not found",
     "put it back, or make the league again with pitchkeeper-league new"},
    {2, Way::Writing, "the league's directory is missing", "check whether it was moved or removed"},
    {3, Way::Either, "the path to {file} cannot be used", "check the league's directory"},
    {4, Way::Either, "too many files are open", "close some programs"},
    {5, Way::Reading, "{file} may not be read", "check its permissions"},
    {5, Way::Writing, "{file} may not be replaced", "make it and its directory writable"},
    {6, Way::Either, "the system lost track of {file}", "check the disk"},
    {8, Way::Either, "the system is out of memory", "close some programs"},
    {12, Way::Either, "the system refused to use {file}", "check that it is a plain file"},
    {17, Way::Either, "{file} lies on another device", "keep the league's files in one directory"},
    {100, Way::Reading, "{file} ends too early", "it is damaged or not a {kind}{check}"},
    {101, Way::Writing, "the disk is full", "free some space on the disk"},
    {106, Way::Reading, "{file} holds a word where a number should be",
     "it is damaged or not a {kind}{check}"},
    {150, Way::Either, "the file system is read-only", "make it writable again"},
    {152, Way::Either, "the drive holding {file} is not ready", "check that the disk is attached"},
    {156, Way::Either, "the disk could not find its place in {file}", "check the disk"},
    {201, Way::Reading, "{file} holds a value outside its range",
     "it is damaged or not a {kind}{check}"},
    {203, Way::Either, "Pitchkeeper ran out of memory", "close some programs"},
    {0, Way::Reading, "the disk reported an error while reading {file}", "check the disk"},
    {0, Way::Writing, "the disk reported an error", "check the disk"},
}};

constexpr std::string_view NoLeague =
    "There is no league here yet: make one with \"pitchkeeper-league new\" (see "
    "pitchkeeper-league new --help).";
constexpr std::string_view TerminalFault =
    "The terminal could not be set up: check that TERM names the terminal in use.";
constexpr std::string_view ProgramFault =
    "A value went out of its range: please report this fault, with the line above.";

struct Kind {
    std::string_view prefix;
    std::string_view name;
    bool checked;  // pitchkeeper-league check reads it
};

// PlainLine compares a prefix with "Settings.REC" letter for letter, so the spelling must agree in
// both places. A size above the number of rows would add an empty prefix, which matches any file
// name.
constexpr std::array<Kind, 7> Kinds{{
    {"LeagTabl.", "league table", true},
    {"Fixtures.", "fixtures file", true},
    {"Scores.", "scores file", true},
    {"LeagInfo.", "league information file", true},
    {"Settings.REC", "settings file", false},
    {".Pitchkeeper.save", "save journal", false},
    {"LeagHelp.TXT", "help file", false},
}};

char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool StartsIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return Upper(a) == Upper(b); });
}

// Operations that replace files; everything else reads.
Way WayOf(std::string_view operation) {
    for (const std::string_view writer : {"Write", "Save", "CheckSaveFiles", "RecoverSave"}) {
        if (operation.starts_with(writer)) return Way::Writing;
    }
    return Way::Reading;
}

// Expects a bare name: with a directory in front, no prefix fits and the result is null.
const Kind* KindOf(std::string_view file) {
    for (const Kind& kind : Kinds) {
        if (StartsIgnoringCase(file, kind.prefix)) return &kind;
    }
    return nullptr;
}

// The reason for `code` the way it happened; else the other way's (the put-back of a broken
// save reads its journal as well as writing); else the disk's error.
const Reason& Find(int code, Way way) {
    const auto fits = [way](const Reason& r) { return r.way == way || r.way == Way::Either; };
    for (const Reason& r : Reasons) {
        if (r.code == code && fits(r)) return r;
    }
    // RecoverSave counts as writing, so code 100, listed for reading alone, is missed by the first
    // loop and found here.
    for (const Reason& r : Reasons) {
        if (r.code == code) return r;
    }
    // A number that no row lists, say 77, ends at the code 0 row for its direction.
    for (const Reason& r : Reasons) {
        if (r.code == 0 && fits(r)) return r;
    }
    return Reasons.back();
}

// Marks are looked for in `words` alone, so a file name that contains braces is copied as it
// stands. With code 100 and LeagTabl.PRM the advice becomes "it is damaged or not a league table
// (pitchkeeper-league check can tell)"; for LeagHelp.TXT it ends after "help file".
std::string Fill(std::string_view words, const rt::Place& place) {
    const Kind* kind = KindOf(place.file);
    std::string text;
    for (std::size_t i = 0; i < words.size();) {
        const auto at = [&](std::string_view mark) { return words.substr(i).starts_with(mark); };
        if (at("{file}")) {
            text += place.file.empty() ? std::string_view("a file") : std::string_view(place.file);
            i += 6;
        } else if (at("{kind}")) {
            text += kind != nullptr ? kind->name : std::string_view("league file");
            i += 6;
        } else if (at("{check}")) {
            if (kind != nullptr && kind->checked) text += " (pitchkeeper-league check can tell)";
            i += 7;
        } else {
            text += words[i++];
        }
    }
    return text;
}

// The first letter of a sentence in capitals, unless the sentence starts with a file name,
// which is shown as the directory spells it.
std::string Capitalised(std::string_view words, const rt::Place& place) {
    std::string text = Fill(words, place);
    // The pattern is tested, not the filled text, since only the pattern shows whether the first
    // letter belongs to a file name.
    if (!words.starts_with("{file}") && !text.empty()) text[0] = Upper(text[0]);
    return text;
}

}  // namespace

std::string PlainLine(int code, const rt::Place& p, std::string_view detail) {
    const Way way = WayOf(p.operation);
    const Kind* kind = KindOf(p.file);
    // Must come before the table lookup, which would give only its general answer for the number.
    if (code == rt::FileNotFound && way == Way::Reading && kind != nullptr &&
        kind->prefix == "Settings.REC") {
        return std::string(NoLeague);
    }
    if (p.operation == "Enter terminal") return std::string(TerminalFault);
    const bool valueCheck = code == rt::RangeCheck || code == rt::InvalidNumber;
    // Detail "31 2, which is not a date" for LeagTabl.PRM gives "LeagTabl.PRM holds 31 2, which is
    // not a date."
    if (valueCheck && way == Way::Reading && !p.file.empty() && !detail.empty()) {
        return p.file + " holds " + std::string(detail) + ".";
    }
    // A range error outside the reading of a named file is not blamed on a file's content. One
    // from reading a named file, but without a detail, goes on to the table.
    if (code == rt::RangeCheck && (p.file.empty() || way == Way::Writing)) {
        return std::string(ProgramFault);
    }
    const Reason& r = Find(code, way);
    return Capitalised(r.cause, p) + ": " + Fill(r.advice, p) + ".";
}

SaveFailure SaveFailureWords(int code, const rt::Place& p) {
    const Reason& r = Find(code, Way::Writing);
    return {"The league could not be saved: " + Fill(r.cause, p) + ".", Capitalised(r.advice, p)};
}

std::vector<std::string> WrapAtWords(std::string_view text, std::size_t width) {
    // With width 0 the loop below would cut off pieces of no length and never end.
    if (width == 0) return {std::string(text)};
    std::vector<std::string> lines;
    std::string line;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        std::size_t end = text.find(' ', i);
        if (end == std::string_view::npos) end = text.size();
        std::string_view word = text.substr(i, end - i);
        i = end;
        while (!word.empty()) {
            // One place is kept for the blank between words. std::min stops the unsigned
            // subtraction from wrapping: at width 10 a line of 10 needs 11, so the room is 10 - 10
            // = 0.
            const std::size_t room =
                line.empty() ? width : width - std::min(width, line.size() + 1);
            if (word.size() <= room) {
                if (!line.empty()) line += ' ';
                line += word;
                word = {};
            } else if (line.empty()) {
                line = word.substr(0, width);
                word.remove_prefix(std::min(width, word.size()));
                lines.push_back(line);
                line.clear();
            } else {
                // The word is tried again on an empty line. At width 10, "abc abcdefghijklm" gives
                // "abc", "abcdefghij" and "klm", and a following word may still join "klm".
                lines.push_back(line);
                line.clear();
            }
        }
    }
    // Empty text or blanks alone give one empty line, so the result has at least one element.
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

}  // namespace errorwords
