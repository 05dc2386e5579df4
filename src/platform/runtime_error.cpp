#include "platform/runtime_error.h"

namespace rt {

std::string FatalError::Message() const {
    return "Runtime error " + std::to_string(code) + " at " + place + ".";
}

void Fail(int code, std::string_view place) {
    throw FatalError{code, std::string(place)};
}

long CheckRange(long value, long lo, long hi, std::string_view place) {
    if (value < lo || value > hi) Fail(RangeCheck, place);
    return value;
}

}  // namespace rt
