// The keys of a button bar: focus moves by Tab and by position, presses by Enter, space,
// Escape, F1 and the screen's own letters.
#include "ui/bar_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/video.h"
#include "ui/button_bar.h"

namespace {

using buttons::KeyAction;
using keys::Alt;
using keys::Char;
using keys::Scan;
using Kind = KeyAction::Kind;

// Identifiers are written in upper case here because the bar answers in upper case whatever case a
// button or key was registered with. A press carries focus number 0.
KeyAction Press(const std::string& identifier) {
    return KeyAction{Kind::Press, 0, identifier};
}
// `button` counts from 1 in the order the buttons were added, not in reading order. The identifier
// stays empty, since a focus move names no button.
KeyAction Focus(int button) {
    return KeyAction{Kind::Focus, button, {}};
}

// These tests hand the focus and the key straight to the key functions and compare the returned
// action, so no event is queued and no wait loop runs.
class BarKeys : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        video::ResetForTests();
        // The bar is initialised after the screen reset because it keeps a copy of the screen,
        // which TearDown puts back by freeing it.
        buttons::InitButtonBar(bar);
    }
    void TearDown() override { buttons::FreeButtonBar(bar); }
    // The fixtures-for-a-date screen: buttons 1..7 in the order added.
    void DateScreen() {
        // The numbers after the identifier are left column, top row, width and height; those after
        // the caption are text colour and background. A -1 leaves the size or colour to the bar,
        // and "~" starts a new caption line.
        buttons::AddButton("PrevDate", 60, 10, -1, -1, "\xAE Previous~\xAE   Date  ", -1, -1, bar);
        // The "~" right after \xAF also ends the hex escape: a following "Da" would be read as
        // further hex digits.
        buttons::AddButton("NextDate", 60, 18, 12, -1, "Next \xAF~Date \xAF", -1, -1, bar);
        buttons::AddButton("choosedate", 62, 14, -1, -1, "Choose~Date", -1, 6, bar);
        buttons::AddButton("enterreslt", 61, 25, -1, 4, "Enter~Results", -1, 4, bar);
        buttons::AddButton("mainmenu", 60, 40, -1, 6, "Return to~Main Menu", -1, 3, bar);
        // Added sixth although its row 32 lies above mainmenu's row 40, so the order of adding
        // differs from the reading order that Tab must follow.
        buttons::AddButton("printfix", 58, 32, -1, 4, "Print Fixtures~on Printer", 4, 7, bar);
        buttons::AddHelpButton(bar);
    }
    // The main screen: three title-line buttons, Exit and HELP.
    void MainScreen() {
        // The tests below rely on this order of adding: 1 Fixtures, 2 League, 3 Help on the title
        // line, 4 Exit and 5 the HELP button at row 3. "helpmenu" and HELP are two different
        // buttons.
        buttons::AddButton("fixturmenu", 2, 1, -1, -1, "Fixtures", -1, -1, bar);
        buttons::AddButton("leaguemenu", 13, 1, -1, -1, "League", -1, -1, bar);
        buttons::AddButton("helpmenu", 22, 1, -1, -1, "Help", -1, -1, bar);
        buttons::AddButton("exitprog", 67, 10, -1, 6, "Exit~Pitchkeeper", -1, -1, bar);
        buttons::AddHelpButton(bar);
        // An Alt key answers to Alt-F, or to f after an Escape, but not to a plain f. F10 is a
        // second way to the same button.
        buttons::AddAltKey('F', "fixturmenu", bar);
        buttons::AddKey(Scan(keycode::F10), "fixturmenu", bar);
    }
    // The league table screen's buttons at the foot of the table.
    void TableScreen() {
        // The numbers run 1 stripes, 2 division, 3 mainmenu, 4 prevcol, 5 nextcol, 6 printleag, 7
        // showkey, 8 HELP. Adding a button before the end would shift the numbers expected from
        // Neighbour.
        buttons::AddButton("stripes", 10, 40, -1, -1, "Alternate~Teams on~Stripes", -1, -1, bar);
        buttons::AddButton("division", 33, 40, -1, -1, "Show~Promotion &~Relegation~Positions", -1,
                           -1, bar);
        buttons::AddButton("mainmenu", 65, 41, -1, 6, "Return to~Main Menu", -1, 3, bar);
        buttons::AddButton("prevcol", 10, 46, -1, 3, "\xAE", -1, -1, bar);
        buttons::AddButton("nextcol", 18, 46, -1, 3, "\xAF", -1, -1, bar);
        buttons::AddButton("printleag", 32, 45, -1, 4, "Print~League Table", 4, 7, bar);
        buttons::AddButton("showkey", 55, 42, -1, 4, "Show~Key", 7, 4, bar);
        buttons::AddHelpButton(bar);
    }
    buttons::ButtonBar bar;
};

