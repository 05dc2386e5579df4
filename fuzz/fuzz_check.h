// What the fuzz targets hold the program to: a reader loads cleanly or stops with one of the
// error numbers the README documents, and a loaded league keeps its invariants. A breach
// aborts, so libFuzzer saves the input that caused it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <span>

#include "platform/runtime_error.h"

namespace fuzzcheck {

using Bytes = std::span<const std::uint8_t>;

// The README's table of error numbers.
inline bool Documented(int code) {
    for (const int known : {2, 3, 4, 5, 6, 8, 12, 17, 100, 101, 106, 150, 152, 156, 201, 203}) {
        if (code == known) return true;
    }
    return false;
}

[[noreturn]] inline void Finding(const char* what) {
    std::fprintf(stderr, "fuzz finding: %s\n", what);
    std::abort();
}

inline void Require(bool holds, const char* what) {
    if (!holds) Finding(what);
}

// Runs `load`: true when it ran to the end, false when it stopped with one of `expected`, a
// subset of the documented numbers that this reader can give. Any other stop, or any other
// exception, is a finding.
template <typename Load>
bool Loads(Load&& load, std::initializer_list<int> expected) {
    try {
        load();
        return true;
    } catch (const rt::FatalError& error) {
        for (const int code : expected) {
            if (error.code == code && Documented(code)) return false;
        }
        std::fprintf(stderr, "fuzz finding: %s\n", error.Message().c_str());
        std::abort();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fuzz finding: exception %s\n", e.what());
        std::abort();
    } catch (...) {
        Finding("an exception that is not a fatal error report");
    }
}

// Splits the input at a length taken from its first two bytes (little-endian, cut to what is
// there): for a target that needs two files.
struct TwoParts {
    Bytes first;
    Bytes second;
};

inline TwoParts SplitTwo(Bytes data) {
    if (data.size() < 2) return {data.subspan(0, 0), data.subspan(0, 0)};
    std::size_t length = data[0] | static_cast<std::size_t>(data[1]) << 8;
    const Bytes rest = data.subspan(2);
    if (length > rest.size()) length = rest.size();
    return {rest.subspan(0, length), rest.subspan(length)};
}

// A league size 2..24 from one byte: byte (n - 2) gives n.
inline std::int16_t TeamCountFrom(std::uint8_t b) {
    return static_cast<std::int16_t>(2 + b % 23);
}

}  // namespace fuzzcheck
