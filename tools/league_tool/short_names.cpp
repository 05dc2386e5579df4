#include "short_names.h"

#include <algorithm>
#include <array>
#include <map>

#include "charset.h"

namespace shortnames {
namespace {

// Words that say "club" rather than which club, dropped at either end.
constexpr std::array<std::string_view, 12> ClubWords = {"FC", "AFC", "F.C.", "A.F.C.", "CF",  "SC",
                                                        "FK", "SK",  "BK",   "CFC",    "SFC", "AC"};
// Words a cut name must not end on.
constexpr std::array<std::string_view, 7> Joining = {"&", "and", "of", "-", "de", "la", "the"};

template <std::size_t N>
bool IsOneOf(std::string_view word, const std::array<std::string_view, N>& words) {
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view w) { return charset::SameIgnoringCase(w, word); });
}

// The length the table counts: code page 437 characters where the name has them.
std::size_t Width(const std::string& utf8) {
    if (const auto cp437 = charset::Utf8ToCp437(utf8)) return cp437->size();
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::vector<std::string> Words(const std::string& name) {
    std::vector<std::string> words;
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t end = std::min(name.find(' ', at), name.size());
        if (end > at) words.push_back(name.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

std::string Joined(const std::vector<std::string>& words, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count && i < words.size(); ++i) text += (i ? " " : "") + words[i];
    return text;
}

// The first `width` characters of a UTF-8 text, never half a character.
std::string Cut(const std::string& utf8, std::size_t width) {
    std::size_t at = 0, seen = 0;
    while (at < utf8.size()) {
        std::size_t next = at + 1;
        while (next < utf8.size() && (static_cast<unsigned char>(utf8[next]) & 0xC0) == 0x80)
            ++next;
        if (++seen > width) break;
        at = next;
    }
    return utf8.substr(0, at);
}

// The names to try for one team, best first: the name without its club words; cut at the
// last word that fits; then with the initials of the words cut off ("Sheffield W"), which
// tell apart two names that the cut made one.
std::vector<std::string> Candidates(const std::string& full) {
    std::vector<std::string> words = Words(full);
    if (words.size() > 1 && IsOneOf(words.back(), ClubWords)) words.pop_back();
    if (words.size() > 1 && IsOneOf(words.front(), ClubWords)) words.erase(words.begin());
    const std::string whole = Joined(words, words.size());
    if (Width(whole) <= TableWidth) return {whole};
    std::vector<std::string> out;
    std::size_t kept = words.size();
    while (kept > 1 && Width(Joined(words, kept)) > TableWidth) --kept;
    while (kept > 1 && IsOneOf(words[kept - 1], Joining)) --kept;
    if (Width(Joined(words, kept)) <= TableWidth) out.push_back(Joined(words, kept));
    for (std::size_t k = kept; k >= 1; --k) {
        std::string initials;
        for (std::size_t i = k; i < words.size(); ++i)
            if (!IsOneOf(words[i], Joining)) initials += Cut(words[i], 1);
        const std::string text = Joined(words, k) + " " + initials;
        if (!initials.empty() && Width(text) <= TableWidth) out.push_back(text);
    }
    out.push_back(Cut(whole, TableWidth));  // one word longer than the table
    return out;
}

std::string Folded(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

teamnames::Names Suggest(const std::vector<std::string>& fullNames) {
    std::vector<std::vector<std::string>> candidates;
    std::vector<std::size_t> choice(fullNames.size(), 0);
    for (const std::string& full : fullNames)
        candidates.push_back(Width(full) <= TableWidth ? std::vector<std::string>{full}
                                                       : Candidates(full));
    auto current = [&](std::size_t i) {
        const auto& c = candidates[i];
        const std::size_t k = std::min(choice[i], c.size() - 1);
        std::string name = c[k];
        // Past the last candidate: a number to tell it apart, within the width.
        if (choice[i] >= c.size()) {
            const std::string number = " " + std::to_string(choice[i] - c.size() + 2);
            name = Cut(name, TableWidth - number.size()) + number;
        }
        return name;
    };
    // Every team of a clash takes its next candidate, until no two suggestions are one; a name
    // that fits the table as it is stays.
    for (bool clash = true; clash;) {
        clash = false;
        std::map<std::string, std::vector<std::size_t>> byName;
        for (std::size_t i = 0; i < fullNames.size(); ++i) byName[Folded(current(i))].push_back(i);
        for (const auto& [name, teams] : byName) {
            if (teams.size() < 2) continue;
            for (const std::size_t i : teams) {
                if (Width(fullNames[i]) <= TableWidth && current(i) == fullNames[i]) continue;
                ++choice[i];
                clash = true;
            }
        }
        if (!clash) break;
    }
    teamnames::Names names;
    for (std::size_t i = 0; i < fullNames.size(); ++i)
        names.teams.push_back({current(i), fullNames[i], {}});
    return names;
}

}  // namespace shortnames
