/*
 * Converts the text of parsed options into numbers, dates, rules and codes, or ends in UsageError
 * with a message naming the option or quoting the bad value. The functions start from Parsed,
 * where Value gives the last use of an option, and optional settings take a fallback when it is
 * absent. Since UsageError does not return, a value that reaches the caller has passed its checks.
 * DivisionLines is the exception: it refuses nothing itself and may read the settings file.
 */
#include "cli/option_values.h"

#include <charconv>
#include <optional>

#include "charset.h"
#include "league/settings.h"
#include "platform/dos_file.h"

namespace cli {

int IntegerOption(const Parsed& parsed, std::string_view name, int fallback, int least, int most) {
    const std::optional<std::string> text = parsed.Value(name);
    if (!text) return fallback;
    // Wider than the result, so that 3000000000 is compared with the limits instead of failing to
    // fit an int. A number too long even for this sets the error.
    long long value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The whole text must be used: "12a" stops at the "a" and is refused.
    const bool whole = !text->empty() && end == text->data() + text->size();
    if (!whole || error != std::errc() || value < least || value > most)
        UsageError(parsed.command, "--" + std::string(name) + " needs a whole number from " +
                                       std::to_string(least) + " to " + std::to_string(most) +
                                       ", not \"" + charset::Shown(*text) + "\"");
    return static_cast<int>(value);
}

namespace {

// Every rule, the default first.
constexpr league::TieBreak TieBreaks[] = {
    league::TieBreak::GoalDifference, league::TieBreak::GoalsScored, league::TieBreak::HeadToHead};

}  // namespace

std::string_view TieBreakName(league::TieBreak rule) {
    switch (rule) {
        case league::TieBreak::GoalsScored:
            return "goals-scored";
        case league::TieBreak::GoalDifference:
            return "goal-difference";
        case league::TieBreak::HeadToHead:
            break;
    }
    // Also reached by a rule outside the listed cases, so the function always has a name to give.
    return "head-to-head";
}

std::optional<league::TieBreak> TieBreakFromName(std::string_view name) {
    // Searches through TieBreakName, so names are spelled in one place. A new rule must join both
    // the switch and the TieBreaks list to be found here.
    for (const league::TieBreak rule : TieBreaks)
        if (TieBreakName(rule) == name) return rule;
    return std::nullopt;
}

league::TieBreak TieBreakOption(const Parsed& parsed, std::string_view name,
                                league::TieBreak fallback) {
    const std::optional<std::string> text = parsed.Value(name);
    if (!text) return fallback;
    if (const std::optional<league::TieBreak> rule = TieBreakFromName(*text)) return *rule;
    UsageError(parsed.command, "--" + std::string(name) + " is goal-difference, goals-scored or " +
                                   "head-to-head, not \"" + charset::Shown(*text) + "\"");
}

std::string RequiredOption(const Parsed& parsed, std::string_view name) {
    const std::optional<std::string> value = parsed.Value(name);
    if (!value) UsageError(parsed.command, "the option --" + std::string(name) + " is required");
    return *value;
}

civildate::Date DateOption(const Parsed& parsed, const std::string& text, std::string_view name) {
    const std::optional<civildate::Date> date = civildate::ParseIso(text);
    if (!date)
        UsageError(parsed.command, "--" + std::string(name) +
                                       " needs a date such as 2026-08-08, not \"" +
                                       charset::Shown(text) + "\"");
    return *date;
}

newleague::DateRange SkipOption(const Parsed& parsed, const std::string& text) {
    // "2026-12-20..2027-01-03" is cut into two dates around the dots. An end left out, as in
    // "2026-12-20..", becomes an empty text, which DateOption refuses.
    const std::size_t dots = text.find("..");
    if (dots == std::string::npos) {
        const civildate::Date day = DateOption(parsed, text, "skip");
        // A single day is a range whose two ends are the same.
        return {day, day};
    }
    return {DateOption(parsed, text.substr(0, dots), "skip"),
            DateOption(parsed, text.substr(dots + 2), "skip")};
}

std::string OnePositional(const Parsed& parsed, const char* what) {
    if (parsed.positional.size() != 1)
        UsageError(parsed.command, parsed.positional.empty()
                                       ? std::string("no ") + what + " given"
                                       : std::string("more than one ") + what + " given");
    return parsed.positional.front();
}

league::LeagueCode CodeOption(const Parsed& parsed, std::string_view name) {
    // Value is empty when the option was not given and is dereferenced here without a test, so
    // callers ask Has first.
    const std::string code = *parsed.Value(name);
    // File names are made from the code, so its length and characters are settled before it is
    // used.
    if (code.empty() || code.size() > 3 || !dosfile::IsSafeName(code))
        UsageError(parsed.command, "\"" + charset::Shown(code) + "\" is not a league code");
    return code;
}

bool DivisionLines(const Parsed& parsed) {
    // Asked first, so --division-lines wins when both flags are given, and the settings file is
    // read only when neither is.
    if (parsed.Has("division-lines")) return true;
    if (parsed.Has("no-division-lines")) return false;
    if (!dosfile::FindFile(settings::FileName)) return true;
    settings::ReadSettings();
    return settings::Current().showDivisionLines != 0;
}

}  // namespace cli
