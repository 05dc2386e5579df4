// For the end-to-end test: shows a few cells of known attributes on the real terminal back
// end, then waits for a key and gives the terminal back. Row 1: "B" blinking light magenta
// on black (0x8D), "S" steady light magenta on black (0x0D), "Y" blinking yellow on blue
// (0x9E); row 2 says the cells are drawn.
#include <cstdint>
#include <string_view>

#include "platform/console.h"
#include "platform/video.h"

namespace {

void Put(int column, int row, char ch, std::uint8_t attribute) {
    const auto i = static_cast<std::size_t>(((row - 1) * video::Columns + column - 1) * 2);
    video::Screen()[i] = static_cast<std::uint8_t>(ch);
    video::Screen()[i + 1] = attribute;
}

}  // namespace

int main() {
    console::Enter();
    Put(1, 1, 'B', 0x8D);
    Put(2, 1, 'S', 0x0D);
    Put(3, 1, 'Y', 0x9E);
    constexpr std::string_view ready = "drawn";
    for (std::size_t k = 0; k < ready.size(); ++k) {
        Put(static_cast<int>(k) + 1, 2, ready[k], 0x07);
    }
    while (!console::KeyWaiting()) console::WaitForInput(-1);
    console::Leave();
    return 0;
}
