// Video memory as the tests address it: by byte, from a screen cell or a pattern.
#pragma once

#include <cstddef>

namespace testsupport {

// The byte offset of the character of 1-based screen cell (column, row); its attribute is
// the byte after it.
std::size_t CellByte(int column, int row);

// Fills all of video memory with byte i = i * step + start (mod 256), so that a screen put
// back in the wrong place, or only in part, shows.
void FillVideoMemory(std::size_t step, std::size_t start);

}  // namespace testsupport
