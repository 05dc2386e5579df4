#include "ui/text.h"

#include <algorithm>

#include "league/league_data.h"

namespace text {

namespace {

std::string Cut(std::string s) {
    if (s.size() > MaxText) s.resize(MaxText);
    return s;
}

// Blank count for a field: never negative, never beyond the longest text.
std::size_t Blanks(long width, std::size_t used) {
    const long n = width - static_cast<long>(used);
    if (n <= 0) return 0;
    return static_cast<std::size_t>(std::min<long>(n, static_cast<long>(MaxText)));
}

}  // namespace

std::string IntToText(long value, int width) {
    const std::string digits = std::to_string(value);
    const std::size_t blanks = Blanks(width, digits.size());
    // A field wider than a text can be loses its last characters, as a cut text does.
    const std::size_t kept = std::min(digits.size(), MaxText - blanks);
    return std::string(blanks, ' ') + digits.substr(0, kept);
}

// A number that does not fit 16 bits gives the same -32768 as any other text that is not a
// number: callers only ever pass two digits, and one "not a number" answer is simpler to
// handle than a value cut to 16 bits.
std::int16_t TextToInt(const std::string& s) {
    constexpr std::int16_t NotANumber = -32768;
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    if (i == s.size()) return NotANumber;
    long value = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c < '0' || c > '9') return NotANumber;
        value = value * 10 + (c - '0');
        if (value > 32768) return NotANumber;  // stop early: long strings of digits
    }
    if (negative) value = -value;
    if (value < -32768 || value > 32767) return NotANumber;
    return static_cast<std::int16_t>(value);
}

std::string RepeatChar(char c, int count) {
    if (count <= 0) return {};
    return std::string(std::min<std::size_t>(static_cast<std::size_t>(count), MaxText), c);
}

std::string CentreText(const std::string& s, int width) {
    const long d = static_cast<long>(width) - static_cast<long>(s.size());
    if (d <= 0) return Cut(s);
    const long left = d / 2;
    const long right = d - left;
    return Cut(std::string(Blanks(left, 0), ' ') + s + std::string(Blanks(right, 0), ' '));
}

std::string PadRight(const std::string& s, int width) {
    return Cut(s + std::string(Blanks(width, s.size()), ' '));
}

std::string UpperCase(const std::string& s) {
    std::string out = Cut(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

bool SameText(const std::string& a, const std::string& b) {
    return UpperCase(a) == UpperCase(b);
}

std::string SeasonText() {
    const long year = league::Current().params.seasonStartYear;
    // IntToText(.., 4) is at least four characters, so the third and fourth always exist.
    return IntToText(year, 4) + "-" + IntToText(year + 1, 4).substr(2, 2);
}

bool IsEven(int n) {
    return n % 2 == 0;
}

}  // namespace text
