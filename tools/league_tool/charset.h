// Between the code page 437 texts of the league files and the UTF-8 of today's text files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace charset {

// The code page 437 bytes of a UTF-8 text, or nothing when a character has no place in code
// page 437 or is a control character. A byte that is not part of valid UTF-8 is read as the
// Latin-1 character of that number, as spreadsheets often save.
std::optional<std::string> Utf8ToCp437(std::string_view utf8);
std::string Cp437ToUtf8(std::string_view cp437);

// True when two code page 437 texts are the same text ignoring letter case (the accented
// Latin letters included).
bool SameIgnoringCase(std::string_view a, std::string_view b);

// A key under which two UTF-8 names are equal when they are the same name: folded through
// code page 437 ignoring letter case where both can be, byte for byte otherwise.
std::u32string MatchKey(std::string_view utf8);

// A text as a message may quote it: every control byte written as \x1b, and a text longer
// than about 60 characters cut there with "...", so that no field of a file can move the
// cursor or fill the screen.
std::string Shown(std::string_view text);

// A code page 437 text for an export: a control byte of a hand-edited name becomes "?".
std::string Printable(std::string_view cp437);

}  // namespace charset
