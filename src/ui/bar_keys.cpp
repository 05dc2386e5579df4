/*
 * Works out what a key press means on a bar of buttons and where a button's shortcut letter is to
 * be marked. The bar is only read: KeyOnBar returns a KeyAction, and pressing, moving the focus or
 * remembering the Alt prefix is left to the caller. The bar's own bindings are tried first, then
 * the fixed keys for pressing, leaving, help and moving. A focus is a button number counted from 1
 * in list order, and a number outside the list means that no button has it.
 */
#include "ui/bar_keys.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

namespace buttons {
namespace {

// The pointers are borrowed from the bar and hold only while its buttons stay in place. Index i is
// button number i + 1.
std::vector<const Button*> ButtonList(const ButtonBar& bar) {
    std::vector<const Button*> list;
    for (const Button* b = bar.firstButton.get(); b != nullptr; b = b->next.get())
        list.push_back(b);
    return list;
}

// Button numbers (1-based, in list order) sorted in reading order.
std::vector<int> ReadingOrder(const std::vector<const Button*>& list) {
    std::vector<int> order;
    for (std::size_t i = 0; i < list.size(); ++i) order.push_back(static_cast<int>(i) + 1);
    // Rows are compared by their exact top, so a button one row lower comes later even if it is
    // further left. Buttons at (row 2, column 20), (2, 5) and (9, 1) give the order 2, 1, 3. Equal
    // positions keep their list order.
    std::stable_sort(order.begin(), order.end(), [&list](int a, int b) {
        const Button& x = *list[static_cast<std::size_t>(a - 1)];
        const Button& y = *list[static_cast<std::size_t>(b - 1)];
        return x.top != y.top ? x.top < y.top : x.left < y.left;
    });
    return order;
}

bool HasButton(const std::vector<const Button*>& list, const std::string& identifier) {
    return std::any_of(list.begin(), list.end(),
                       [&identifier](const Button* b) { return b->identifier == identifier; });
}

// Twice the centre, so that it stays a whole number.
int CentreX2(const Button& b) {
    return b.left + b.right;
}
int CentreY2(const Button& b) {
    return b.top + b.bottom;
}

// How far `to` lies from `from` in `direction`, the sideways offset counting double; -1 when
// it does not lie wholly on that side.
int Distance(const Button& from, const Button& to, Direction direction) {
    int ahead = 0;
    int aside = 0;
    switch (direction) {
        case Direction::Up:
            // Overlapping rows rule a button out, which also stops a button from being its own
            // neighbour.
            if (to.bottom >= from.top) return -1;
            ahead = CentreY2(from) - CentreY2(to);
            aside = CentreX2(to) - CentreX2(from);
            break;
        case Direction::Down:
            if (to.top <= from.bottom) return -1;
            ahead = CentreY2(to) - CentreY2(from);
            aside = CentreX2(to) - CentreX2(from);
            break;
        case Direction::Left:
            if (to.right >= from.left) return -1;
            ahead = CentreX2(from) - CentreX2(to);
            aside = CentreY2(to) - CentreY2(from);
            break;
        case Direction::Right:
            if (to.left <= from.right) return -1;
            ahead = CentreX2(to) - CentreX2(from);
            aside = CentreY2(to) - CentreY2(from);
            break;
    }
    // Doubling the offset favours buttons in line. Going right from columns 20-29, rows 10-12, a
    // button at columns 40-49 in the same rows scores 89 - 49 = 40. One at columns 32-41, rows
    // 15-17, scores 24 + 2 * 10 = 44 and loses, though it is fewer columns away.
    return ahead + 2 * std::abs(aside);
}

bool Matches(const KeyBinding& binding, keys::Key key) {
    const std::uint8_t letter = keys::LetterOf(binding.key);
    // A key without a letter must match exactly. A letter matches with Alt, and also without it
    // unless the binding is altOnly.
    if (letter == 0) return binding.key == key;
    return keys::LetterOf(key) == letter && (keys::IsAlt(key) || !binding.altOnly);
}

KeyAction Press(const std::string& identifier) {
    return KeyAction{KeyAction::Kind::Press, 0, identifier};
}

KeyAction FocusOn(int button) {
    return KeyAction{KeyAction::Kind::Focus, button, {}};
}

std::optional<Direction> ArrowOf(keys::Key key) {
    // A key that carries a character is no arrow, whatever its scan code.
    if (key.code != 0) return std::nullopt;
    switch (key.scan) {
        case keycode::Up:
            return Direction::Up;
        case keycode::Down:
            return Direction::Down;
        case keycode::Left:
            return Direction::Left;
        case keycode::Right:
            return Direction::Right;
        default:
            return std::nullopt;
    }
}

}  // namespace

int NextInTabOrder(const ButtonBar& bar, int focus, bool backwards) {
    const std::vector<int> order = ReadingOrder(ButtonList(bar));
    if (order.empty()) return 0;
    const auto at = std::find(order.begin(), order.end(), focus);
    // With no button focused, Tab starts at the first button and BackTab at the last.
    if (at == order.end()) return backwards ? order.back() : order.front();
    const auto i = static_cast<std::size_t>(at - order.begin());
    const std::size_t n = order.size();
    // Both ways wrap round. Adding n before taking 1 keeps the unsigned index from running below
    // zero: from place 0 of 3, backwards gives (0 + 3 - 1) % 3 = 2.
    return order[backwards ? (i + n - 1) % n : (i + 1) % n];
}

int Neighbour(const ButtonBar& bar, int focus, Direction direction) {
    const std::vector<const Button*> list = ButtonList(bar);
    if (list.empty()) return 0;
    if (focus < 1 || focus > static_cast<int>(list.size())) return ReadingOrder(list).front();
    const Button& from = *list[static_cast<std::size_t>(focus - 1)];
    // Starting from the focus itself leaves it where it is when nothing lies in that direction.
    int best = focus;
    int bestDistance = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int d = Distance(from, *list[i], direction);
        // The strict comparison lets the earlier button in the list win a tie.
        if (d >= 0 && d < bestDistance) {
            best = static_cast<int>(i) + 1;
            bestDistance = d;
        }
    }
    return best;
}

