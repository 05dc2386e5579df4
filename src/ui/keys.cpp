#include "ui/keys.h"

#include "platform/keyboard.h"

namespace keys {

std::uint8_t LetterOf(Key key) {
    if (key.code == 0) return keycode::AltLetter(key.scan);
    if (key.code >= 'a' && key.code <= 'z') return static_cast<std::uint8_t>(key.code - 'a' + 'A');
    if (key.code >= 'A' && key.code <= 'Z') return key.code;
    return 0;
}

bool IsAlt(Key key) {
    // Cursor and function keys have code 0 too; a zero from AltLetter tells them apart.
    return key.code == 0 && keycode::AltLetter(key.scan) != 0;
}

std::optional<Key> Next() {
    if (!keyboard::KeyPressed()) return std::nullopt;
    const std::uint8_t code = keyboard::ReadKey();
    // A scan code always comes with its zero byte.
    if (code == 0) return Scan(keyboard::ReadKey());
    return Char(code);
}

std::optional<Key> NextInHand() {
    if (!keyboard::KeyInHand()) return std::nullopt;
    return Next();
}

void Discard() {
    keyboard::FlushKeys();
}

namespace {

struct Answers {
    bool lastByKey = false;
    bool keyboardInUse = false;
    std::string note;
};

Answers& LastAnswer() {
    static Answers answers;
    return answers;
}

}  // namespace

void NoteAnswer(bool byKey) {
    LastAnswer().lastByKey = byKey;
}

bool LastAnswerByKey() {
    return LastAnswer().lastByKey;
}

void NoteKeyUsed() {
    LastAnswer().keyboardInUse = true;
}

void NoteMouseUsed() {
    LastAnswer().keyboardInUse = false;
    LastAnswer().note.clear();
}

bool KeyboardInUse() {
    return LastAnswer().keyboardInUse;
}

void SetNote(const std::string& note) {
    LastAnswer().note = note;
}

const std::string& Note() {
    return LastAnswer().note;
}

void ClearNote() {
    LastAnswer().note.clear();
}

void ResetForTests() {
    LastAnswer() = Answers{};
}

}  // namespace keys
