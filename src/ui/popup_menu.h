// Pop-up menus: a framed list of items under a title; a press on an item chooses it, and so
// does Enter on the item highlighted by the keys (ui/menu_keys.h). Escape closes the menu,
// answering "CANCEL" as the close mark does, also when the close mark is hidden.
#pragma once

#include <memory>
#include <string>

namespace popup {

struct MenuItem {
    std::string caption;
    std::string identifier;  // upper-cased, at most 10 characters; "-" for a separator
    std::unique_ptr<MenuItem> next;
};

struct PopupMenu {
    int row = 1;
    int column = 1;
    int itemCount = 0;
    int width = 0;
    int textColour = 0;
    int background = 7;
    int titleColour = 4;
    int highlightBackground = 2;
    std::string title;
    std::unique_ptr<MenuItem> firstItem;
    MenuItem* lastItem = nullptr;
    bool closeMarkShown = true;
    bool sideKeys = false;  // Left and Right answer MoveLeft and MoveRight
};

// The answers of a menu of the title line to Left and Right: open the menu beside it. No
// item's identifier can be either, as they hold a character UpperCase keeps.
inline const std::string MoveLeft = "<LEFT>";
inline const std::string MoveRight = "<RIGHT>";
// The answer to F1: the caller shows the help of the screen under the menu, then opens the
// menu again.
inline const std::string HelpRequest = "<HELP>";

void InitPopupMenu(int x, int y, const std::string& title, PopupMenu& menu);
void HideCloseMark(PopupMenu& menu);
void AllowSideKeys(PopupMenu& menu);  // for the menus of the title line
void AddMenuItem(const std::string& identifier, const std::string& caption, PopupMenu& menu);
// A menu opened by a key (the answer that led to it came from a key) opens with its first
// item highlighted, so Enter chooses it; one opened by a click highlights what the pointer
// rests on.
std::string RunPopupMenu(PopupMenu& menu);
void FreePopupMenu(PopupMenu& menu);

// What lies under (column, row): the item number 1..itemCount (separators included), 0 for
// none; onClose is set when the cell is the shown close mark.
int ItemAt(const PopupMenu& menu, int column, int row, bool& onClose);

}  // namespace popup
