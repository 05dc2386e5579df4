// The names the site's files go by and how a team is known from season to season. A file
// name never holds outside text as it is: a name becomes a slug of plain letters, digits and
// dashes, every other byte written as "_" and its two hex digits, so that two names never
// share a file and the file keeps its name from one export to the next.
#pragma once

#include <string>
#include <string_view>

namespace sitenames {

// A team is the same club in every season in which it has the same name: its full name
// from the names file where there is one, else its table name, in any letter case and with
// the spaces at its ends and runs of spaces inside not counting. This is that name's key.
std::string ClubKey(std::string_view utf8);

// "sheffield-wednesday-fc" for the key "sheffield wednesday fc"; a long key ends in a hash
// of the whole.
std::string Slug(std::string_view key);

std::string ClubPage(std::string_view key);  // "club-SLUG.html"
// "h2h-SLUG--SLUG.html", the two in slug order, the same page for (a, b) and (b, a).
std::string HeadToHeadPage(std::string_view keyA, std::string_view keyB);

// A division's folder: the league code, any byte but a letter or digit as "_" and hex.
std::string DivisionFolder(std::string_view code);
// The characters and length such a folder name may have (a code is at most 3 bytes).
inline constexpr std::string_view FolderCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_";
inline constexpr std::size_t FolderLength = 9;

std::string SeasonPage(int startYear);  // "season-2004.html"

}  // namespace sitenames
