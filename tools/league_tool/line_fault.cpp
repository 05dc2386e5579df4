/*
 * Turns numbered faults into messages, sorting by the number before it becomes text.
 */
#include "line_fault.h"

#include <algorithm>

namespace leaguetool {

std::string Shown(const LineFault& fault) {
    if (fault.line == 0) return fault.text;
    return "line " + std::to_string(fault.line) + ": " + fault.text;
}

std::vector<std::string> ShownInLineOrder(std::vector<LineFault> faults) {
    std::stable_sort(faults.begin(), faults.end(), [](const LineFault& a, const LineFault& b) {
        const bool aWhole = a.line == 0, bWhole = b.line == 0;
        if (aWhole != bWhole) return bWhole;  // the whole file's faults after every line's
        return a.line < b.line;
    });
    std::vector<std::string> shown;
    shown.reserve(faults.size());
    for (const LineFault& f : faults) shown.push_back(Shown(f));
    return shown;
}

}  // namespace leaguetool
