#include "platform/speaker.h"

#include "platform/console.h"

// A terminal has no tone generator: each tone rings the bell once, its pitch is lost, and the
// delay that gives the tone its length is kept as a pause.
namespace speaker {

void Sound(int hertz) {
    if (hertz > 0) console::Bell();
}

// The bell stops by itself: there is no tone left to turn off.
void NoSound() {}

void Delay(int milliseconds) {
    if (milliseconds > 0) console::Pause(milliseconds);
}

}  // namespace speaker
