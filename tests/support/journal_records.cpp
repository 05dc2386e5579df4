/*
 * Builds change records and encodes them into journal bytes. Each builder sets the kind and the
 * fields that belong to it, and leaves the others untouched.
 */
#include "support/journal_records.h"

namespace testsupport {

using changerecords::Kind;
using changerecords::Record;

Record ResultRecord(int home, int away, int homeGoals, int awayGoals) {
    Record r;
    r.kind = Kind::Result;
    r.home = home;
    r.away = away;
    r.homeGoals = homeGoals;
    r.awayGoals = awayGoals;
    return r;
}

Record DeductionRecord(int team, int points) {
    Record r;
    r.kind = Kind::Deduction;
    // A deduction has one team, carried in the home field.
    r.home = team;
    r.deduction = points;
    return r;
}

Record ChoicesRecord(changerecords::DisplayChoices choices) {
    Record r;
    r.kind = Kind::Settings;
    r.choices = choices;
    return r;
}

std::vector<std::uint8_t> JournalBytes(const std::vector<Record>& records) {
    std::vector<std::uint8_t> bytes;
    for (const Record& r : records) {
        // The encodings follow in the order given, with no header or separator added between them.
        const auto one = changerecords::Encode(r);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return bytes;
}

}  // namespace testsupport
