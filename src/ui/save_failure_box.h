// The box shown when the league could not be saved at the end of the program or at a change
// of league: what failed, in plain words and as the report's error line, and a choice
// between trying the whole save again and going back to the main menu with every change
// still in memory.
#pragma once

#include <cstdint>

#include "platform/runtime_error.h"

namespace savefailure {

enum class Choice : std::uint8_t { TryAgain, ReturnToMainMenu };

// Shows the box for the save that stopped with `error`, waits for one of its two buttons and
// puts the screen and the text state back as they were.
Choice ShowSaveFailure(const rt::FatalError& error);

}  // namespace savefailure
