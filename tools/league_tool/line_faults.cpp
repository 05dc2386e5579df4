/*
 * Sorts faults by line and words them, and counts the lines at fault from the numbers.
 */
#include "line_faults.h"

#include <algorithm>
#include <set>

namespace linefaults {

std::string Message(const Fault& fault) {
    if (fault.line == 0) return fault.text;
    return "line " + std::to_string(fault.line) + ": " + fault.text;
}

std::vector<std::string> Messages(std::vector<Fault> faults) {
    std::stable_sort(faults.begin(), faults.end(), [](const Fault& a, const Fault& b) {
        const bool aWhole = a.line == 0, bWhole = b.line == 0;
        if (aWhole != bWhole) return bWhole;  // the whole file's faults after every line's
        return a.line < b.line;
    });
    std::vector<std::string> messages;
    messages.reserve(faults.size());
    for (const Fault& f : faults) messages.push_back(Message(f));
    return messages;
}

std::size_t FaultyLines(const std::vector<Fault>& faults) {
    std::set<int> lines;
    for (const Fault& f : faults)
        if (f.line != 0) lines.insert(f.line);
    return lines.size();
}

}  // namespace linefaults
