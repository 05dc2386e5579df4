/*
 * Shows the change journal's messages in a framed box and waits for its one button. Both public
 * functions only choose the words; the shared helper wraps them, sizes the frame to fit, and puts
 * the screen and text state back afterwards.
 */
#include "league/journal_boxes.h"

#include <string_view>
#include <vector>

#include "platform/error_words.h"
#include "platform/video.h"
#include "ui/button_bar.h"
#include "ui/colours.h"
#include "ui/glyphs.h"
#include "ui/information_box.h"
#include "ui/screen.h"
#include "ui/text.h"

namespace journalbox {
namespace {

using colour::Cyan;
using colour::DarkGrey;
using colour::Red;

constexpr int Left = 24;
constexpr int Right = 56;
constexpr int Top = 15;
constexpr std::size_t LineWidth = 31;  // one blank either side in the 33 columns

// The box grows downwards with its text; the button stands two rows below the last line.
void ShowInformation(const std::string& message) {
    // The line count must be known before drawing, as frame and button both hang on it: three
    // lines give a frame over rows 15 to 26 and the button at row 23.
    const std::vector<std::string> lines = errorwords::WrapAtWords(message, LineWidth);
    const int count = static_cast<int>(lines.size());
    const screen::TextState state = screen::SaveTextState();
    screen::SavedScreen saved = screen::SaveScreen();
    infobox::DrawFrame(Left, Top, Right, Top + count + 8);
    for (const std::string& line : lines) {
        video::WriteLn();
        video::Write(" " + line);
    }
    buttons::ButtonBar bar;
    buttons::InitButtonBar(bar);
    buttons::AddButton("continue", 36, Top + count + 5, -1, 3, "Continue", -1, -1, bar);
    // The answer is dropped, since the bar holds a single button.
    buttons::WaitForClick(bar);
    buttons::FreeButtonBar(bar);
    screen::RestoreTextState(state);
    screen::RestoreScreen(saved);
}

}  // namespace

void ShowPutBack(const changejournal::PutBack& outcome) {
    ShowInformation(changejournal::PutBackText(outcome));
}

void ShowAppendFailed(const std::string& why) {
    ShowInformation("Changes can no longer be kept safe until the league is saved: " + why);
}

}  // namespace journalbox
