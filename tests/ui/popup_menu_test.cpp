// Pop-up menus: building, geometry, the highlight that follows the pointer, the choice by the
// press and the screen put back.
#include "ui/popup_menu.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/mouse_driver.h"
#include "platform/video.h"
#include "support/program.h"
#include "support/video_memory.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace {

using testsupport::Cells;

// The tests share one menu and a simulated screen and mouse. A test queues mouse reports, runs the
// menu, then reads back the video memory, the returned identifier or the state of the mouse
// driver.
class PopupMenu : public ::testing::Test {
  protected:
    // The table-driven tests also call this by hand at the start of each case, so it has to bring
    // back the whole starting state by itself. The fill pattern gives neighbouring cells different
    // bytes, so a cell changed outside the menu, or put back in the wrong place, shows up in a
    // comparison.
    void SetUp() override {
        headless::Reset();
        video::ResetForTests();
        mouse::MousePresent();
        mouse::SetMouseRows(50);
        testsupport::FillVideoMemory(11, 3);
        video::Window(1, 1, 80, 49);
        video::SetTextAttr(0x17);
    }
    // Several tests have already freed the menu when this runs, so they rely on a second free
    // being harmless.
    void TearDown() override { popup::FreePopupMenu(menu); }

    // The title has 4 characters and the longest caption 26, so the inner width becomes 26.
    void BuildHelpMenu() {
        popup::InitPopupMenu(15, 1, "Help", menu);
        popup::AddMenuItem("help", "Pitchkeeper Help", menu);
        popup::AddMenuItem("whatsnew", "What's new in this version", menu);
        popup::AddMenuItem("aboutprog", "About Pitchkeeper", menu);
    }
    // Column 10, row 10, inner width 6: items on rows 13 to 15, text in columns 12 to 17.
    void BuildSmallMenu() {
        // The title sets the width here: "Choose" has 6 letters, the captions at most 5. The item
        // added with empty strings is a separator, and it takes a row and a number like the
        // others.
        popup::InitPopupMenu(10, 10, "Choose", menu);
        popup::AddMenuItem("first", "First", menu);
        popup::AddMenuItem("", "", menu);
        popup::AddMenuItem("third", "Third", menu);
    }
    // Runs the menu until the script runs out, leaving the screen as it is at that moment.
    void RunUntilScriptEnds() {
        // The exception leaves RunPopupMenu while it waits for the next report, before a choice is
        // made, so the drawn menu and its highlight can still be examined. A menu that returned a
        // choice would throw nothing and fail here.
        EXPECT_THROW(popup::RunPopupMenu(menu), headless::ScriptExhausted);
    }
    popup::PopupMenu menu;
};

// Both end columns are included. A range with `from` beyond `to` holds no cells and gives true.
bool SameAttribute(int row, int from, int to, std::uint8_t attribute) {
    for (int c = from; c <= to; ++c)
        if (video::AttributeAt(c, row) != attribute) return false;
    return true;
}

// A run of `n` single horizontal line characters, as in code page 437.
std::string Line(std::size_t n) {
    return std::string(n, '\xC4');
}

