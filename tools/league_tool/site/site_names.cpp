/*
 * Turns club names and league codes into keys, file names and folder names that depend on nothing
 * but their arguments. ClubKey folds a name, Slug escapes and shortens the key, and the page
 * functions wrap the slug. Slug expects a key from ClubKey: a capital letter passed to it would
 * come out as an escape. Changing any step renames files and breaks links to them.
 */
#include "site/site_names.h"

#include <cstdint>
#include <cstdio>

namespace sitenames {
namespace {

constexpr std::size_t LongestSlug = 60, KeptOfLong = 48;

bool Plain(char c, bool upperToo) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || (upperToo && c >= 'A' && c <= 'Z');
}

std::string Hex(std::uint64_t value, int digits) {
    char text[17];
    std::snprintf(text, sizeof text, "%0*llx", digits, static_cast<unsigned long long>(value));
    return text;
}

// Letters and digits as they are, a space as "-" (when spaces count), any other byte "_xx".
std::string Escaped(std::string_view text, bool upperToo, bool spaces) {
    std::string out;
    for (const char c : text) {
        if (Plain(c, upperToo)) {
            out += c;
        } else if (spaces && c == ' ') {
            out += '-';
        } else {
            // The cast keeps bytes above 127 from turning negative and printing as sixteen digits.
            // An "é" in UTF-8 becomes "_c3_a9", and "_" itself "_5f".
            out += "_" + Hex(static_cast<unsigned char>(c), 2);
        }
    }
    return out;
}

std::uint32_t Fnv1a(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

}  // namespace

std::string ClubKey(std::string_view utf8) {
    std::string key;
    bool space = false;
    for (const char c : utf8) {
        if (c == ' ' || c == '\t') {
            // A space is only remembered here and written when another character follows, which
            // drops those at both ends: "  Leeds   United " gives "leeds united".
            space = !key.empty();
            continue;
        }
        if (space) key += ' ';
        space = false;
        key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return key;
}

std::string Slug(std::string_view key) {
    std::string slug = Escaped(key, false, true);
    if (slug.empty()) slug = "_";
    if (slug.size() <= LongestSlug) return slug;
    // Cut between two of the escapes' pieces, never inside "_xx".
    std::size_t cut = KeptOfLong;
    // An escape takes three characters, so one starting at 45 just fits in 48, while one at 46 or
    // 47 moves the cut back to its start.
    if (const std::size_t escape = slug.rfind('_', cut - 1);
        escape != std::string::npos && escape + 3 > cut)
        cut = escape;
    // At most 48 + 2 + 8 = 58 characters. As "h" is no hex digit, "_h" cannot be taken for an
    // escape, and hashing the whole key tells apart long names that begin alike.
    return slug.substr(0, cut) + "_h" + Hex(Fnv1a(key), 8);
}

std::string ClubPage(std::string_view key) {
    return "club-" + Slug(key) + ".html";
}

std::string HeadToHeadPage(std::string_view keyA, std::string_view keyB) {
    std::string a = Slug(keyA), b = Slug(keyB);
    if (b < a) std::swap(a, b);
    return "h2h-" + a + "--" + b + ".html";
}

std::string DivisionFolder(std::string_view code) {
    return Escaped(code, true, false);
}

std::string SeasonPage(int startYear) {
    return "season-" + std::to_string(startYear) + ".html";
}

}  // namespace sitenames
