#include "ui/button_bar.h"

#include <algorithm>
#include <new>
#include <vector>

#include "platform/mouse_driver.h"
#include "platform/runtime_error.h"
#include "platform/video.h"
#include "ui/bar_keys.h"
#include "ui/keys.h"
#include "ui/mouse.h"
#include "ui/text.h"

namespace buttons {

namespace {

constexpr std::size_t IdentifierLength = 10;

// The lines of a caption: "~" separates them; an empty caption has none and a "~" at the very
// end starts no further line.
std::vector<std::string> CaptionLines(const std::string& caption) {
    std::vector<std::string> lines;
    if (caption.empty()) return lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tilde = caption.find('~', start);
        if (tilde == std::string::npos) {
            lines.push_back(caption.substr(start));
            break;
        }
        lines.push_back(caption.substr(start, tilde - start));
        start = tilde + 1;
        if (start == caption.size()) break;
    }
    return lines;
}

bool OnScreen(int column, int row) {
    return column >= 1 && column <= video::Columns && row >= 1 && row <= video::Rows;
}

bool Contains(const Button& b, int column, int row) {
    return b.left <= column && column <= b.right && b.top <= row && row <= b.bottom;
}

// A button that does not lie wholly on the screen is clipped at the screen's edges: its cells
// off the screen are not drawn, and its caption is cut at the button's own edges rather than
// wrapping. (One that fits is drawn through its own text window, as every button normally is.)
void DrawClipped(const Button& b, const std::vector<std::string>& lines, int firstRow) {
    const int width = b.right - b.left + 1;
    if (width <= 0) return;
    for (int row = b.top; row <= b.bottom; ++row)
        video::PutText(b.left, row, std::string(static_cast<std::size_t>(width), ' '));
    const int inner = std::max(0, width - 2);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int row = b.top + firstRow - 1 + static_cast<int>(i);
        if (row < b.top || row > b.bottom) continue;
        const std::string line = text::CentreText(lines[i], inner);
        video::PutText(b.left + 1, row, line.substr(0, static_cast<std::size_t>(inner)));
    }
}

// Releases the buttons one by one, so a long list never nests its destructors deeply.
void FreeButtonList(ButtonBar& bar) {
    std::unique_ptr<Button> button = std::move(bar.firstButton);
    while (button) button = std::move(button->next);
}

}  // namespace

void InitButtonBar(ButtonBar& bar) {
    FreeButtonList(bar);
    bar.keys.clear();
    bar.escapeIdentifier.clear();
    bar.startFocus.clear();
    bar.focus = 0;
    bar.unfocusedCells.clear();
    bar.keyBar.clear();
    bar.lettersShown = false;
    bar.letterCells.clear();
    bar.letterAttributes.clear();
    bar.keyBarShown = keybar::Shown{};
    bar.defaultBackground = 2;
    bar.defaultTextColour = 0;
    bar.savedScreen = screen::SaveScreen();
}

void AddButton(const std::string& identifier, int x, int y, int width, int height,
               const std::string& caption, int textColour, int background, ButtonBar& bar) {
    const screen::TextState saved = screen::SaveTextState();
    const std::vector<std::string> lines = CaptionLines(caption);
    const int n = static_cast<int>(lines.size());
    const int bottom = height == -1 ? y + n - 1 : y + height - 1;
    int right = x + width - 1;
    if (width == -1) {
        std::size_t longest = 0;
        for (const std::string& line : lines) longest = std::max(longest, line.size());
        right = x + static_cast<int>(longest) + 1;
    }

    std::unique_ptr<Button> button;
    try {
        button = std::make_unique<Button>();
    } catch (const std::bad_alloc&) {
        rt::Fail(rt::HeapOverflow, {"AddButton"});
    }
    button->identifier = text::UpperCase(identifier).substr(0, IdentifierLength);
    button->top = y;
    button->left = x;
    button->bottom = bottom;
    button->right = right;
    const Button& b = *button;
    std::unique_ptr<Button>* tail = &bar.firstButton;
    while (*tail) tail = &(*tail)->next;
    *tail = std::move(button);

    video::TextColor(textColour == -1 ? bar.defaultTextColour : textColour);
    video::TextBackground(background == -1 ? bar.defaultBackground : background);
    // The caption's lines are centred as one block; spare rows and columns that do not
    // divide evenly leave the extra one below and on the right.
    const int firstRow = (bottom - y - n + 1) / 2 + 1;
    const bool fits = OnScreen(x, y) && OnScreen(right, bottom) && x <= right && y <= bottom;
    if (fits) {
        video::Window(x, y, right, bottom);
        video::ClrScr();
        for (int i = 0; i < n; ++i) {
            video::GotoXY(2, firstRow + i);
            video::Write(text::CentreText(lines[static_cast<std::size_t>(i)], right - x - 1));
        }
    } else {
        DrawClipped(b, lines, firstRow);
    }
    for (int r = b.top; r <= b.bottom; ++r)
        for (int c = b.left; c <= b.right; ++c) video::SetRole(c, r, video::Role::Button);
    screen::RestoreTextState(saved);
}

