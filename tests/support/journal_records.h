// Change journal records for the tests, built field by field and laid end to end as a journal
// file holds them.
#pragma once

#include <cstdint>
#include <vector>

#include "league/change_records.h"

namespace testsupport {

changerecords::Record ResultRecord(int home, int away, int homeGoals, int awayGoals);
changerecords::Record DeductionRecord(int team, int points);
changerecords::Record ChoicesRecord(changerecords::DisplayChoices choices);

// The records encoded one after another: the bytes of a journal.
std::vector<std::uint8_t> JournalBytes(const std::vector<changerecords::Record>& records);

}  // namespace testsupport
