// The program's screen: its mode, the title and status lines, clearing, saving and
// restoring the screen and the text state, and the framed box.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/video.h"

namespace screen {

// A copy of the whole of video memory, restored exactly once.
struct SavedScreen {
    std::unique_ptr<video::Memory> cells;
    std::unique_ptr<video::RoleMap> roles;
};

struct TextState {
    std::uint8_t attribute = 0;
    std::uint16_t windowTopLeft = 0;  // low byte column, high byte row, from 0
    std::uint16_t windowBottomRight = 0;
};

void SetUpScreen();
void RestoreScreenMode();
void ResetScreen();
void DrawTitleAndStatus();
void SetCursorVisible(bool visible);
SavedScreen SaveScreen();
void RestoreScreen(SavedScreen& saved);  // copies back and releases
TextState SaveTextState();
void RestoreTextState(const TextState& state);
void ClearArea(int left, int top, int right, int bottom);  // the work area when left is 0
void DrawFramedBox(int column, int row, int innerWidth, int height);
void SkipLines(int n);
void WriteRightAligned(const std::string& text);

}  // namespace screen
