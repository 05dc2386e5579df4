// The system clock. Tests may fix today's date.
#pragma once

#include <optional>

namespace sysclock {

struct Today {
    int year;
    int month;      // 1..12
    int day;        // 1..31
    int dayOfWeek;  // 0 = Sunday
};

Today Now();
// Fixes the date that Now() reports; nullopt goes back to the real clock.
void SetTodayForTests(std::optional<Today> fixed);

}  // namespace sysclock
