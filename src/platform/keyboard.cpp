/*
 * Passes each keyboard call on to the console and keeps no state of its own.
 */
#include "platform/keyboard.h"

#include "platform/console.h"

namespace keyboard {

bool KeyPressed() {
    return console::KeyWaiting();
}

bool KeyInHand() {
    return console::KeyInHand();
}

// Waits in a loop because mouse input can also end the wait, with no key there to take.
std::uint8_t ReadKey() {
    while (!console::KeyWaiting()) console::WaitForInput(-1);
    return console::NextKey();
}

void FlushKeys() {
    console::FlushKeys();
}

bool KeysLost() {
    return console::KeysLostBeforeNext();
}

}  // namespace keyboard
