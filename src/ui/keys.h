// Keys as the menus, bars and boxes read them: one typed character, or a function, cursor or
// Alt key given by its scan code (platform/key_codes.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/key_codes.h"

namespace keys {

struct Key {
    std::uint8_t code = 0;  // the character; 0 for a key given by its scan code
    std::uint8_t scan = 0;  // the scan code when code is 0
    friend bool operator==(const Key&, const Key&) = default;
};

constexpr Key Char(std::uint8_t c) {
    return Key{c, 0};
}
constexpr Key Scan(std::uint8_t s) {
    return Key{0, s};
}
constexpr Key Alt(std::uint8_t letter) {
    return Key{0, keycode::AltScan(letter)};
}

// The letter (upper case) of a typed letter or of Alt with a letter; 0 for any other key.
std::uint8_t LetterOf(Key key);
bool IsAlt(Key key);

// The next waiting key, without waiting for one.
std::optional<Key> Next();
// The same, of the keys already read only: for a loop whose next step is a wait for the
// mouse, which reads whatever has come and wakes for a key, so that nothing typed is missed
// and no look at the terminal is made between a mouse report and that wait.
std::optional<Key> NextInHand();
// Throws away every waiting key: keys typed before a menu or a bar was there were meant for
// something else.
void Discard();

// Whether the last answer of a button bar or a menu came from a key rather than the mouse:
// what a keyboard user is told (the key that ends a run of score boxes) is shown only then,
// so a mouse user's screens stay as they were.
void NoteAnswer(bool byKey);
bool LastAnswerByKey();

// Whether the keyboard is in use: set once a bar or a menu takes a key, cleared by a press of
// a mouse button there. While set, each button's key letter is marked and the status line is
// a key bar; a mouse user who never presses a key sees none of it.
void NoteKeyUsed();
void NoteMouseUsed();
bool KeyboardInUse();

// A word for the key bar (such as "Printed to LPT1."), shown until the next key.
void SetNote(const std::string& note);
const std::string& Note();
void ClearNote();

// Back to the state of a program just started, for tests.
void ResetForTests();

}  // namespace keys
