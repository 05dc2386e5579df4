// Running the whole program headless on a copy of the sample leagues.
#pragma once

#include <string>

#include "platform/headless.h"

namespace testsupport {

// Puts every module back to how a new process finds it: video memory, the scripted console,
// the league, the settings, the calendar; today's date is fixed at Saturday 19 December 2026.
void FreshProcess();

// Reads league `code` of the current directory afresh, as a new process would: every module
// put back, the calendar begun, then the league's files read.
void LoadLeague(const std::string& code);

// Runs `run` (a screen, or the whole program) until the scripted input runs out while it
// waits for more: how a test leaves a screen it has driven as far as it wants.
template <typename Run>
void RunUntilScriptEnds(Run&& run) {
    try {
        run();
    } catch (const headless::ScriptExhausted&) {
    }
}

// Copies data/sample into the current directory.
void CopySample();

// The text of screen row `row` (columns 1..80) as code page 437 bytes.
std::string RowText(int row);
// The characters of row `row` from column `from` to column `to`.
std::string Cells(int row, int from, int to);

}  // namespace testsupport
