// The faults found in a file the tool reads, each kept with its line as a number so that
// they can be put in line order and counted by line; the messages are made from them last.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace linefaults {

struct Fault {
    int line = 0;  // 1.., or 0 for a fault of the file as a whole
    std::string text;
};

// "line N: text", or the text alone for a fault of the whole file.
std::string Message(const Fault& fault);

// The messages of the faults in line order, each line's in the order found, then those of
// the whole file in the order found.
std::vector<std::string> Messages(std::vector<Fault> faults);

// The number of lines with at least one fault.
std::size_t FaultyLines(const std::vector<Fault>& faults);

}  // namespace linefaults