// Across, the menu takes the inner width plus 4: a blank and a frame column on either side, so 26
// + 4 = 30 columns, 15 to 44. Down, it takes the items plus 4: top border, title, rule and bottom
// border, so 3 + 4 = 7 rows.
TEST_F(PopupMenu, TheHelpMenuCoversColumns15To44AndRows1To7) {
    BuildHelpMenu();
    EXPECT_EQ(menu.width, 26);
    EXPECT_EQ(menu.itemCount, 3);
    RunUntilScriptEnds();
    // The close mark replaces the first border character after the corner, at column 15 + 2 = 17,
    // which leaves 25 line characters instead of 26.
    EXPECT_EQ(Cells(1, 15, 44), " \xDA\x7F" + Line(25) + "\xBF ");
    // The title is centred in the inner width: (26 - 4) / 2 = 11 blanks on each side.
    EXPECT_EQ(Cells(2, 15, 44),
              " \xB3" + std::string(11, ' ') + "Help" + std::string(11, ' ') + "\xB3 ");
    EXPECT_EQ(Cells(3, 15, 44), " \xC3" + Line(26) + "\xB4 ");
    EXPECT_EQ(Cells(4, 15, 44), " \xB3Pitchkeeper Help          \xB3 ");
    EXPECT_EQ(Cells(5, 15, 44), " \xB3What's new in this version\xB3 ");
    // The literal is split because a hex escape takes in all hex digits that follow: the "Ab" of
    // "About" would become part of "\xB3".
    EXPECT_EQ(Cells(6, 15, 44),
              " \xB3"
              "About Pitchkeeper         \xB3 ");
    EXPECT_EQ(Cells(7, 15, 44), " \xC0" + Line(26) + "\xD9 ");
    for (int row = 1; row <= 7; ++row) {
        SCOPED_TRACE(row);
        if (row == 2) {
            EXPECT_TRUE(SameAttribute(2, 15, 16, 0x70));
            // The title colour fills the whole inner width, blanks included, while the frame and
            // the outer blanks beside it stay black.
            EXPECT_TRUE(SameAttribute(2, 17, 42, 0x74));  // the title in red
            EXPECT_TRUE(SameAttribute(2, 43, 44, 0x70));
        } else {
            EXPECT_TRUE(SameAttribute(row, 15, 44, 0x70));  // black on light grey
        }
    }
    // Nothing around it changed.
    EXPECT_EQ(video::AttributeAt(14, 3),
              static_cast<std::uint8_t>(((2 * 80 + 13) * 2 + 1) * 11 + 3));
    // The fill gives byte i the value i * 11 + 3, cut to 8 bits. Column 45 of row 3 is cell 2 * 80
    // + 44 = 204, so its character is byte 408: 408 * 11 + 3 = 4491, which leaves 139.
    EXPECT_EQ(video::CharAt(45, 3), static_cast<std::uint8_t>(((2 * 80 + 44) * 2) * 11 + 3));
    EXPECT_EQ(video::CharAt(20, 8), static_cast<std::uint8_t>(((7 * 80 + 19) * 2) * 11 + 3));
    EXPECT_EQ(mousedrv::ShowCount(), 1);  // shown while it waits
}

// ItemAt works from the geometry of the built menu, so nothing has to be drawn or run first. Items
// count from 1, and 0 means no item.
TEST_F(PopupMenu, ItemAtFindsItemsAndTheCloseMark) {
    BuildHelpMenu();
    struct Case {
        int column, row, item;
        bool onClose;
    };
    // Item rows start three below the top, so row 5 gives 5 - 1 - 2 = item 2. The columns that
    // count are 17 to 42; 16 and 43 are the frame, 15 and 44 the outer blanks.
    const Case cases[] = {
        {17, 1, 0, true},  {18, 1, 0, false}, {16, 1, 0, false}, {17, 2, 0, false},
        {17, 3, 0, false}, {17, 4, 1, false}, {42, 4, 1, false}, {30, 5, 2, false},
        {17, 6, 3, false}, {42, 6, 3, false}, {16, 4, 0, false}, {43, 5, 0, false},
        {15, 5, 0, false}, {44, 5, 0, false}, {17, 7, 0, false}, {50, 20, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row));
        // Starting from the opposite of the expected value proves that ItemAt sets the flag in
        // both directions and doesn't just leave it alone.
        bool onClose = !c.onClose;
        EXPECT_EQ(popup::ItemAt(menu, c.column, c.row, onClose), c.item);
        EXPECT_EQ(onClose, c.onClose);
    }
    // With the mark hidden, the same cell counts as plain border, and the flag must still be
    // written, now to false.
    popup::HideCloseMark(menu);
    bool onClose = true;
    EXPECT_EQ(popup::ItemAt(menu, 17, 1, onClose), 0);
    EXPECT_FALSE(onClose);
}

