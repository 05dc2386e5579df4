#include "league/journal_boxes.h"

#include <string_view>
#include <vector>

#include "platform/video.h"
#include "ui/button_bar.h"
#include "ui/colours.h"
#include "ui/glyphs.h"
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

// Breaks `message` between words into lines of at most LineWidth characters; a longer word
// (a file name) is cut.
std::vector<std::string> WrapWords(std::string_view message) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < message.size()) {
        const std::size_t end = std::min(message.find(' ', at), message.size());
        std::string word(message.substr(at, end - at));
        at = end + 1;
        if (word.empty()) continue;
        if (!line.empty() && line.size() + 1 + word.size() > LineWidth) {
            lines.push_back(line);
            line.clear();
        }
        while (word.size() > LineWidth) {
            lines.push_back(word.substr(0, LineWidth));
            word.erase(0, LineWidth);
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// The box grows downwards with its text; the button stands two rows below the last line.
void ShowInformation(const std::string& message) {
    const std::vector<std::string> lines = WrapWords(message);
    const int count = static_cast<int>(lines.size());
    const screen::TextState state = screen::SaveTextState();
    screen::SavedScreen saved = screen::SaveScreen();
    screen::ClearArea(0, 0, 0, 0);
    video::Window(Left, Top, Right, Top + count + 8);
    video::TextColor(Red);
    video::TextBackground(Cyan);
    video::ClrScr();
    video::WriteLn();
    video::Write("   Information");
    video::WriteLn();
    video::Write("   " + text::RepeatChar(glyph::Horizontal, 11));
    video::WriteLn();
    video::TextColor(DarkGrey);
    for (const std::string& line : lines) {
        video::WriteLn();
        video::Write(" " + line);
    }
    buttons::ButtonBar bar;
    buttons::InitButtonBar(bar);
    buttons::AddButton("continue", 36, Top + count + 5, -1, 3, "Continue", -1, -1, bar);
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
