// The help file and its viewer.
#pragma once

#include <string>

namespace help {

void BindHelpFile();  // records "LeagHelp.TXT"; opens nothing
const std::string& HelpFileName();
void ShowHelp(const std::string& context);  // the viewer; returns at once for now

}  // namespace help
