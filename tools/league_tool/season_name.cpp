/*
 * Finds a season such as 2004-05 inside a league's name, to test for it or move it on a year. Find
 * does all the matching and reports place, length, separator and year form, so NextSeasonName can
 * write the new season in the same style.
 */
#include "season_name.h"

#include <cctype>
#include <optional>

namespace seasonname {
namespace {

struct Found {
    std::size_t at = 0;
    std::size_t length = 0;
    char separator = '-';
    bool longSecond = false;  // 2004-2005 rather than 2004-05
};

bool Digit(std::string_view s, std::size_t i) {
    return i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) != 0;
}

std::string TwoDigits(int n) {
    // Keeps the leading zero and drops the century: 2005 gives "05" and 2000 gives "00", as in
    // 1999-00.
    return std::string(1, static_cast<char>('0' + n / 10 % 10)) + static_cast<char>('0' + n % 10);
}

std::optional<Found> Find(std::string_view name, int startYear) {
    const std::string first = std::to_string(startYear);
    const std::string second = std::to_string(startYear + 1);
    for (std::size_t at = name.find(first); at != std::string_view::npos;
         at = name.find(first, at + 1)) {
        // A rejected match does not end the search: in "12004 2004-05" the first 2004 belongs to a
        // longer number and the second is found.
        if (at > 0 && Digit(name, at - 1)) continue;
        const std::size_t sep = at + first.size();
        if (sep >= name.size() || (name[sep] != '-' && name[sep] != '/')) continue;
        for (const bool longSecond : {true, false}) {
            const std::string tail = longSecond ? second : TwoDigits(startYear + 1);
            // In "2019-2020" the short tail "20" fits as well, but the digit after it rules it
            // out.
            if (name.substr(sep + 1, tail.size()) != tail || Digit(name, sep + 1 + tail.size()))
                continue;
            return Found{at, first.size() + 1 + tail.size(), name[sep], longSecond};
        }
    }
    return std::nullopt;
}

}  // namespace

bool HoldsSeason(std::string_view name, int startYear) {
    return Find(name, startYear).has_value();
}

std::string NextSeasonName(std::string_view name, int startYear) {
    std::string next(name);
    const std::optional<Found> found = Find(name, startYear);
    if (!found) return next;
    const int year = startYear + 1;
    const std::string season = std::to_string(year) + found->separator +
                               (found->longSecond ? std::to_string(year + 1) : TwoDigits(year + 1));
    next.replace(found->at, found->length, season);
    return next;
}

std::string Titled(const std::string& name, int startYear, const std::string& seasonText) {
    return HoldsSeason(name, startYear) ? name : name + " " + seasonText;
}

}  // namespace seasonname
