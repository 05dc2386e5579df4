// Golden screens: the whole 80 x 50 video memory of one screen state as a text file that reads
// well in a diff. The characters come first (code page 437 shown as UTF-8), then the
// attributes as one letter a cell (each attribute has its own letter in every golden), then
// a legend naming each letter's colours.
#pragma once

#include <string>
#include <string_view>

#include "platform/video.h"

namespace golden {

// The golden file's text for `memory`, headed by the state's name and what it shows.
std::string Render(const video::Memory& memory, std::string_view name, std::string_view what);

// Reads a golden file's text back into video memory. Empty `error` when it is well formed.
struct Parsed {
    video::Memory memory{};
    std::string error;
};
Parsed Parse(std::string_view text);

// "white on blue", "light magenta on black, blinking".
std::string DescribeAttribute(std::uint8_t attribute);

// The rows where `actual` differs from `expected`, each with both texts and every run of
// differing cells with its attributes decoded. Empty when the two are equal.
std::string Differences(const video::Memory& expected, const video::Memory& actual);

// The file of golden `name`.
std::string GoldenPath(std::string_view name);

// Compares `memory` with tests/golden/NAME.txt. With PK_UPDATE_GOLDENS=1 in the environment
// the file is written instead; nothing else ever writes it. Returns an empty text when they
// agree (or the file was updated), otherwise what a reviewer needs to see.
std::string Check(const video::Memory& memory, std::string_view name, std::string_view what);

}  // namespace golden
