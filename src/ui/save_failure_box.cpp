#include "ui/save_failure_box.h"

#include <string>
#include <vector>

#include "platform/error_words.h"
#include "platform/video.h"
#include "ui/button_bar.h"
#include "ui/colours.h"
#include "ui/glyphs.h"
#include "ui/information_box.h"
#include "ui/screen.h"
#include "ui/text.h"

namespace savefailure {
namespace {

using colour::Cyan;
using colour::DarkGrey;
using colour::Red;

// The printer's Information box, widened so that the report line and the usual reasons fit
// on one row each: columns 7 to 73 (one column more on the right than on the left, as
// there), rows 15 to 31. The words take window rows 5 to 12, the buttons rows 27 to 29 of
// the screen, centred as a pair under them.
constexpr int Left = 7, Top = 15, Right = 73, Bottom = 31;
constexpr int Width = Right - Left + 1;
constexpr std::size_t TextWidth = Width - 2;  // a blank column each side
constexpr int ButtonRow = 27;
constexpr int TryAgainColumn = 22, ReturnColumn = 37;  // 11 and 21 columns, 4 apart

void WriteCentred(const std::string& words) {
    for (const std::string& line : errorwords::WrapAtWords(words, TextWidth)) {
        video::Write(text::CentreText(line, Width - 1));
        video::WriteLn();
    }
}

void WriteIndented(const std::string& words) {
    for (const std::string& line : errorwords::WrapAtWords(words, TextWidth)) {
        video::Write(" " + line);
        video::WriteLn();
    }
}

void DrawBox(const rt::FatalError& error) {
    const errorwords::SaveFailure words = errorwords::SaveFailureWords(error.code, error.place);
    infobox::DrawFrame(Left, Top, Right, Bottom);
    video::WriteLn();
    WriteCentred(words.cause);
    WriteCentred(error.Message());
    video::WriteLn();
    WriteIndented(words.advice + ", then click Try Again.");
    WriteIndented("Return to Main Menu keeps every change in memory.");
}

}  // namespace

Choice ShowSaveFailure(const rt::FatalError& error) {
    const screen::TextState state = screen::SaveTextState();
    screen::SavedScreen saved = screen::SaveScreen();
    DrawBox(error);
    buttons::ButtonBar bar;
    buttons::InitButtonBar(bar);
    buttons::AddButton("tryagain", TryAgainColumn, ButtonRow, -1, 3, "Try Again", -1, -1, bar);
    buttons::AddButton("mainmenu", ReturnColumn, ButtonRow, -1, 3, "Return to Main Menu", -1, -1,
                       bar);
    const std::string choice = buttons::WaitForClick(bar);
    buttons::FreeButtonBar(bar);
    screen::RestoreTextState(state);
    screen::RestoreScreen(saved);
    return choice == "TRYAGAIN" ? Choice::TryAgain : Choice::ReturnToMainMenu;
}

}  // namespace savefailure