TEST_F(BarKeys, TabVisitsTheButtonsInReadingOrderAndWraps) {
    DateScreen();
    // Reading order: HELP (row 3), PrevDate (10), choosedate (14), NextDate (18),
    // enterreslt (25), printfix (32), mainmenu (40).
    const std::vector<int> order = {7, 1, 3, 2, 4, 6, 5};
    // 0 means that no button has the focus, so the first step forward lands on the first button in
    // reading order, HELP, which is number 7.
    int focus = 0;
    for (int expected : order) {
        focus = buttons::NextInTabOrder(bar, focus, false);
        EXPECT_EQ(focus, expected);
    }
    // The loop leaves the focus on 5, the last in reading order, so one more step wraps to 7.
    // Backwards, both no focus and the first button lead to 5.
    EXPECT_EQ(buttons::NextInTabOrder(bar, focus, false), 7);
    EXPECT_EQ(buttons::NextInTabOrder(bar, 0, true), 5);
    EXPECT_EQ(buttons::NextInTabOrder(bar, 7, true), 5);
    EXPECT_EQ(buttons::NextInTabOrder(bar, 1, true), 7);
}

TEST_F(BarKeys, ArrowsGoToTheNearestButtonOnThatSide) {
    MainScreen();
    struct Case {
        int from;
        buttons::Direction direction;
        int expected;
    };
    using D = buttons::Direction;
    // Arrows don't wrap: with nothing on that side the number comes back unchanged. Left from HELP
    // (columns 74..79) goes to 3 on the title line and not to Exit, whose columns 67..79 run on
    // beneath HELP.
    const Case cases[] = {
        {1, D::Right, 2}, {2, D::Right, 3}, {2, D::Left, 1}, {1, D::Left, 1},  // none: stays
        {1, D::Up, 1},    {3, D::Down, 5},  {5, D::Down, 4}, {4, D::Up, 5},
        {4, D::Left, 3},  {5, D::Left, 3},  {0, D::Down, 1},  // no focus: the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "from " << c.from << " dir " << static_cast<int>(c.direction));
        EXPECT_EQ(buttons::Neighbour(bar, c.from, c.direction), c.expected);
    }
}

TEST_F(BarKeys, AButtonFarAsideIsFartherThanOneInLine) {
    TableScreen();
    // Down from the stripes button: the column arrow straight below it, not the print
    // button that starts a row higher far to the right; from the division button, that one.
    EXPECT_EQ(buttons::Neighbour(bar, 1, buttons::Direction::Down), 4);
    // The division button covers columns 33..45 from row 40 and the print button columns 32..45
    // from row 45, so the print button is directly below it.
    EXPECT_EQ(buttons::Neighbour(bar, 2, buttons::Direction::Down), 6);
}

