// The values of a command's options and words, each read straight into its range: a value
// that is not one refuses (64) with the command's usage.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "civil_date.h"
#include "cli/command_line.h"
#include "league/league_data.h"
#include "new_league.h"

namespace cli {

// The number `name` gives, from `least` to `most`; `fallback` when it is not given.
int IntegerOption(const Parsed& parsed, std::string_view name, int fallback, int least, int most);

// The value of an option the command cannot do without.
std::string RequiredOption(const Parsed& parsed, std::string_view name);

// `text`, the value of the option `name`, as a date such as 2026-08-08.
civildate::Date DateOption(const Parsed& parsed, const std::string& text, std::string_view name);

// A --skip value: one day, or DATE..DATE.
newleague::DateRange SkipOption(const Parsed& parsed, const std::string& text);

// The one positional word, `what` naming it in the refusal of none or more.
std::string OnePositional(const Parsed& parsed, const char* what);

// The league code the option `name` gives (which must be given): 1 to 3 safe characters.
league::LeagueCode CodeOption(const Parsed& parsed, std::string_view name);

// The names of the tie-break rules on the command line, one for each number of the league
// information file: "goals-scored" (0), "goal-difference" (1), "head-to-head" (2).
std::string_view TieBreakName(league::TieBreak rule);
std::optional<league::TieBreak> TieBreakFromName(std::string_view name);

// The rule a --tie-break value names (the option `name`); `fallback` when it is not given.
league::TieBreak TieBreakOption(const Parsed& parsed, std::string_view name,
                                league::TieBreak fallback);

// The printed table's dividing line: as asked, or as the table screen last showed it (on
// when there are no settings yet, as a new league starts). Read before the league, which
// the settings file must not overwrite.
bool DivisionLines(const Parsed& parsed);

}  // namespace cli
