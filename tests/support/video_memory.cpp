/*
 * Finds a cell's place in video memory and fills that memory with a pattern.
 */
#include "support/video_memory.h"

#include <cstdint>

#include "platform/video.h"

namespace testsupport {

std::size_t CellByte(int column, int row) {
    // With 80 columns, column 3 of row 2 gives (80 + 2) * 2 = 164.
    return static_cast<std::size_t>(((row - 1) * video::Columns + column - 1) * 2);
}

void FillVideoMemory(std::size_t step, std::size_t start) {
    video::Memory& memory = video::Screen();
    for (std::size_t i = 0; i < memory.size(); ++i)
        memory[i] = static_cast<std::uint8_t>(i * step + start);
}

}  // namespace testsupport