// The pointer moves with no button down, so the menu goes on waiting and the last highlight stays
// on the screen to be checked.
TEST_F(PopupMenu, TheHighlightFollowsThePointerOverItemsOnly) {
    struct Move {
        int column, row;
    };
    struct Case {
        const char* label;
        std::vector<Move> moves;
        int highlighted;  // 0 for none
    };
    // Most cases first highlight item 1, so that losing or keeping the highlight can be told from
    // never having had one. The close mark at (12, 10) is the one place off the items that keeps
    // it.
    const Case cases[] = {
        {"onto the first item", {{12, 13}}, 1},
        {"anywhere along the item", {{17, 15}}, 3},
        {"from item to item", {{12, 13}, {14, 15}}, 3},
        {"a separator takes it away", {{12, 13}, {12, 14}}, 0},
        {"the close mark keeps it", {{12, 13}, {12, 10}}, 1},
        {"the title takes it away", {{12, 13}, {12, 11}}, 0},
        {"the frame takes it away", {{12, 13}, {11, 13}}, 0},
        {"outside takes it away", {{12, 13}, {40, 40}}, 0},
        {"back onto an item", {{12, 13}, {40, 40}, {13, 15}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        BuildSmallMenu();
        for (const Move& m : c.moves) headless::QueueMove(m.column, m.row);
        RunUntilScriptEnds();
        // Each row is tested for both colours because a partly coloured row matches neither: it
        // would pass a lone check that it is not 0x20.
        EXPECT_EQ(SameAttribute(13, 12, 17, 0x20), c.highlighted == 1);
        EXPECT_EQ(SameAttribute(13, 12, 17, 0x70), c.highlighted != 1);
        EXPECT_EQ(SameAttribute(15, 12, 17, 0x20), c.highlighted == 3);
        EXPECT_EQ(SameAttribute(15, 12, 17, 0x70), c.highlighted != 3);
        EXPECT_TRUE(SameAttribute(14, 10, 19, 0x70));  // a separator is never highlighted
        // Split for the same reason as "About" above: F is a hex digit. "Third" needs no split, as
        // T is not one.
        EXPECT_EQ(Cells(13, 11, 18),
                  "\xB3"
                  "First \xB3");
        EXPECT_EQ(Cells(14, 10, 19), " \xC3" + Line(6) + "\xB4 ");
        EXPECT_EQ(Cells(15, 11, 18), "\xB3Third \xB3");
        EXPECT_TRUE(SameAttribute(13, 11, 11, 0x70));  // the frame keeps its colours
        EXPECT_TRUE(SameAttribute(13, 18, 19, 0x70));
        EXPECT_EQ(mousedrv::ShowCount(), 1);  // hidden and shown again around each redraw
        popup::FreePopupMenu(menu);
    }
}

// The button going down makes the choice. Where the pointer goes afterwards, or where the button
// comes up, no longer matters.
TEST_F(PopupMenu, ThePressChoosesAndOtherPressesAreIgnored) {
    using R = console::MouseReport;
    struct Case {
        const char* label;
        std::vector<R> script;
        const char* expected;
    };
    // A report holds column, row, left button and right button. In the long case the presses that
    // must be ignored come before a valid one, so choosing or cancelling too early would return
    // something other than "THIRD".
    const Case cases[] = {
        {"click on an item", {{12, 13, true, false}, {12, 13, false, false}}, "FIRST"},
        {"right button", {{15, 15, false, true}, {15, 15, false, false}}, "THIRD"},
        {"release outside the menu", {{12, 15, true, false}, {60, 40, false, false}}, "THIRD"},
        {"held while moving on",
         {{12, 13, true, false}, {12, 15, true, false}, {12, 15, false, false}},
         "FIRST"},
        {"close mark", {{12, 10, true, false}, {12, 10, false, false}}, "CANCEL"},
        {"close mark with an item highlighted",
         {{12, 13, false, false}, {12, 10, true, false}, {12, 10, false, false}},
         "CANCEL"},
        {"separator, title, frame and outside ignored",
         {{12, 14, true, false},
          {12, 14, false, false},
          {12, 11, true, false},
          {12, 11, false, false},
          {11, 13, true, false},
          {11, 13, false, false},
          {13, 10, true, false},
          {13, 10, false, false},
          {60, 40, true, false},
          {60, 40, false, false},
          {16, 15, true, false},
          {16, 15, false, false}},
         "THIRD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        BuildSmallMenu();
        // The screen and text state are taken just before the run, as RunPopupMenu has to leave
        // both as it found them.
        const video::Memory before = video::Screen();
        const screen::TextState state = screen::SaveTextState();
        for (const R& r : c.script) headless::QueueMouse(r);
        EXPECT_EQ(popup::RunPopupMenu(menu), c.expected);
        EXPECT_TRUE(video::Screen() == before);
        EXPECT_EQ(video::TextAttr(), state.attribute);
        EXPECT_EQ(video::WindMin(), state.windowTopLeft);
        EXPECT_EQ(video::WindMax(), state.windowBottomRight);
        // The pointer is hidden again on return, although it is shown while the menu waits.
        EXPECT_EQ(mousedrv::ShowCount(), 0);
        // The release has been read as well, so it can't reach whatever reads the mouse next.
        EXPECT_EQ(headless::PendingEvents(), 0);
        popup::FreePopupMenu(menu);
    }
}

// Reports given to ArriveMouse are there before the menu starts, while queued ones come as it
// reads. A press from before the opening must not choose, even if the button is still down.
TEST_F(PopupMenu, AClickMadeBeforeTheMenuOpenedChoosesNothing) {
    using R = console::MouseReport;
    struct Case {
        const char* label;
        std::vector<R> arrived;  // came while nobody read the mouse
    };
    const Case cases[] = {
        {"a click on an item", {{12, 13, true, false}, {12, 13, false, false}}},
        {"a click on the close mark", {{12, 10, true, false}, {12, 10, false, false}}},
        {"a press still held on an item", {{12, 13, true, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        BuildSmallMenu();
        for (const R& r : c.arrived) headless::ArriveMouse(r);
        // This report has no button down. In the last case it ends the press that was held from
        // before, so that the click after it counts as a new press.
        headless::QueueMouse({12, 13, false, false});
        headless::QueueClick(12, 15);
        EXPECT_EQ(popup::RunPopupMenu(menu), "THIRD");
        EXPECT_EQ(headless::PendingEvents(), 0);
        popup::FreePopupMenu(menu);
    }
}

// The menu has to take the pointer's position when it opens, as no movement follows that could set
// off the highlight.
TEST_F(PopupMenu, TheItemUnderARestingPointerIsHighlightedAtOnce) {
    struct Case {
        const char* label;
        int column, row;
        int highlighted;  // 0 for none
    };
    const Case cases[] = {
        {"on the third item", 14, 15, 3},
        {"on the first item, a press still held", 12, 13, 1},
        {"on the separator", 12, 14, 0},
        {"outside the menu", 40, 40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        BuildSmallMenu();
        // The pointer rests where the last screen left it: no report comes after the menu opens.
        headless::ArriveMouse({c.column, c.row, c.highlighted == 1, false});
        // For the held press this also proves that the item is highlighted but not chosen, since a
        // choice would end the run without the exception.
        RunUntilScriptEnds();
        EXPECT_EQ(SameAttribute(13, 12, 17, 0x20), c.highlighted == 1);
        EXPECT_EQ(SameAttribute(15, 12, 17, 0x20), c.highlighted == 3);
        EXPECT_EQ(SameAttribute(15, 12, 17, 0x70), c.highlighted != 3);
        popup::FreePopupMenu(menu);
    }
}

// The first half shows that a click on the hidden mark leaves the menu waiting. The second shows
// that the menu still takes a proper choice after such a click.
TEST_F(PopupMenu, AHiddenCloseMarkIsDrawnAsBorderAndIgnoresAPress) {
    BuildSmallMenu();
    popup::HideCloseMark(menu);
    headless::QueueClick(12, 10);
    RunUntilScriptEnds();
    EXPECT_EQ(Cells(10, 10, 19), " \xDA" + Line(6) + "\xBF ");
    popup::FreePopupMenu(menu);

    SetUp();
    BuildSmallMenu();
    popup::HideCloseMark(menu);
    headless::QueueClick(12, 10);
    headless::QueueClick(12, 13);
    EXPECT_EQ(popup::RunPopupMenu(menu), "FIRST");
}

// Identifiers are upper-cased and cut to 10 characters, and captions keep their case. Callers
// compare against the stored form, because that is what RunPopupMenu returns.
TEST_F(PopupMenu, ItemsAreStoredUpperCasedAndSeparatorsAsRules) {
    popup::InitPopupMenu(1, 1, "Fixtures", menu);
    EXPECT_EQ(menu.width, 8);
    EXPECT_TRUE(menu.closeMarkShown);
    popup::AddMenuItem("teamfixtrs", "View a team's fixtures", menu);
    popup::AddMenuItem("", "", menu);
    popup::AddMenuItem("printfixturesfordate", "Print", menu);
    EXPECT_EQ(menu.itemCount, 3);
    // The width grew from the 8 letters of the title to the 22 of "View a team's fixtures".
    EXPECT_EQ(menu.width, 22);
    const popup::MenuItem* item = menu.firstItem.get();
    EXPECT_EQ(item->identifier, "TEAMFIXTRS");
    EXPECT_EQ(item->next->identifier, "-");
    EXPECT_EQ(item->next->caption, "-");
    EXPECT_EQ(item->next->next->identifier, "PRINTFIXTU");
    // `lastItem` points into the chain that starts at `firstItem`, so it has to be cleared
    // together with the chain when the menu is freed.
    EXPECT_EQ(menu.lastItem, item->next->next.get());

    headless::QueueClick(5, 4);
    EXPECT_EQ(popup::RunPopupMenu(menu), "TEAMFIXTRS");

    // Freed, the counts stay until the menu is started again.
    popup::FreePopupMenu(menu);
    EXPECT_EQ(menu.firstItem, nullptr);
    EXPECT_EQ(menu.lastItem, nullptr);
    EXPECT_EQ(menu.itemCount, 3);
    EXPECT_EQ(menu.width, 22);
    popup::InitPopupMenu(30, 5, "Again", menu);
    // Hiding the mark first makes the second InitPopupMenu prove that it turns the mark on again.
    popup::HideCloseMark(menu);
    popup::InitPopupMenu(30, 5, "Again", menu);
    EXPECT_EQ(menu.itemCount, 0);
    EXPECT_EQ(menu.width, 5);
    EXPECT_TRUE(menu.closeMarkShown);
}

// Left to our choice: a menu that does not fit is clipped at the screen's edges.
TEST_F(PopupMenu, AMenuPastTheScreenEdgeIsClipped) {
    popup::InitPopupMenu(50, 40, "Clipped", menu);  // 50..65 x 40..47: fits
    popup::AddMenuItem("one", "Number one", menu);
    popup::AddMenuItem("two", "Number two", menu);
    popup::AddMenuItem("three", "Number three", menu);
    popup::AddMenuItem("four", "Number four", menu);
    headless::QueueMove(52, 44);  // the second item highlighted
    RunUntilScriptEnds();
    // This unclipped menu serves as the model: the clipped one must show the same cells, moved 22
    // columns right and 4 rows down.
    const video::Memory reference = video::Screen();
    popup::FreePopupMenu(menu);

    SetUp();
    const video::Memory before = video::Screen();
    popup::InitPopupMenu(72, 44, "Clipped", menu);  // 72..87 x 44..51: clipped at 80 and 50
    popup::AddMenuItem("one", "Number one", menu);
    popup::AddMenuItem("two", "Number two", menu);
    popup::AddMenuItem("three", "Number three", menu);
    popup::AddMenuItem("four", "Number four", menu);
    // The same second item, moved by the same offset: 52 + 22 = 74 and 44 + 4 = 48.
    headless::QueueMove(74, 48);
    RunUntilScriptEnds();
    for (int row = 1; row <= 50; ++row) {
        for (int c = 1; c <= 80; ++c) {
            const std::size_t at = testsupport::CellByte(c, row);
            const bool inMenu = c >= 72 && row >= 44;
            // Inside the menu the expected cell comes from the model, so (80, 50) is compared with
            // (58, 46). Elsewhere it is the screen from before the menu, which catches text that
            // wraps round to another row.
            const std::size_t ref = inMenu ? testsupport::CellByte(c - 22, row - 4) : at;
            const video::Memory& expected = inMenu ? reference : before;
            ASSERT_EQ(video::Screen()[at], expected[ref]) << c << "," << row;
            ASSERT_EQ(video::Screen()[at + 1], expected[ref + 1]) << c << "," << row;
        }
    }
    popup::FreePopupMenu(menu);

    SetUp();
    const video::Memory untouched = video::Screen();
    popup::InitPopupMenu(72, 44, "Clipped", menu);
    popup::AddMenuItem("one", "Number one", menu);
    popup::AddMenuItem("two", "Number two", menu);
    popup::AddMenuItem("three", "Number three", menu);
    popup::AddMenuItem("four", "Number four", menu);
    // Items start at row 47, so row 50 holds the fourth, and column 80 lies within the inner
    // columns 74 to 85. Clipped items can still be chosen where they are visible.
    headless::QueueClick(80, 50);  // the last item, on the screen's last cell
    EXPECT_EQ(popup::RunPopupMenu(menu), "FOUR");
    EXPECT_TRUE(video::Screen() == untouched);
}

}  // namespace
