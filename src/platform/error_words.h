// What a runtime error means, in plain words: the line under "Runtime error N at PLACE." and
// the first lines of the box shown when a save fails. One table of reasons serves both.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime_error.h"

namespace errorwords {

// One sentence that says what failed and what the user can do, naming the file of `place`:
// "LeagTabl.PRM may not be read: check its permissions.". `detail` is the FatalError's: what
// the check found ("31 2, which is not a date").
std::string PlainLine(int code, const rt::Place& place, std::string_view detail);

// The words of a failed save: `cause` is "The league could not be saved: the disk is full."
// and `advice` what to do before trying again ("Free some space on the disk").
struct SaveFailure {
    std::string cause;
    std::string advice;
};
SaveFailure SaveFailureWords(int code, const rt::Place& place);

// `text` broken at blanks into lines of at most `width` characters; a word longer than
// `width` is broken where it must be.
std::vector<std::string> WrapAtWords(std::string_view text, std::size_t width);

}  // namespace errorwords
