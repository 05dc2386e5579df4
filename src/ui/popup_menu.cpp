#include "ui/popup_menu.h"

#include <algorithm>
#include <new>

#include "platform/mouse_driver.h"
#include "platform/runtime_error.h"
#include "platform/video.h"
#include "ui/glyphs.h"
#include "ui/key_bar.h"
#include "ui/keys.h"
#include "ui/menu_keys.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "ui/text.h"

namespace popup {

namespace {

constexpr std::size_t IdentifierLength = 10;
const std::string Separator = "-";

// Single-line box characters of code page 437.
using glyph::BottomLeft;
using glyph::BottomRight;
using glyph::Horizontal;
using glyph::TeeLeft;
using glyph::TeeRight;
using glyph::TopLeft;
using glyph::TopRight;
using glyph::Vertical;
constexpr char CloseMark = '\x7F';

bool OnScreen(int column, int row) {
    return column >= 1 && column <= video::Columns && row >= 1 && row <= video::Rows;
}

// A menu that fits is drawn through its own text window. One that does not fit is clipped at
// the screen's edges: the same cells are drawn straight into video memory, those off the
// screen left out. The pen hides which of the two is in use.
struct Pen {
    bool direct = false;
    int left = 0;  // the menu's top-left cell on the screen
    int top = 0;
    int column = 0;  // the next cell, when drawing directly
    int row = 0;
};

void Put(Pen& pen, const std::string& s) {
    if (!pen.direct) {
        video::Write(s);
        return;
    }
    video::PutText(pen.column, pen.row, s);
    pen.column += static_cast<int>(s.size());
}

void Break(Pen& pen) {
    if (!pen.direct) {
        video::WriteLn();
        return;
    }
    pen.column = pen.left;
    ++pen.row;
}

void MoveTo(Pen& pen, int windowColumn, int windowRow) {
    if (!pen.direct) {
        video::GotoXY(windowColumn, windowRow);
        return;
    }
    pen.column = pen.left + windowColumn - 1;
    pen.row = pen.top + windowRow - 1;
}

std::string Rule(int width) {
    return text::RepeatChar(Horizontal, width);
}

const MenuItem* ItemNumber(const PopupMenu& menu, int k) {
    const MenuItem* item = menu.firstItem.get();
    for (int i = 1; item != nullptr && i < k; ++i) item = item->next.get();
    return item;
}

bool IsChoosable(const PopupMenu& menu, int k) {
    const MenuItem* item = k > 0 ? ItemNumber(menu, k) : nullptr;
    return item != nullptr && item->identifier != Separator;
}

void Draw(const PopupMenu& menu, Pen& pen) {
    const int x = menu.column, y = menu.row, w = menu.width, n = menu.itemCount;
    video::Window(x, y, x + w + 3, y + n + 3);
    video::TextColor(menu.textColour);
    video::TextBackground(menu.background);
    if (!pen.direct) {
        video::ClrScr();
    } else {
        for (int row = y; row <= y + n + 3; ++row)
            video::PutText(x, row, std::string(static_cast<std::size_t>(w + 4), ' '));
    }
    MoveTo(pen, 1, 1);
    Put(pen, std::string(" ") + TopLeft + (menu.closeMarkShown ? CloseMark : Horizontal) +
                 Rule(w - 1) + TopRight);
    Break(pen);
    Put(pen, std::string(" ") + Vertical);
    video::TextColor(menu.titleColour);
    Put(pen, text::CentreText(menu.title, w));
    video::TextColor(menu.textColour);
    Put(pen, std::string(1, Vertical));
    Break(pen);
    const std::string rule = std::string(" ") + TeeRight + Rule(w) + TeeLeft;
    Put(pen, rule);
    Break(pen);
    for (const MenuItem* item = menu.firstItem.get(); item != nullptr; item = item->next.get()) {
        if (item->caption == Separator) {
            Put(pen, rule);
        } else {
            Put(pen, std::string(" ") + Vertical + text::PadRight(item->caption, w) + Vertical);
        }
        Break(pen);
    }
    Put(pen, std::string(" ") + BottomLeft + Rule(w) + BottomRight);
}

// Item k again in the current background; the pointer is hidden while its cells change.
void Redraw(const PopupMenu& menu, Pen& pen, int k) {
    mouse::HideMouse();
    MoveTo(pen, 3, k + 3);
    Put(pen, text::PadRight(ItemNumber(menu, k)->caption, menu.width));
    mouse::ShowMouse();
}

// Moves the highlight from item `hover` to item `to`.
void MoveHighlight(const PopupMenu& menu, Pen& pen, int& hover, int to) {
    const int previous = hover;
    hover = to;
    if (hover == previous) return;
    if (IsChoosable(menu, previous)) Redraw(menu, pen, previous);
    if (IsChoosable(menu, hover)) {
        video::TextBackground(menu.highlightBackground);
        Redraw(menu, pen, hover);
        video::TextBackground(menu.background);
    }
}

// Follows the pointer: the item under it becomes the highlighted one (hover), the close mark
// keeping the highlight where it was.
void Track(const PopupMenu& menu, Pen& pen, int& hover, bool& onClose) {
    const mouse::MouseState& m = mouse::State();
    const int item = ItemAt(menu, m.column, m.row, onClose);
    if (!onClose) MoveHighlight(menu, pen, hover, item);
}

// Reads the keys that have come; the menu's answer once one chooses or closes, else empty.
// Only the keys already read: the loop's next step is the mouse wait, which reads what has
// come.
std::string TakeKeys(const PopupMenu& menu, Pen& pen, int& hover, keybar::Shown& keyBar) {
    while (const std::optional<keys::Key> key = keys::NextInHand()) {
        keys::ClearNote();
        keys::NoteKeyUsed();
        keybar::Show(keybar::MenuEntries(menu.sideKeys), keyBar);
        const MenuKeyAction action = KeyOnMenu(menu, hover, *key);
        switch (action.kind) {
            case MenuKeyAction::Kind::None:
                break;
            case MenuKeyAction::Kind::Highlight:
                MoveHighlight(menu, pen, hover, action.item);
                break;
            case MenuKeyAction::Kind::Choose:
                return ItemNumber(menu, action.item)->identifier;
            case MenuKeyAction::Kind::Cancel:
                return "CANCEL";
            case MenuKeyAction::Kind::Left:
                return MoveLeft;
            case MenuKeyAction::Kind::Right:
                return MoveRight;
            case MenuKeyAction::Kind::Help:
                return HelpRequest;
        }
    }
    return {};
}

void FreeItems(PopupMenu& menu) {
    std::unique_ptr<MenuItem> item = std::move(menu.firstItem);
    while (item) item = std::move(item->next);
    menu.lastItem = nullptr;
}

}  // namespace

void InitPopupMenu(int x, int y, const std::string& title, PopupMenu& menu) {
    FreeItems(menu);
    menu.row = y;
    menu.column = x;
    menu.itemCount = 0;
    menu.title = title;
    menu.width = static_cast<int>(title.size());
    menu.textColour = 0;
    menu.background = 7;
    menu.titleColour = 4;
    menu.highlightBackground = 2;
    menu.closeMarkShown = true;
    menu.sideKeys = false;
}

void HideCloseMark(PopupMenu& menu) {
    menu.closeMarkShown = false;
}

void AllowSideKeys(PopupMenu& menu) {
    menu.sideKeys = true;
}

void AddMenuItem(const std::string& identifier, const std::string& caption, PopupMenu& menu) {
    std::unique_ptr<MenuItem> item;
    try {
        item = std::make_unique<MenuItem>();
    } catch (const std::bad_alloc&) {
        rt::Fail(rt::HeapOverflow, "AddMenuItem");
    }
    if (identifier.empty()) {
        item->identifier = Separator;
        item->caption = Separator;
    } else {
        item->identifier = text::UpperCase(identifier).substr(0, IdentifierLength);
        item->caption = caption;
    }
    ++menu.itemCount;
    menu.width = std::max(menu.width, static_cast<int>(item->caption.size()));
    MenuItem* added = item.get();
    if (menu.lastItem == nullptr) {
        menu.firstItem = std::move(item);
    } else {
        menu.lastItem->next = std::move(item);
    }
    menu.lastItem = added;
}

int ItemAt(const PopupMenu& menu, int column, int row, bool& onClose) {
    onClose = false;
    if (!OnScreen(column, row)) return 0;  // only cells on the screen count
    const int x = menu.column, y = menu.row;
    if (menu.closeMarkShown && column == x + 2 && row == y) {
        onClose = true;
        return 0;
    }
    if (x + 2 <= column && column <= x + menu.width + 1 && y + 3 <= row &&
        row <= y + menu.itemCount + 2)
        return row - y - 2;
    return 0;
}

std::string RunPopupMenu(PopupMenu& menu) {
    screen::SavedScreen saved = screen::SaveScreen();
    const screen::TextState state = screen::SaveTextState();
    const int x = menu.column, y = menu.row;
    const bool fits = x >= 1 && x + menu.width + 3 <= video::Columns && y >= 1 &&
                      y + menu.itemCount + 3 <= video::Rows;
    Pen pen{!fits, x, y, x, y};
    Draw(menu, pen);

    int hover = 0;
    bool onClose = false;
    keybar::Shown keyBar;
    // A click made before the menu was drawn must not choose one of its items, but the item
    // under the resting pointer is highlighted at once; a menu opened by a key highlights its
    // first item instead. Keys typed before it go too.
    mouse::CatchUpMouse();
    keys::Discard();
    mouse::ShowMouse();
    if (keys::LastAnswerByKey()) {
        MoveHighlight(menu, pen, hover, KeyOnMenu(menu, 0, keys::Scan(keycode::Home)).item);
    } else {
        Track(menu, pen, hover, onClose);
    }
    if (keys::KeyboardInUse()) keybar::Show(keybar::MenuEntries(menu.sideKeys), keyBar);
    std::string result;
    for (;;) {
        // A wait that ended for a key leaves the pointer's highlight as the keys set it.
        if (mouse::ReadMouse()) {
            Track(menu, pen, hover, onClose);
            const mouse::MouseState& m = mouse::State();
            if (m.leftDown || m.rightDown) {
                keys::NoteMouseUsed();
                keybar::Hide(keyBar);
            }
            // The press chooses; one on the title, the frame, a separator or outside is
            // ignored.
            if ((m.leftDown || m.rightDown) && (IsChoosable(menu, hover) || onClose)) break;
        }
        result = TakeKeys(menu, pen, hover, keyBar);
        if (!result.empty()) break;
    }
    keys::NoteAnswer(!result.empty());
    if (result.empty()) {
        do {
            mouse::ReadMouse();
        } while (mouse::State().leftDown || mouse::State().rightDown);
        result = onClose ? "CANCEL" : ItemNumber(menu, hover)->identifier;
    }
    mouse::HideMouse();
    screen::RestoreTextState(state);
    screen::RestoreScreen(saved);
    return result;
}

void FreePopupMenu(PopupMenu& menu) {
    FreeItems(menu);
}

}  // namespace popup
