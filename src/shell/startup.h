// Program entry, start-up and shut-down.
#pragma once

namespace shell {

void StartUp();   // start-up steps 5 to 10
void ShutDown();  // shut-down steps 1 to 5
// The whole program: start-up steps 1 to 12 and the shut-down. Returns the exit status; a
// fatal error report, the missing mouse and a signal are handled here too. With
// `keyboardAlone` (--keyboard) a terminal without a mouse will do.
int Run(bool keyboardAlone = false);

}  // namespace shell
