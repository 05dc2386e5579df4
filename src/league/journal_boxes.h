// The boxes of the change journal, in the style of the printer's "Information" box.
#pragma once

#include <string>

#include "league/change_journal.h"

namespace journalbox {

// The put-back's words (changejournal::PutBackText).
void ShowPutBack(const changejournal::PutBack& outcome);
// "Changes can no longer be kept safe until the league is saved: WHY"
void ShowAppendFailed(const std::string& why);

}  // namespace journalbox
