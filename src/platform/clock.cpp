/*
 * Gives the stored date while one is set, otherwise the system clock's local date.
 */
#include "platform/clock.h"

#include <ctime>

namespace sysclock {

namespace {

std::optional<Today>& Fixed() {
    static std::optional<Today> fixed;
    return fixed;
}

}  // namespace

Today Now() {
    if (Fixed()) return *Fixed();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    return Today{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday};
}

void SetTodayForTests(std::optional<Today> fixed) {
    Fixed() = fixed;
}

}  // namespace sysclock
