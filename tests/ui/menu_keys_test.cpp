// The keys of a pop-up menu: the highlight skips separators, Enter chooses, a letter finds
// the next caption starting with it, Escape closes, Left and Right only on the title line.
#include "ui/menu_keys.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/mouse_driver.h"
#include "platform/video.h"
#include "support/program.h"
#include "ui/mouse.h"
#include "ui/popup_menu.h"
#include "ui/screen.h"

namespace {

using keys::Char;
using keys::Scan;
using popup::MenuKeyAction;
using Kind = MenuKeyAction::Kind;

// Items count from 1 and separators are counted too, so these numbers are positions in the menu
// and not the how-manieth choice.
MenuKeyAction To(int item) {
    return MenuKeyAction{Kind::Highlight, item};
}

// The League menu: 1 table, 2 separator, 3 deductions, 4 reset, 5 separator, 6 change.
void LeagueMenu(popup::PopupMenu& menu) {
    popup::InitPopupMenu(5, 1, "League", menu);
    popup::AddMenuItem("leagtable", "View league table", menu);
    // An empty identifier and caption make a separator, which takes up number 2 but can never get
    // the highlight.
    popup::AddMenuItem("", "", menu);
    popup::AddMenuItem("pointdeduc", "Deduct league points", menu);
    popup::AddMenuItem("leagreset", "Reset league & scores", menu);
    popup::AddMenuItem("", "", menu);
    popup::AddMenuItem("changeleag", "Change to a different league", menu);
}

TEST(MenuKeys, MovingTheHighlight) {
    popup::PopupMenu menu;
    LeagueMenu(menu);
    struct Case {
        const char* what;
        int highlight;
        keys::Key key;
        MenuKeyAction expected;
    };
    const Case cases[] = {
        {"Down from none: the first item", 0, Scan(keycode::Down), To(1)},
        {"Up from none: the first item too", 0, Scan(keycode::Up), To(1)},
        {"Down skips a separator", 1, Scan(keycode::Down), To(3)},
        {"Up skips a separator", 3, Scan(keycode::Up), To(1)},
        {"Down from the last wraps", 6, Scan(keycode::Down), To(1)},
        {"Up from the first wraps", 1, Scan(keycode::Up), To(6)},
        {"Home", 4, Scan(keycode::Home), To(1)},
        {"End", 1, Scan(keycode::End), To(6)},
        {"Page Down to the last", 1, Scan(keycode::PageDown), To(6)},
        {"Page Up to the first", 6, Scan(keycode::PageUp), To(1)},
        {"a letter: the next caption with it", 1, Char('r'), To(4)},
        {"a letter again wraps round", 4, Char('R'), To(4)},
        {"D from the top", 0, Char('d'), To(3)},
        {"V and C", 3, Char('c'), To(6)},
        {"a letter no caption starts with", 1, Char('z'), {}},
        {"Enter chooses", 3, Char(keycode::Enter), MenuKeyAction{Kind::Choose, 3}},
        {"Enter without a highlight shows one", 0, Char(keycode::Enter), To(1)},
        {"Escape closes", 3, Char(keycode::Escape), MenuKeyAction{Kind::Cancel, 0}},
        {"Left off the title line", 1, Scan(keycode::Left), {}},
        {"Tab means nothing", 1, Char(keycode::Tab), {}},
        {"F1: the help of the screen under it", 3, Scan(keycode::F1), {Kind::Help, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(popup::KeyOnMenu(menu, c.highlight, c.key), c.expected);
    }
    popup::AllowSideKeys(menu);
    EXPECT_EQ(popup::KeyOnMenu(menu, 1, Scan(keycode::Left)), (MenuKeyAction{Kind::Left, 0}));
    EXPECT_EQ(popup::KeyOnMenu(menu, 0, Scan(keycode::Right)), (MenuKeyAction{Kind::Right, 0}));
    popup::FreePopupMenu(menu);
}

TEST(MenuKeys, LongMenusPageByTenItems) {
    popup::PopupMenu menu;
    popup::InitPopupMenu(25, 10, "Choose Team", menu);
    // There are no separators, so a page is plain arithmetic: 1 + 10 = 11, 15 - 10 = 5, and 20 +
    // 10 is held at the last item, 24.
    for (int i = 1; i <= 24; ++i)
        popup::AddMenuItem("t" + std::to_string(i), "Team " + std::to_string(i), menu);
    EXPECT_EQ(popup::KeyOnMenu(menu, 1, Scan(keycode::PageDown)), To(11));
    EXPECT_EQ(popup::KeyOnMenu(menu, 20, Scan(keycode::PageDown)), To(24));
    EXPECT_EQ(popup::KeyOnMenu(menu, 15, Scan(keycode::PageUp)), To(5));
    popup::FreePopupMenu(menu);
}

TEST(MenuKeys, APageThatEndsOnASeparatorStopsShortOfIt) {
    // The Month? menu: August to May, a separator, Today. Ten on from August is the
    // separator: Page Down stops on May, not past it on Today.
    popup::PopupMenu menu;
    popup::InitPopupMenu(25, 10, "Month?", menu);
    for (const char* month : {"August", "September", "October", "November", "December", "January",
                              "February", "March", "April", "May"})
        popup::AddMenuItem(month, month, menu);
    popup::AddMenuItem("", "", menu);
    popup::AddMenuItem("today", "Today", menu);
    EXPECT_EQ(popup::KeyOnMenu(menu, 1, Scan(keycode::PageDown)), To(10));
    popup::FreePopupMenu(menu);

    // Upwards the same: ten back from item 12 is a separator, so Page Up stops below it.
    popup::InitPopupMenu(25, 10, "Choose", menu);
    popup::AddMenuItem("first", "First", menu);
    popup::AddMenuItem("", "", menu);
    for (int i = 3; i <= 12; ++i)
        popup::AddMenuItem("i" + std::to_string(i), "Item " + std::to_string(i), menu);
    EXPECT_EQ(popup::KeyOnMenu(menu, 12, Scan(keycode::PageUp)), To(3));
    popup::FreePopupMenu(menu);
}

// Here the menu really runs on queued input, whereas the tests above ask KeyOnMenu for single
// keys.
class MenuByKeys : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        video::ResetForTests();
        mouse::MousePresent();
        mouse::SetMouseRows(50);
        LeagueMenu(menu);
    }
    void TearDown() override { popup::FreePopupMenu(menu); }
    // A key without a character arrives as a zero byte and its scan code. The braces matter: they
    // make a string of these two bytes, where parentheses would mean a count of zero and give an
    // empty one.
    static void Key(std::uint8_t scan) {
        headless::QueueKeysTogether(std::string{'\0', static_cast<char>(scan)});
    }
    popup::PopupMenu menu;
};

TEST_F(MenuByKeys, TheHighlightFollowsTheKeysAndEnterChooses) {
    const video::Memory before = video::Screen();
    Key(keycode::Down);
    Key(keycode::Down);
    // The script ends without a choice, so the exception leaves the open menu on the screen, where
    // its colours can be examined.
    EXPECT_THROW(popup::RunPopupMenu(menu), headless::ScriptExhausted);
    // Item 3 (row 6) highlighted in green, item 1 (row 4) plain light grey again.
    EXPECT_EQ(video::AttributeAt(7, 6), 0x20);
    EXPECT_EQ(video::AttributeAt(7, 4), 0x70);
    // The run that was cut off did not put the screen back, so the test does it before the next
    // run.
    video::Screen() = before;
    // The same run may have left the pointer's count changed; the check below compares with this
    // value and not with 0.
    const int shown = mousedrv::ShowCount();
    Key(keycode::Down);
    // A new run starts without a highlight: 0, 1, then 3 past the separator. Had the old highlight
    // on 3 been kept, two steps down would give 4 and then 6, and CHANGELEAG would be chosen.
    Key(keycode::Down);
    headless::QueueKeys("\r");
    EXPECT_EQ(popup::RunPopupMenu(menu), "POINTDEDUC");
    EXPECT_EQ(video::Screen(), before);
    EXPECT_EQ(mousedrv::ShowCount(), shown);
}

TEST_F(MenuByKeys, AMenuOpenedByAKeyStartsOnItsFirstItem) {
    keys::ResetForTests();
    keys::NoteAnswer(true);  // the bar's answer that opened it came from a key
    EXPECT_THROW(popup::RunPopupMenu(menu), headless::ScriptExhausted);
    EXPECT_EQ(video::AttributeAt(7, 4), 0x20);  // item 1 highlighted at once
    keys::NoteAnswer(true);
    headless::QueueKeys("\r");
    EXPECT_EQ(popup::RunPopupMenu(menu), "LEAGTABLE");
    // Opened by a click: nothing highlighted, so the first Enter only shows the highlight.
    keys::NoteAnswer(false);
    headless::QueueKeys("\r\r");
    EXPECT_EQ(popup::RunPopupMenu(menu), "LEAGTABLE");
    EXPECT_EQ(headless::PendingEvents(), 0);
}

TEST_F(MenuByKeys, TheKeyBarNamesTheMenusKeysUntilAPress) {
    keys::ResetForTests();
    sysclock::SetTodayForTests(sysclock::Today{2026, 12, 19, 6});
    screen::ResetScreen();  // the status line, which the key bar covers
    const std::string status = testsupport::RowText(50);
    Key(keycode::Down);
    EXPECT_THROW(popup::RunPopupMenu(menu), headless::ScriptExhausted);
    EXPECT_EQ(testsupport::RowText(50).substr(0, 14), " Up/Down move ");
    EXPECT_TRUE(keys::KeyboardInUse());
    popup::InitPopupMenu(5, 1, "League", menu);
    popup::AddMenuItem("leagtable", "View league table", menu);
    screen::ResetScreen();
    Key(keycode::Down);
    headless::QueuePress(60, 30);  // outside the menu: nothing chosen, the keys put away
    EXPECT_THROW(popup::RunPopupMenu(menu), headless::ScriptExhausted);
    EXPECT_EQ(testsupport::RowText(50), status);
    EXPECT_FALSE(keys::KeyboardInUse());
}

TEST_F(MenuByKeys, EscapeClosesAMenuEvenWithoutItsCloseMark) {
    // Hiding the mark takes away the place to click, but the key still closes the menu and returns
    // the usual CANCEL.
    popup::HideCloseMark(menu);
    headless::QueueKeys("\x1b");
    EXPECT_EQ(popup::RunPopupMenu(menu), "CANCEL");
}

TEST_F(MenuByKeys, AKeyAfterThePointerMovedKeepsTheMouseWorking) {
    // The pointer highlights item 4; Up moves to 3; a click on item 6 still chooses it.
    headless::QueueMove(10, 7);
    Key(keycode::Up);
    // Item 1 stands on row 4, so item 4 is on row 7 and item 6 on row 9. The choice must follow
    // the click, not the highlight the key left on 3.
    headless::QueueClick(10, 9);
    EXPECT_EQ(popup::RunPopupMenu(menu), "CHANGELEAG");
}

}  // namespace