TEST_F(BarKeys, KeysOnTheMainScreen) {
    MainScreen();
    struct Case {
        const char* what;
        // The number of the focused button, counted from 1, or 0 for none.
        int focus;
        keys::Key key;
        // True when the key before this one was an Escape that acted as a prefix. KeyOnBar is told
        // this by its caller through the argument.
        bool altPrefix;
        KeyAction expected;
    };
    // An empty expected action means that the key is not used. Escape is only a prefix here
    // because this bar has several buttons, none of them MAINMENU and no escape button set.
    // Shift-Tab from Fixtures wraps to 4, since Exit at row 10 comes after HELP at row 3 in
    // reading order.
    const Case cases[] = {
        {"F10 opens Fixtures", 0, Scan(keycode::F10), false, Press("FIXTURMENU")},
        {"Alt-F", 0, Alt('f'), false, Press("FIXTURMENU")},
        {"Escape, then f", 0, Char('f'), true, Press("FIXTURMENU")},
        {"a plain f does nothing", 0, Char('f'), false, {}},
        {"Escape presses nothing: a prefix", 0, Char(keycode::Escape), false,
         KeyAction{Kind::AltPrefix, 0, {}}},
        {"F1 presses HELP", 0, Scan(keycode::F1), false, Press("HELP")},
        {"Enter without a focus", 0, Char(keycode::Enter), false, {}},
        {"Enter on Exit", 4, Char(keycode::Enter), false, Press("EXITPROG")},
        {"space on League", 2, Char(' '), false, Press("LEAGUEMENU")},
        {"Tab from none", 0, Char(keycode::Tab), false, Focus(1)},
        {"Shift-Tab from Fixtures", 1, Scan(keycode::BackTab), false, Focus(4)},
        {"Right from Fixtures", 1, Scan(keycode::Right), false, Focus(2)},
        {"Escape, then a digit", 0, Char('3'), true, {}},
        {"Page Down means nothing", 0, Scan(keycode::PageDown), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(buttons::KeyOnBar(bar, c.focus, c.key, c.altPrefix), c.expected);
    }
}

TEST_F(BarKeys, EscapeReturnsToTheMainMenuOrPressesTheScreensChoice) {
    DateScreen();
    // A letter added with AddKey works in either case and with Alt too, unlike one added with
    // AddAltKey, which needs Alt or the Escape prefix.
    buttons::AddKey(Char('p'), "printfix", bar);
    buttons::AddKey(Scan(keycode::PageDown), "nextdate", bar);
    // No escape button is set yet, so Escape presses the button called MAINMENU. This check has to
    // come before the SetEscapeButton call below.
    EXPECT_EQ(buttons::KeyOnBar(bar, 0, Char(keycode::Escape), false), Press("MAINMENU"));
    EXPECT_EQ(buttons::KeyOnBar(bar, 0, Char('P'), false), Press("PRINTFIX"));
    EXPECT_EQ(buttons::KeyOnBar(bar, 0, Alt('p'), false), Press("PRINTFIX"));
    EXPECT_EQ(buttons::KeyOnBar(bar, 0, Scan(keycode::PageDown), false), Press("NEXTDATE"));
    EXPECT_EQ(buttons::KeyOnBar(bar, 0, Char('x'), false), KeyAction{});
    // A button set for Escape takes precedence over MAINMENU, which is still on the bar.
    buttons::SetEscapeButton("printfix", bar);
    EXPECT_EQ(buttons::KeyOnBar(bar, 0, Char(keycode::Escape), false), Press("PRINTFIX"));
}

// The focus is 0 in all four calls. On a bar with several buttons Enter would then do nothing; a
// single button takes it, and Escape as well though it isn't called MAINMENU. Space still needs a
// focus.
TEST_F(BarKeys, ABarOfOneButtonTakesEnterAndEscapeAtOnce) {
    buttons::AddButton("continue", 36, 32, -1, 3, "Continue", -1, -1, bar);
    EXPECT_EQ(buttons::KeyOnBar(bar, 0, Char(keycode::Enter), false), Press("CONTINUE"));
    EXPECT_EQ(buttons::KeyOnBar(bar, 0, Char(keycode::Escape), false), Press("CONTINUE"));
    EXPECT_EQ(buttons::KeyOnBar(bar, 0, Char(' '), false), KeyAction{});
    EXPECT_EQ(buttons::KeyOnBar(bar, 0, Scan(keycode::F1), false), KeyAction{});  // no HELP
}

}  // namespace

