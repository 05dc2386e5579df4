// A fault of one line of an input file, kept with its line number: a summary counts the
// lines it has from the number, never by reading it back out of the message.
#pragma once

#include <string>

namespace leaguetool {

struct LineFault {
    int line = 0;
    std::string text;  // what is wrong, without the line number
};

// "line N: text", as a refusal shows it.
inline std::string Shown(const LineFault& fault) {
    return "line " + std::to_string(fault.line) + ": " + fault.text;
}

}  // namespace leaguetool
