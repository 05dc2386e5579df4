// Button bars: captioned rectangles that a screen waits on for a click.
#pragma once

#include <memory>
#include <string>

#include "ui/screen.h"

namespace buttons {

struct Button {
    std::string identifier;  // upper-cased, at most 10 characters
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    std::unique_ptr<Button> next;
};

struct ButtonBar {
    std::unique_ptr<Button> firstButton;
    int defaultBackground = 2;
    int defaultTextColour = 0;
    screen::SavedScreen savedScreen;
};

void InitButtonBar(ButtonBar& bar);
void AddButton(const std::string& identifier, int x, int y, int width, int height,
               const std::string& caption, int textColour, int background, ButtonBar& bar);
void AddHelpButton(ButtonBar& bar);
std::string WaitForClick(ButtonBar& bar);
void FreeButtonBar(ButtonBar& bar);

// The button whose rectangle holds (column, row), the one added last winning; "" for none.
std::string HitTest(const ButtonBar& bar, int column, int row);

}  // namespace buttons
