// Checking for the fatal error report in tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/runtime_error.h"

namespace testsupport {

// The report that `f` stopped with, or nullopt when it ran to the end.
inline std::optional<rt::FatalError> Stops(const std::function<void()>& f) {
    try {
        f();
    } catch (const rt::FatalError& e) {
        return e;
    }
    return std::nullopt;
}

// `f` stops with the range-check report (201).
template <typename F>
void ExpectRangeStop(F f) {
    const std::optional<rt::FatalError> stop = Stops(f);
    ASSERT_TRUE(stop.has_value()) << "no range error";
    EXPECT_EQ(stop->code, rt::RangeCheck);
}

}  // namespace testsupport
