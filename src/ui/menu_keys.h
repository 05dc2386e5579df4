// What a key does in an open pop-up menu: move the highlight, choose, close, or step to the
// neighbouring menu of the title line. Pure: the menu and the highlighted item in, an action
// out.
#pragma once

#include <cstdint>

#include "ui/keys.h"
#include "ui/popup_menu.h"

namespace popup {

// Page Up and Page Down move the highlight this many items.
inline constexpr int PageItems = 10;

struct MenuKeyAction {
    enum class Kind : std::uint8_t {
        None,       // the key means nothing here
        Highlight,  // highlight item `item`
        Choose,     // choose item `item`
        Cancel,     // close the menu, choosing nothing
        Left,       // the menu on the left of this one, for a menu of the title line
        Right,
        Help,  // F1: the help of the screen under the menu
    };
    Kind kind = Kind::None;
    int item = 0;
    friend bool operator==(const MenuKeyAction&, const MenuKeyAction&) = default;
};

// `highlight` is the highlighted item's number (0: none). Separators are never highlighted.
MenuKeyAction KeyOnMenu(const PopupMenu& menu, int highlight, keys::Key key);

}  // namespace popup