void AddHelpButton(ButtonBar& bar) {
    AddButton("help", 74, 3, -1, 3, "HELP", 15, 4, bar);
}

std::string HitTest(const ButtonBar& bar, int column, int row) {
    std::string result;
    if (!OnScreen(column, row)) return result;  // only cells on the screen can be hit
    for (const Button* b = bar.firstButton.get(); b != nullptr; b = b->next.get())
        if (Contains(*b, column, row)) result = b->identifier;  // the last added wins
    return result;
}

namespace {

const Button* ButtonNumber(const ButtonBar& bar, int k) {
    const Button* b = bar.firstButton.get();
    for (int i = 1; b != nullptr && i < k; ++i) b = b->next.get();
    return b;
}

// Calls `cell` with the index of each attribute byte of button `k` that lies on the screen.
template <typename F>
void ForEachCell(const ButtonBar& bar, int k, F cell) {
    const Button* b = ButtonNumber(bar, k);
    if (b == nullptr) return;
    for (int row = std::max(b->top, 1); row <= std::min(b->bottom, video::Rows); ++row)
        for (int column = std::max(b->left, 1); column <= std::min(b->right, video::Columns);
             ++column)
            cell(static_cast<std::size_t>(((row - 1) * video::Columns + column - 1) * 2 + 1));
}

// The focused button in the focus look: every cell in the focus colours (its marked letter
// in its own), and brackets in the columns either side of the caption. The cells are kept
// to put back.
void ShowFocus(ButtonBar& bar, int k) {
    video::Memory& memory = video::Screen();
    if (bar.focus != 0) {
        std::size_t i = 0;
        ForEachCell(bar, bar.focus, [&](std::size_t at) {
            memory[at - 1] = bar.unfocusedCells[i++];
            memory[at] = bar.unfocusedCells[i++];
            video::Roles()[at / 2] = static_cast<video::Role>(bar.unfocusedCells[i++]);
        });
    }
    bar.unfocusedCells.clear();
    bar.focus = k;
    const Button* b = k == 0 ? nullptr : ButtonNumber(bar, k);
    if (b == nullptr) return;
    ForEachCell(bar, k, [&](std::size_t at) {
        video::Role& role = video::Roles()[at / 2];
        bar.unfocusedCells.push_back(memory[at - 1]);
        bar.unfocusedCells.push_back(memory[at]);
        bar.unfocusedCells.push_back(static_cast<std::uint8_t>(role));
        const bool letter = role == video::Role::Letter;
        memory[at] = letter ? FocusLetterAttribute : FocusAttribute;
        role = letter ? video::Role::FocusLetter : video::Role::Focus;
    });
    // Brackets on the rows that hold caption text, in the button's own edge columns.
    if (b->right - b->left < 2) return;
    for (int row = std::max(b->top, 1); row <= std::min(b->bottom, video::Rows); ++row) {
        bool text = false;
        for (int c = b->left + 1; c < b->right; ++c) text = text || video::CharAt(c, row) != ' ';
        if (!text) continue;
        for (const auto& [column, bracket] : {std::pair{b->left, '['}, std::pair{b->right, ']'}})
            if (column >= 1 && column <= video::Columns)
                memory[static_cast<std::size_t>(((row - 1) * video::Columns + column - 1) * 2)] =
                    static_cast<std::uint8_t>(bracket);
    }
}

int StartFocus(const ButtonBar& bar) {
    if (bar.startFocus.empty()) return 0;
    int k = 1;
    for (const Button* b = bar.firstButton.get(); b != nullptr; b = b->next.get(), ++k)
        if (b->identifier == bar.startFocus) return k;
    return 0;
}

// The rows of text of button `k` as they stand on the screen, clipped to it.
std::vector<std::string> ButtonRows(const Button& b) {
    std::vector<std::string> rows;
    for (int row = b.top; row <= b.bottom; ++row) {
        std::string text;
        for (int c = b.left; c <= b.right; ++c) text += static_cast<char>(video::CharAt(c, row));
        rows.push_back(text);
    }
    return rows;
}

// Marks each button's key letter and puts the key bar on the status line.
void ShowKeys(ButtonBar& bar) {
    const int focus = bar.focus;
    if (!bar.lettersShown) {
        ShowFocus(bar, 0);  // the marks go under the focus look
        bar.lettersShown = true;
        video::Memory& memory = video::Screen();
        for (const Button* b = bar.firstButton.get(); b != nullptr; b = b->next.get()) {
            const std::uint8_t letter = ButtonLetter(bar, b->identifier);
            if (letter == 0) continue;
            const TextCell cell = LetterCell(ButtonRows(*b), letter);
            const int row = b->top + cell.row;
            const int column = b->left + cell.column;
            if (cell.row < 0 || row < 1 || row > video::Rows || column < 1 ||
                column > video::Columns)
                continue;
            const auto at =
                static_cast<std::size_t>(((row - 1) * video::Columns + column - 1) * 2 + 1);
            bar.letterCells.push_back(at);
            bar.letterAttributes.push_back(memory[at]);
            memory[at] = MarkAttribute(memory[at]);
            video::SetRole(column, row, video::Role::Letter);
        }
        ShowFocus(bar, focus);
    }
    if (bar.focus == 0) ShowFocus(bar, StartFocus(bar));
    keybar::Show(KeyBarEntries(bar), bar.keyBarShown);
}

// The mouse is used again: the focus, the letters and the key bar go.
void HideKeys(ButtonBar& bar) {
    ShowFocus(bar, 0);
    if (bar.lettersShown) {
        video::Memory& memory = video::Screen();
        for (std::size_t i = 0; i < bar.letterCells.size(); ++i) {
            const std::size_t at = bar.letterCells[i];
            memory[at] = bar.letterAttributes[i];
            video::Roles()[at / 2] = video::Role::Button;
        }
        bar.letterCells.clear();
        bar.letterAttributes.clear();
        bar.lettersShown = false;
    }
    keybar::Hide(bar.keyBarShown);
}

bool IsWheel(keys::Key key) {
    return key == keys::Scan(keycode::WheelUp) || key == keys::Scan(keycode::WheelDown);
}

// Reads the keys that have come; the answer once one presses a button, else empty. Only the
// keys already read: the loop's next step is the mouse wait, which reads what has come.
std::string TakeKeys(ButtonBar& bar, bool& altPrefix) {
    while (const std::optional<keys::Key> key = keys::NextInHand()) {
        // The wheel is the mouse's, though it comes as keys.
        if (IsWheel(*key)) {
            keys::NoteMouseUsed();
            HideKeys(bar);
        } else {
            const bool noted = !keys::Note().empty();
            keys::ClearNote();
            keys::NoteKeyUsed();
            if (!bar.lettersShown || noted) ShowKeys(bar);
        }
        const KeyAction action = KeyOnBar(bar, bar.focus, *key, altPrefix);
        altPrefix = action.kind == KeyAction::Kind::AltPrefix;
        if (action.kind == KeyAction::Kind::Press) return action.identifier;
        if (action.kind == KeyAction::Kind::Focus) ShowFocus(bar, action.focus);
    }
    return {};
}

}  // namespace

