// Runs Pitchkeeper headless in the current directory with scripted mouse input, and prints
// video memory as it stands when the script runs out: 8000 bytes (character, attribute, row
// by row) as 16000 hex digits on one line. The benchmark compares two dumps to count the
// cells a step changes.
//
//   pk_screen_dump [STEP...]    STEP: click:C,R  press:C,R  release:C,R  move:C,R  keys:TEXT
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/headless.h"
#include "platform/video.h"
#include "shell/startup.h"

namespace {

bool Cell(std::string_view text, int& column, int& row) {
    return std::sscanf(std::string(text).c_str(), "%d,%d", &column, &row) == 2;
}

bool QueueStep(std::string_view step) {
    const std::size_t colon = step.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view kind = step.substr(0, colon);
    const std::string_view rest = step.substr(colon + 1);
    if (kind == "keys") {
        headless::QueueKeys(rest);
        return true;
    }
    int column = 0;
    int row = 0;
    if (!Cell(rest, column, row)) return false;
    if (kind == "click") {
        headless::QueueClick(column, row);
    } else if (kind == "press") {
        headless::QueuePress(column, row);
    } else if (kind == "release") {
        headless::QueueRelease(column, row);
    } else if (kind == "move") {
        headless::QueueMove(column, row);
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    headless::Reset();
    for (int i = 1; i < argc; ++i) {
        if (!QueueStep(argv[i])) {
            std::fprintf(stderr, "pk_screen_dump: bad step '%s'\n", argv[i]);
            return 2;
        }
    }
    try {
        const int status = shell::Run();
        std::fprintf(stderr, "pk_screen_dump: the program ended (status %d)\n", status);
        return 1;
    } catch (const headless::ScriptExhausted&) {
        // The program waits for input the script does not hold: the screen to dump.
    }
    for (const std::uint8_t byte : video::Screen()) std::printf("%02x", byte);
    std::printf("\n");
    return 0;
}
