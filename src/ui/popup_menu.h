// Pop-up menus: a framed list of items under a title; a press on an item chooses it.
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
};

void InitPopupMenu(int x, int y, const std::string& title, PopupMenu& menu);
void HideCloseMark(PopupMenu& menu);
void AddMenuItem(const std::string& identifier, const std::string& caption, PopupMenu& menu);
std::string RunPopupMenu(PopupMenu& menu);
void FreePopupMenu(PopupMenu& menu);

// What lies under (column, row): the item number 1..itemCount (separators included), 0 for
// none; onClose is set when the cell is the shown close mark.
int ItemAt(const PopupMenu& menu, int column, int row, bool& onClose);

}  // namespace popup
