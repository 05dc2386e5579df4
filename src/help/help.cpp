#include "help/help.h"

namespace help {
namespace {
std::string helpFileName;
}

void BindHelpFile() {
    helpFileName = "LeagHelp.TXT";
}

const std::string& HelpFileName() {
    return helpFileName;
}

// The help viewer comes with the help file's own screens; until then a help button returns
// at once, as the other screens still to come do.
void ShowHelp(const std::string& /*context*/) {}

}  // namespace help
