// Program entry, start-up and shut-down.
#pragma once

namespace shell {

void StartUp();  // start-up steps 5 to 10
// Shut-down steps 1 to 3: the league table, the scores and the settings, all or none. A
// failure stops with the fatal error report and leaves every old file as it was.
void SaveSession();
// SaveSession at the exit button: a failed save shows the save-failure box, whose Try Again
// repeats the whole save. True once saved, false when the user went back to the main menu.
bool SaveBeforeExit();
void ShutDown();  // shut-down steps 1 to 5: SaveSession, then the screen and the keys
// The whole program: start-up steps 1 to 12 and the shut-down. Returns the exit status; a
// fatal error report, the missing mouse and a signal are handled here too. With
// `keyboardAlone` (--keyboard) a terminal without a mouse will do.
int Run(bool keyboardAlone = false);

}  // namespace shell
