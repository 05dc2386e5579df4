// Dates with their year, for laying a season on the real calendar and for reading and
// writing the dates of results files.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

#include "league/league_data.h"

namespace civildate {

struct Date {
    int year = 0;
    int month = 0;
    int day = 0;
    friend auto operator<=>(const Date&, const Date&) = default;
};

bool IsValid(Date date);
long DayNumber(Date date);  // days since 1 January 1970 (negative before)
Date FromDayNumber(long dayNumber);
Date AddDays(Date date, long days);

// "2026-08-08".
std::optional<Date> ParseIso(std::string_view text);
// "08/08/2026" or "08/08/26" (a two-digit year 00..69 is 2000..2069, 70..99 1970..1999).
std::optional<Date> ParseDayMonthYear(std::string_view text);
// "Sat Aug 7 2004" or "Aug 7 2004": the month's first three letters in any case; a weekday,
// when given, must be the date's.
std::optional<Date> ParseWritten(std::string_view text);
// Any of the three forms.
std::optional<Date> Parse(std::string_view text);
std::string IsoText(Date date);

// The season a date belongs to: its year from August on, the year before until July.
int SeasonOf(Date date);
league::SeasonDate ToSeasonDate(Date date);
// The date with its year in the season that starts in `seasonStartYear`.
Date InSeason(league::SeasonDate date, int seasonStartYear);

}  // namespace civildate
