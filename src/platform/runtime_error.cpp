/*
 * Turns a failed check into a thrown FatalError: CheckRange passes a value outside its range to
 * OutsideRange for the wording and to Fail for the throw, and Message builds the report from the
 * code and Place::Text.
 */
#include "platform/runtime_error.h"

namespace rt {

std::string Place::Text() const {
    return file.empty() ? operation : operation + " " + file;
}

std::string FatalError::Message() const {
    return "Runtime error " + std::to_string(code) + " at " + place.Text() + ".";
}

void Fail(int code, const Place& place, std::string_view detail) {
    throw FatalError{code, place, std::string(detail)};
}

std::string OutsideRange(std::string_view value, long lo, long hi, std::string_view what) {
    std::string text(value);
    if (!what.empty()) text += " " + std::string(what);
    return text + ", which is outside " + std::to_string(lo) + ".." + std::to_string(hi);
}

long CheckRange(long value, long lo, long hi, const Place& place, std::string_view what) {
    // Both ends belong to the range: with 0..24, 24 is returned and 25 stops.
    if (value < lo || value > hi) {
        Fail(RangeCheck, place, OutsideRange(std::to_string(value), lo, hi, what));
    }
    return value;
}

}  // namespace rt
