/*
 * Passes both calls straight to the console, which handles the screen.
 */
#include "platform/machine.h"

#include "platform/console.h"

namespace machine {

void RestoreNormalScreen() {
    console::Leave();
}

void WriteMessage(std::string_view line) {
    console::WriteLine(line);
}

}  // namespace machine
