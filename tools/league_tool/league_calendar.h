// The fixtures of the league in memory as an iCalendar file (RFC 5545) a phone's calendar
// can subscribe to: one all-day event per match, its UID the same in every export of the
// season, its SEQUENCE the number of times the match was moved, the score in its summary
// once played, a postponed match a cancelled event.
#pragma once

#include <string>

#include "match_moves.h"
#include "platform/clock.h"
#include "team_names.h"

namespace leaguecalendar {

// Every match, or with team (1..teamCount) only that team's. `stamp` is the DTSTAMP of
// every event (the day of the export, at midnight UTC).
std::string Ics(const teamnames::Names& names, const matchmoves::Record& moves, int team,
                sysclock::Today stamp);

// Text escaped as an iCalendar TEXT value, and a content line folded at 75 octets (never
// inside a UTF-8 sequence) and ended with CR LF.
std::string EscapedText(std::string_view utf8);
std::string FoldedLine(std::string_view line);

}  // namespace leaguecalendar
