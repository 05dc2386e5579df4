// Checking for the fatal error report in tests.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <ostream>

#include "platform/runtime_error.h"

namespace rt {

// How a test failure shows a place: its operation and its file.
inline void PrintTo(const Place& place, std::ostream* os) {
    *os << "{\"" << place.operation << "\", \"" << place.file << "\"}";
}

}  // namespace rt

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

// Runs f in a forked child and gives back the fatal error code it stopped with (0 when it
// did not stop, 250 for any other end) through the exit status; 300 and more for the signal
// that ended it.
inline int CodeInChild(const std::function<void()>& f) {
    const pid_t pid = fork();
    if (pid == 0) {
        int code = 0;
        try {
            f();
        } catch (const rt::FatalError& e) {
            code = e.code;
        } catch (...) {
            code = 250;
        }
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 300 + WTERMSIG(status);
}

// `f` stops with the range-check report (201).
template <typename F>
void ExpectRangeStop(F f) {
    const std::optional<rt::FatalError> stop = Stops(f);
    ASSERT_TRUE(stop.has_value()) << "no range error";
    EXPECT_EQ(stop->code, rt::RangeCheck);
}

}  // namespace testsupport
