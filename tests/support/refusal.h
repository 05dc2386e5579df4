// What the league tool's code is refused with, for tests that call it directly.
#pragma once

#include <gtest/gtest.h>

#include "refusal.h"

namespace testsupport {

// The refusal `run` ends with; a test failure, and status 0, when it ends without one.
template <typename Run>
leaguetool::Refusal RefusalOf(Run&& run) {
    try {
        run();
    } catch (const leaguetool::Refusal& r) {
        return r;
    }
    ADD_FAILURE() << "not refused";
    return {0, "", ""};
}

}  // namespace testsupport
