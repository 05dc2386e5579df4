#pragma once

namespace shell {

void MainMenuBar();  // runs until the exit button is clicked

}  // namespace shell