namespace {

TEST(ButtonLetters, TheLetterStandsAtAWordStartElseWhereverItIs) {
    struct Case {
        std::vector<std::string> rows;
        char letter;
        // Row, then column, both counted from 0 and including the padding blank, so the C of "
        // Choose " is at {0, 1}. {-1, -1} means that the letter is not there.
        buttons::TextCell expected;
    };
    // For 'V' no word qualifies, so the search falls back to any position: in " \xAE Previous "
    // the v is at index 6, after a blank, the \xAE, a blank, P, r and e. For 'M' both words of "
    // Main Menu " qualify and the first wins.
    const Case cases[] = {
        {{" Choose ", "  Date  "}, 'C', {0, 1}},
        {{" Change Number ", " of Points ", " Deducted "}, 'C', {0, 1}},
        {{" \xAE Previous ", " \xAE   Date   "}, 'V', {0, 6}},  // no word starts with v
        {{"   Show    ", "   Key     "}, 'K', {1, 3}},
        {{" Return to ", " Main Menu "}, 'M', {1, 1}},
        {{" enter "}, 'E', {0, 1}},               // either case
        {{" Change ", " Result "}, 'R', {1, 1}},  // a word's start before an earlier r
        {{" Exit ", " Pitchkeeper "}, 'Z', {-1, -1}},
        {{}, 'A', {-1, -1}},
    };
    for (const Case& c : cases) {
        // Calling front() on an empty vector is undefined, and the last case has no rows.
        SCOPED_TRACE(c.rows.empty() ? "" : c.rows.front());
        EXPECT_EQ(buttons::LetterCell(c.rows, static_cast<std::uint8_t>(c.letter)), c.expected);
    }
}

TEST(ButtonLetters, AMarkedLetterKeepsItsBackgroundInAColourItsCaptionHasNot) {
    // The high hex digit is the background and the low one the text colour. The high digit stays:
    // 0x74 becomes 0x71, still on light grey. The low digit must differ from the caption's, so
    // yellow on green, 0x2E, gives way to white, 0x2F.
    const std::pair<std::uint8_t, std::uint8_t> cases[] = {
        {0x20, 0x2E},  // black on green: yellow
        {0x4F, 0x4E},  // HELP, white on red: yellow
        {0x47, 0x4E},  // Show Key: yellow on red
        {0x74, 0x71},  // Print, red on light grey: blue
        {0x71, 0x74},  // blue on light grey: red
        {0x30, 0x3F},  // cyan: white
        {0x60, 0x6F},  // brown: white
        {0x2E, 0x2F},  // yellow text already: white
    };
    for (const auto& [attribute, marked] : cases) {
        SCOPED_TRACE(attribute);
        EXPECT_EQ(buttons::MarkAttribute(attribute), marked);
        // A marked letter must not look like part of a focused button.
        EXPECT_NE(buttons::MarkAttribute(attribute), buttons::FocusAttribute);
    }
}

TEST_F(BarKeys, EachButtonShowsTheLetterOfItsFirstLetterKey) {
    MainScreen();
    buttons::AddAltKey('L', "leaguemenu", bar);
    EXPECT_EQ(buttons::ButtonLetter(bar, "FIXTURMENU"), 'F');  // Alt-F, not F10
    EXPECT_EQ(buttons::ButtonLetter(bar, "LEAGUEMENU"), 'L');
    EXPECT_EQ(buttons::ButtonLetter(bar, "EXITPROG"), 0);
    // '<' is a key of the button but not a letter, so there is still nothing to mark and the
    // answer stays 0.
    buttons::AddKey(Char('<'), "exitprog", bar);
    EXPECT_EQ(buttons::ButtonLetter(bar, "EXITPROG"), 0);
}

}  // namespace
