// The keyboard: a waiting key and the next key. Function and cursor keys arrive as a zero
// byte followed by their scan code; typed text is code page 437.
#pragma once

#include <cstdint>

namespace keyboard {

bool KeyPressed();
// Whether a key is among those the terminal has already handed over, without asking it for
// more (console::KeyInHand).
bool KeyInHand();
std::uint8_t ReadKey();  // waits for a key
void FlushKeys();        // discards every waiting key; mouse reports stay queued
// Whether keys typed after the key read last were lost because the key buffer was full (the
// keys after them are then from later typing); asking forgets it.
bool KeysLost();

}  // namespace keyboard
