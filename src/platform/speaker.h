// The PC speaker, stood in for by the terminal bell; a tone's duration is kept as a pause.
#pragma once

namespace speaker {

void Sound(int hertz);
void NoSound();
void Delay(int milliseconds);

}  // namespace speaker
