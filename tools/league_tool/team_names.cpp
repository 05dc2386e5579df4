/*
 * Reads, writes and searches the names a league's teams go by. Parse turns CSV text into Names,
 * and ForLeague lays those over the teams in memory, one entry per team in number order, so that
 * index + 1 is the team number. TeamNamed and FullName count on that order, which Names straight
 * from Parse or SplitTeamList need not have. Find matches exactly apart from letter case, while
 * Suggestion measures edit distance to offer near misses.
 */
#include "team_names.h"

#include <algorithm>

#include "charset.h"
#include "csv.h"
#include "platform/dos_file.h"

namespace teamnames {
namespace {

constexpr std::size_t MostSuggestions = 3;

// Both sides folded through code page 437 where they can be, so that accented letters match
// in any case as the table's names do.
bool Same(std::string_view a, std::string_view b) {
    const auto a437 = charset::Utf8ToCp437(a);
    const auto b437 = charset::Utf8ToCp437(b);
    if (a437 && b437) return charset::SameIgnoringCase(*a437, *b437);
    // With no code page 437 form for one side, the bytes must be equal, letter case included.
    return a == b;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Edit distance by insertions, deletions and replacements, kept in a single row: after round i,
// row[j] is the distance from the first i bytes of `a` to the first j of `b`. "leads" to "leeds"
// is 1. It counts bytes, so an accented letter in UTF-8 can cost more than one.
std::size_t Distance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // The row is overwritten in place, so `diagonal` saves the value that row[j - 1] had in
        // the round before.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] =
                std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0u : 1u)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// How far `name` is from a team: its nearest name, a name that begins with the other
// counting as near ("Cardiff" for "Cardiff City").
std::size_t Nearness(const Team& team, const std::string& name) {
    // `name` must already be in lower case; only the team's own names are lowered here.
    std::size_t best = std::string::npos;
    std::vector<std::string> all{team.table, team.full};
    all.insert(all.end(), team.others.begin(), team.others.end());
    for (const std::string& known : all) {
        const std::string k = Lower(known);
        // The minimum of 3 matters: an empty name is a prefix of every other, and a single letter
        // of many, so either would make the team look near.
        if (k.size() >= 3 && name.size() >= 3 && (k.rfind(name, 0) == 0 || name.rfind(k, 0) == 0))
            return 0;
        best = std::min(best, Distance(k, name));
    }
    return best;
}

std::vector<std::string> AllNames(const Team& team) {
    std::vector<std::string> all{team.table};
    if (!team.full.empty()) all.push_back(team.full);
    all.insert(all.end(), team.others.begin(), team.others.end());
    return all;
}

}  // namespace

std::string FileName(const league::LeagueCode& code) {
    return "Names." + code;
}

// Faults are gathered rather than thrown. A line that cannot be read or has no table name is left
// out, but a line with a clashing name is still added, so a caller that ignores the faults keeps
// as many teams as possible.
Names Parse(std::string_view utf8, std::vector<std::string>& faults) {
    Names names;
    std::vector<int> lineOf;
    for (const csv::Line& line : csv::ReadLines(utf8)) {
        if (!line.fault.empty()) {
            faults.push_back("line " + std::to_string(line.number) + ": " + line.fault);
            continue;
        }
        Team team;
        for (std::size_t i = 0; i < line.fields.size(); ++i) {
            const std::string& f = line.fields[i];
            if (i == 0)
                team.table = f;
            else if (i == 1)
                team.full = f;
            else if (!f.empty())
                team.others.push_back(f);
        }
        if (team.table.empty()) {
            faults.push_back("line " + std::to_string(line.number) +
                             ": the first field is the team's name in the table; it is empty");
            continue;
        }
        if (team.full.empty()) team.full = team.table;
        for (const std::string& name : AllNames(team)) {
            // The team is not in `names` yet, so it is compared with earlier lines only and a
            // clash is reported at the later line. A second line with the same table name is taken
            // as the same team, not as a clash.
            if (const auto other = Find(names, name);
                other && !Same(names.teams[*other].table, team.table)) {
                faults.push_back("line " + std::to_string(line.number) + ": \"" + name +
                                 "\" names the team of line " + std::to_string(lineOf[*other]) +
                                 " too");
            }
        }
        names.teams.push_back(std::move(team));
        // lineOf runs parallel to names.teams, so both must grow together; skipped lines add to
        // neither.
        lineOf.push_back(line.number);
    }
    return names;
}

std::string Text(const Names& names) {
    std::string text;
    for (const Team& team : names.teams) {
        std::vector<std::string> fields{team.table, team.full};
        fields.insert(fields.end(), team.others.begin(), team.others.end());
        text += csv::JoinLine(fields);
    }
    return text;
}

std::optional<std::size_t> Find(const Names& names, std::string_view name) {
    // Table names first, so that one team's other name never hides another's table name.
    for (std::size_t i = 0; i < names.teams.size(); ++i)
        if (Same(names.teams[i].table, name)) return i;
    for (std::size_t i = 0; i < names.teams.size(); ++i) {
        for (const std::string& known : AllNames(names.teams[i]))
            if (Same(known, name)) return i;
    }
    return std::nullopt;
}

std::string Suggestion(const Names& names, std::string_view name) {
    const std::string lower = Lower(name);
    // A longer name may be further off: 5 bytes allow a distance of 2, 18 bytes allow 6.
    const std::size_t nearEnough = std::max<std::size_t>(2, lower.size() / 3);
    std::vector<std::pair<std::size_t, std::size_t>> near;  // (distance, team)
    for (std::size_t i = 0; i < names.teams.size(); ++i) {
        const std::size_t d = Nearness(names.teams[i], lower);
        if (d <= nearEnough) near.emplace_back(d, i);
    }
    if (near.empty()) return "";
    // Teams equally near stay in the order of `names`, which also decides who is kept when the
    // list is cut.
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (near.size() > MostSuggestions) near.resize(MostSuggestions);
    std::string text = " (did you mean ";
    for (std::size_t k = 0; k < near.size(); ++k) {
        // Three teams read "A, B or C", two "A or B".
        if (k > 0) text += k + 1 == near.size() ? " or " : ", ";
        text += names.teams[near[k].second].full;
    }
    return text + "?)";
}

Names ForLeague() {
    const league::League& lg = league::Current();
    Names fromFile;
    // Without a names file fromFile stays empty, and each team goes by its table name alone.
    if (const auto entry = dosfile::FindFile(FileName(lg.params.leagueCode))) {
        const std::vector<std::uint8_t> bytes = dosfile::ReadFile(*entry, "ReadNames");
        std::vector<std::string> faults;  // a faulty line still names what it can
        fromFile = Parse(std::string(bytes.begin(), bytes.end()), faults);
    }
    Names names;
    for (int t = 1; t <= lg.params.teamCount; ++t) {
        const std::string table = charset::Cp437ToUtf8(league::Team(t).name.Text());
        Team team{table, table, {}};
        // The table name stays as the league spells it, even where the file's differs in case. The
        // loop runs to the end, so of two lines for one team the later one counts.
        for (const Team& known : fromFile.teams) {
            if (Same(known.table, table)) {
                team.full = known.full;
                team.others = known.others;
            }
        }
        names.teams.push_back(std::move(team));
    }
    return names;
}

int TeamNamed(const Names& names, std::string_view utf8) {
    // 0 can mean "not found" because team numbers start at 1.
    const auto found = Find(names, utf8);
    return found ? static_cast<int>(*found) + 1 : 0;
}

std::string FullName(const Names& names, int team) {
    // at() throws std::out_of_range for a number outside the list; 0 wraps round to a huge index
    // and throws as well.
    return names.teams.at(static_cast<std::size_t>(team - 1)).full;
}

SplitList SplitTeamList(std::string_view utf8) {
    SplitList split;
    std::size_t start = 0;
    // The test is <= so that the empty piece after a final newline counts as a line too: "A\n"
    // gives "A\n\n", and empty text gives "\n".
    while (start <= utf8.size()) {
        std::size_t end = utf8.find('\n', start);
        if (end == std::string_view::npos) end = utf8.size();
        std::string line(utf8.substr(start, end - start));
        // The first "=" divides the line: "Sheffield Wednesday=Sheff Wed" puts "Sheff Wed" in the
        // list and both names in `names`. With nothing before the "=", the table name serves as
        // the full name. Lines without one pass through untrimmed and add no team.
        if (const std::size_t eq = line.find('='); eq != std::string::npos) {
            auto trim = [](std::string s) {
                while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\t'))
                    s.pop_back();
                while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.erase(0, 1);
                return s;
            };
            const std::string full = trim(line.substr(0, eq));
            line = trim(line.substr(eq + 1));
            split.names.teams.push_back(Team{line, full.empty() ? line : full, {}});
        }
        split.tableNames += line + "\n";
        if (end == utf8.size()) break;
        start = end + 1;
    }
    return split;
}

}  // namespace teamnames
