// A fault of an input file, kept with its line number: a summary counts the lines it has from
// the number and the faults are put in line order by it, never by reading it back out of
// the message; the message is made last.
#pragma once

#include <string>
#include <vector>

namespace leaguetool {

struct LineFault {
    int line = 0;      // 1.., or 0 for a fault of the file as a whole
    std::string text;  // what is wrong, without the line number
};

// "line N: text", as a refusal shows it; the text alone for a fault of the whole file.
std::string Shown(const LineFault& fault);

// The faults shown in line order, each line's in the order found, then those of the whole
// file in the order found.
std::vector<std::string> ShownInLineOrder(std::vector<LineFault> faults);

}  // namespace leaguetool
