#include "ui/menu_keys.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ui/text.h"

namespace popup {
namespace {

using Kind = MenuKeyAction::Kind;

std::vector<const MenuItem*> Items(const PopupMenu& menu) {
    std::vector<const MenuItem*> items;
    for (const MenuItem* i = menu.firstItem.get(); i != nullptr; i = i->next.get())
        items.push_back(i);
    return items;
}

bool Choosable(const std::vector<const MenuItem*>& items, int k) {
    return k >= 1 && k <= static_cast<int>(items.size()) &&
           items[static_cast<std::size_t>(k - 1)]->identifier != "-";
}

int First(const std::vector<const MenuItem*>& items) {
    for (int k = 1; k <= static_cast<int>(items.size()); ++k)
        if (Choosable(items, k)) return k;
    return 0;
}

int Last(const std::vector<const MenuItem*>& items) {
    for (int k = static_cast<int>(items.size()); k >= 1; --k)
        if (Choosable(items, k)) return k;
    return 0;
}

// The next choosable item from `from` in steps of `step` (wrapping round), skipping
// separators.
int Step(const std::vector<const MenuItem*>& items, int from, int step) {
    const int n = static_cast<int>(items.size());
    int k = from;
    for (int tries = 0; tries < n; ++tries) {
        k = (k - 1 + step + n) % n + 1;
        if (Choosable(items, k)) return k;
    }
    return from;
}

// `count` items on from `from` without wrapping, then back to the nearest choosable one.
int Page(const std::vector<const MenuItem*>& items, int from, int count) {
    const int n = static_cast<int>(items.size());
    int k = std::clamp(from + count, 1, n);
    const int back = count > 0 ? -1 : 1;
    while (!Choosable(items, k) && k + back >= 1 && k + back <= n) k += back;
    return Choosable(items, k) ? k : from;
}

// The first character of a caption that is not a blank, upper-cased.
char Initial(const std::string& caption) {
    const std::size_t at = caption.find_first_not_of(' ');
    if (at == std::string::npos) return '\0';
    return text::UpperCase(caption.substr(at, 1))[0];
}

// The next item after `from` whose caption starts with `c`, wrapping round; 0 for none.
int NextStartingWith(const std::vector<const MenuItem*>& items, int from, char c) {
    const int n = static_cast<int>(items.size());
    for (int step = 1; step <= n; ++step) {
        const int k = (from - 1 + step + n) % n + 1;
        if (Choosable(items, k) && Initial(items[static_cast<std::size_t>(k - 1)]->caption) == c)
            return k;
    }
    return 0;
}

MenuKeyAction Highlight(int k) {
    return k == 0 ? MenuKeyAction{} : MenuKeyAction{Kind::Highlight, k};
}

}  // namespace

MenuKeyAction KeyOnMenu(const PopupMenu& menu, int highlight, keys::Key key) {
    const std::vector<const MenuItem*> items = Items(menu);
    const bool on = Choosable(items, highlight);
    if (key.code == 0) {
        switch (key.scan) {
            case keycode::Up:
                return Highlight(on ? Step(items, highlight, -1) : First(items));
            case keycode::Down:
                return Highlight(on ? Step(items, highlight, 1) : First(items));
            case keycode::Home:
                return Highlight(First(items));
            case keycode::End:
                return Highlight(Last(items));
            case keycode::PageUp:
                return Highlight(on ? Page(items, highlight, -PageItems) : First(items));
            case keycode::PageDown:
                return Highlight(on ? Page(items, highlight, PageItems) : First(items));
            case keycode::Left:
                return menu.sideKeys ? MenuKeyAction{Kind::Left, 0} : MenuKeyAction{};
            case keycode::Right:
                return menu.sideKeys ? MenuKeyAction{Kind::Right, 0} : MenuKeyAction{};
            case keycode::F1:
                return MenuKeyAction{Kind::Help, 0};
            default:
                return {};
        }
    }
    // Without a highlight the first key shows one, on the first item: Enter then does not
    // choose an item the user has not seen highlighted.
    if (key.code == keycode::Enter)
        return on ? MenuKeyAction{Kind::Choose, highlight} : Highlight(First(items));
    if (key.code == keycode::Escape) return MenuKeyAction{Kind::Cancel, 0};
    if (key.code > ' ') {
        const char c = text::UpperCase(std::string(1, static_cast<char>(key.code)))[0];
        return Highlight(NextStartingWith(items, on ? highlight : 0, c));
    }
    return {};
}

}  // namespace popup