void AddKey(keys::Key key, const std::string& identifier, ButtonBar& bar) {
    bar.keys.push_back(
        KeyBinding{key, text::UpperCase(identifier).substr(0, IdentifierLength), false});
}

void AddAltKey(std::uint8_t letter, const std::string& identifier, ButtonBar& bar) {
    bar.keys.push_back(KeyBinding{keys::Alt(letter),
                                  text::UpperCase(identifier).substr(0, IdentifierLength), true});
}

keybar::Entry AddSteppingKeys(const std::string& previous, const std::string& next,
                              const std::string& word, ButtonBar& bar) {
    AddKey(keys::Scan(keycode::PageUp), previous, bar);
    AddKey(keys::Scan(keycode::PageDown), next, bar);
    AddKey(keys::Char('v'), previous, bar);
    AddKey(keys::Char('n'), next, bar);
    return {"PgUp/PgDn V/N", word};
}

void SetEscapeButton(const std::string& identifier, ButtonBar& bar) {
    bar.escapeIdentifier = text::UpperCase(identifier).substr(0, IdentifierLength);
}

void SetStartFocus(const std::string& identifier, ButtonBar& bar) {
    bar.startFocus = text::UpperCase(identifier).substr(0, IdentifierLength);
}

void SetKeyBar(std::vector<keybar::Entry> entries, ButtonBar& bar) {
    bar.keyBar = std::move(entries);
}

