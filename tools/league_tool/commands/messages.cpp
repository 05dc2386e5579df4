/*
 * Words the messages that several commands share and turns lists of faults into a refusal.
 * LeagueTitle and MovedText read the league in memory, so they describe whatever is loaded or
 * changed at the moment of the call.
 */
#include "commands/messages.h"

#include <algorithm>
#include <set>

#include "charset.h"
#include "league/league_data.h"
#include "matches/calendar.h"
#include "refusal.h"
#include "season_name.h"
#include "ui/text.h"

namespace toolmessages {

// Only 1 takes the singular: 0 gives "0 teams".
std::string Counted(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The name is held in code page 437 and converted to UTF-8 for output.
std::string LeagueTitle() {
    const league::LeagueParameters& p = league::Current().params;
    return p.leagueCode + ", " +
           seasonname::Titled(charset::Cp437ToUtf8(charset::Printable(p.leagueName)),
                              p.seasonStartYear, text::SeasonText());
}

std::string MovedText(const reschedule::Applied& applied) {
    const league::LeagueParameters& p = league::Current().params;
    std::string text = Counted(static_cast<std::size_t>(applied.moved), "match", "matches") +
                       " moved, " + std::to_string(applied.unchanged) + " on that date already";
    if (applied.widened)
        text += "; the season now runs from " +
                calendar::LongDateText(p.seasonFirstDate.month, p.seasonFirstDate.day) + " to " +
                calendar::LongDateText(p.seasonLastDate.month, p.seasonLastDate.day);
    return text + ".\n";
}

std::string FaultSummary(const std::vector<leaguetool::LineFault>& faults) {
    std::set<int> lines;
    for (const leaguetool::LineFault& fault : faults) lines.insert(fault.line);
    return "Nothing imported: " + Counted(lines.size(), "line", "lines") + " to mend first.";
}

void RefuseFaults(const std::string& shown, const std::vector<std::string>& faults,
                  const std::string& last) {
    // Each fault ends its own line; `last` follows without a line break.
    std::string message;
    for (const std::string& fault : faults) message += shown + ": " + fault + "\n";
    leaguetool::Refuse(leaguetool::DataStatus, message + last);
}

void RefuseFaults(const std::string& shown, const std::vector<leaguetool::LineFault>& faults,
                  const std::string& last) {
    // Words each fault, then leaves the refusal to the overload above.
    std::vector<std::string> messages;
    for (const leaguetool::LineFault& fault : faults) messages.push_back(leaguetool::Shown(fault));
    RefuseFaults(shown, messages, last);
}

}  // namespace toolmessages