// The bar's own choice comes first, then a MAINMENU button, then the only button there is. An
// empty result tells KeyOnBar to treat Escape as the Alt prefix, as on the main menu bar.
std::string EscapeTarget(const ButtonBar& bar) {
    const std::vector<const Button*> list = ButtonList(bar);
    if (!bar.escapeIdentifier.empty()) return bar.escapeIdentifier;
    if (HasButton(list, "MAINMENU")) return "MAINMENU";
    if (list.size() == 1) return list.front()->identifier;
    return {};
}

KeyAction KeyOnBar(const ButtonBar& bar, int focus, keys::Key key, bool altPrefix) {
    const std::vector<const Button*> list = ButtonList(bar);
    const bool focused = focus >= 1 && focus <= static_cast<int>(list.size());
    // After the prefix a plain letter counts as its Alt form, so altOnly bindings accept it. Other
    // keys keep their usual meaning.
    if (altPrefix && key.code != 0 && keys::LetterOf(key) != 0) key = keys::Alt(key.code);
    // Bindings come before the fixed keys, so a bar can give Enter, Escape or F1 another use. The
    // first match wins.
    for (const KeyBinding& binding : bar.keys)
        if (Matches(binding, key)) return Press(binding.identifier);
    if (key == keys::Char(keycode::Enter) || key == keys::Char(keycode::Space)) {
        if (focused) return Press(list[static_cast<std::size_t>(focus - 1)]->identifier);
        // Without a focus, Enter presses a lone button but Space does nothing.
        if (list.size() == 1 && key.code == keycode::Enter) return Press(list.front()->identifier);
        return {};
    }
    if (key == keys::Char(keycode::Escape)) {
        const std::string target = EscapeTarget(bar);
        if (target.empty()) return KeyAction{KeyAction::Kind::AltPrefix, 0, {}};
        return Press(target);
    }
    if (key == keys::Scan(keycode::F1))
        return HasButton(list, "HELP") ? Press("HELP") : KeyAction{};
    if (key == keys::Char(keycode::Tab)) return FocusOn(NextInTabOrder(bar, focus, false));
    if (key == keys::Scan(keycode::BackTab)) return FocusOn(NextInTabOrder(bar, focus, true));
    if (const auto direction = ArrowOf(key)) return FocusOn(Neighbour(bar, focus, *direction));
    return {};
}

std::uint8_t ButtonLetter(const ButtonBar& bar, const std::string& identifier) {
    // Bindings without a letter are passed over: a button bound to F10 and then Alt-F yields F.
    for (const KeyBinding& binding : bar.keys)
        if (binding.identifier == identifier && keys::LetterOf(binding.key) != 0)
            return keys::LetterOf(binding.key);
    return 0;
}

// Finds the cell to mark, preferring a letter that starts a word over an earlier one inside a
// word. For P in the rows "Export" and "Page", the p at row 0, column 2 is only remembered and row
// 1, column 0 is returned. A letter of 0 would match blanks and signs, so it must not be passed
// in.
TextCell LetterCell(const std::vector<std::string>& rows, std::uint8_t letter) {
    const auto same = [letter](char c) {
        return keys::LetterOf(keys::Char(static_cast<std::uint8_t>(c))) == letter;
    };
    const auto isLetter = [](char c) {
        return keys::LetterOf(keys::Char(static_cast<std::uint8_t>(c))) != 0;
    };
    TextCell anywhere;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string& row = rows[r];
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (!same(row[c])) continue;
            const TextCell here{static_cast<int>(r), static_cast<int>(c)};
            if (c == 0 || !isLetter(row[c - 1])) return here;
            if (anywhere.row < 0) anywhere = here;
        }
    }
    // If the letter does not occur, the row is still negative.
    return anywhere;
}

// Changes only the text colour in the low four bits. Blue on light grey, 0x71, becomes 0x74, and
// 0x1E becomes 0x1F because its text is yellow already. The top bit is left out of the background
// test but kept in the result, so 0xF1 gives 0xF4.
std::uint8_t MarkAttribute(std::uint8_t attribute) {
    const int text = attribute & 0x0F;
    const int background = (attribute >> 4) & 0x07;
    int mark = 14;  // yellow
    if (background == 7) {
        mark = text == 1 ? 4 : 1;  // on light grey, blue (red for blue text)
    } else if (background == 3 || background == 6 || text == 14) {
        mark = 15;  // white, where yellow would not stand out
    }
    return static_cast<std::uint8_t>((attribute & 0xF0) | mark);
}

}  // namespace buttons
