/*
 * Turns dates into day counts and back, reads and writes them as text, and places them in seasons
 * that begin in August. Both text readers cut with Split, convert with Number and end in Checked,
 * so a date they return has passed IsValid. AddDays holds no calendar rules of its own but goes
 * through DayNumber and FromDayNumber, which undo each other. The arithmetic does not check its
 * input, so callers hand it valid dates.
 */
#include "civil_date.h"

#include <charconv>
#include <cstdio>

#include "matches/calendar.h"

namespace civildate {
namespace {

int MonthLength(int year, int month) {
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && calendar::IsLeapYear(year)) return 29;
    return lengths[month - 1];
}

std::optional<int> Number(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end must be reached too: "08"
    // gives 8, "8a" nothing. It also accepts a minus sign, hence the test for negatives.
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

std::optional<Date> Checked(Date date) {
    if (!IsValid(date)) return std::nullopt;
    return date;
}

// The three parts of a date joined by `separator`.
bool Split(std::string_view text, char separator, std::string_view (&parts)[3]) {
    // Cuts at the first two separators and leaves the rest whole. A third one, as in "1-2-3-4",
    // leaves "3-4", which Number then refuses.
    for (int i = 0; i < 2; ++i) {
        const std::size_t at = text.find(separator);
        if (at == std::string_view::npos) return false;
        parts[i] = text.substr(0, at);
        text.remove_prefix(at + 1);
    }
    parts[2] = text;
    return true;
}

}  // namespace

bool IsValid(Date date) {
    // The month is tested before MonthLength uses it as an index into its table.
    return date.year >= 1 && date.year <= 9999 && date.month >= 1 && date.month <= 12 &&
           date.day >= 1 && date.day <= MonthLength(date.year, date.month);
}

// The proleptic Gregorian day count of H. Hinnant's days_from_civil.
long DayNumber(Date date) {
    // Years are counted from March, so that a leap day is the last day of its year. 1 January 1970
    // belongs to year 1969 here: era 4, day 135080 of the era, and 4 * 146097 + 135080 - 719468 =
    // 0.
    const long y = date.month <= 2 ? date.year - 1 : date.year;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yearOfEra = y - era * 400;
    const long m = date.month;
    const long dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + date.day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

Date FromDayNumber(long dayNumber) {
    const long z = dayNumber + 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long dayOfEra = z - era * 146097;
    // Takes out the leap days before dividing by 365. For day 0 this is (135080 - 92 + 3 - 0) /
    // 365 = 369, the year within era 4.
    const long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long mp = (5 * dayOfYear + 2) / 153;
    const long day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const long month = mp < 10 ? mp + 3 : mp - 9;
    const long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return Date{static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

Date AddDays(Date date, long days) {
    return FromDayNumber(DayNumber(date) + days);
}

std::optional<Date> ParseIso(std::string_view text) {
    std::string_view parts[3];
    // Only the year has a fixed width: "2026-8-8" is read, "26-08-08" is refused rather than taken
    // for the year 26.
    if (!Split(text, '-', parts) || parts[0].size() != 4) return std::nullopt;
    const auto y = Number(parts[0]), m = Number(parts[1]), d = Number(parts[2]);
    if (!y || !m || !d) return std::nullopt;
    return Checked(Date{*y, *m, *d});
}

std::optional<Date> ParseDayMonthYear(std::string_view text) {
    std::string_view parts[3];
    if (!Split(text, '/', parts)) return std::nullopt;
    if (parts[2].size() != 2 && parts[2].size() != 4) return std::nullopt;
    const auto d = Number(parts[0]), m = Number(parts[1]);
    auto y = Number(parts[2]);
    if (!y || !m || !d) return std::nullopt;
    // The length of the text decides, not its value: "26" becomes 2026, while "0026" stays the
    // year 26.
    if (parts[2].size() == 2) *y += *y < 70 ? 2000 : 1900;
    return Checked(Date{*y, *m, *d});
}

std::optional<Date> Parse(std::string_view text) {
    if (auto date = ParseIso(text)) return date;
    return ParseDayMonthYear(text);
}

std::string IsoText(Date date) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", date.year, date.month, date.day);
    return buffer;
}

int SeasonOf(Date date) {
    return date.month >= 8 ? date.year : date.year - 1;
}

league::SeasonDate ToSeasonDate(Date date) {
    return league::SeasonDate{static_cast<std::uint16_t>(date.day),
                              static_cast<std::uint16_t>(date.month)};
}

Date InSeason(league::SeasonDate date, int seasonStartYear) {
    // The reverse of SeasonOf: in the season starting in 2026, 8 August falls in 2026 and 1 May in
    // 2027.
    const int year = date.month >= 8 ? seasonStartYear : seasonStartYear + 1;
    return Date{year, date.month, date.day};
}

}  // namespace civildate