std::vector<keybar::Entry> KeyBarEntries(const ButtonBar& bar) {
    std::vector<keybar::Entry> entries = bar.keyBar;
    int count = 0;
    bool help = false;
    for (const Button* b = bar.firstButton.get(); b != nullptr; b = b->next.get()) {
        ++count;
        help = help || b->identifier == "HELP";
    }
    if (count == 1 && entries.empty()) entries.push_back({"Enter", "continue"});
    if (help) entries.push_back({"F1", "help"});
    if (count > 1) {
        const std::string escape = EscapeTarget(bar);
        if (escape == "MAINMENU") entries.push_back({"Esc", "back"});
        entries.push_back({"Tab", "move"});
    }
    return entries;
}

void SkipEarlierInput() {
    // Clicks made before these buttons were drawn were aimed at something else: skip them,
    // as a polled driver would never have seen them. A press still held from before is not
    // a press on these buttons either; the loop waits for a fresh one. Keys typed before
    // the wait go too: they were meant for a box that read the keyboard, or for nothing.
    mousedrv::CatchUp();
    keys::Discard();
}

std::string WaitForClick(ButtonBar& bar, EarlierInput earlier) {
    if (earlier == EarlierInput::Skip) SkipEarlierInput();
    mouse::ShowMouse();
    if (keys::KeyboardInUse()) ShowKeys(bar);
    std::string result;
    bool pressed = false;    // a press was seen; its release is awaited
    bool altPrefix = false;  // the last key was an Escape that pressed nothing
    while (result.empty()) {
        // A press of either button, then the release; the cell of the release counts.
        mouse::ReadMouse();
        const mouse::MouseState& m = mouse::State();
        const bool down = m.leftDown || m.rightDown;
        if (!pressed) {
            pressed = down;
            if (down) {
                keys::NoteMouseUsed();
                HideKeys(bar);
            }
        } else if (!down) {
            pressed = false;
            result = HitTest(bar, m.column, m.row);
            keys::NoteAnswer(false);
        }
        if (result.empty()) {
            result = TakeKeys(bar, altPrefix);
            keys::NoteAnswer(true);
        }
    }
    mouse::HideMouse();
    return result;
}

void FreeButtonBar(ButtonBar& bar) {
    FreeButtonList(bar);
    bar.keys.clear();
    bar.focus = 0;
    bar.unfocusedCells.clear();
    bar.keyBar.clear();
    bar.lettersShown = false;
    bar.keyBarShown = keybar::Shown{};
    screen::RestoreScreen(bar.savedScreen);
}

}  // namespace buttons
