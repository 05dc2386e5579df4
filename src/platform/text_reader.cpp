#include "platform/text_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/dos_file.h"
#include "platform/runtime_error.h"

namespace textfile {
namespace {

constexpr std::uint8_t EndOfFileMark = 26;
constexpr std::uint8_t CR = 13;
constexpr std::uint8_t LF = 10;

// The token as the plain line under the report shows it: quoted, anything but printable
// ASCII as "?", a long one cut, so that a damaged file cannot write control codes to the
// terminal.
std::string Shown(std::span<const std::uint8_t> token) {
    constexpr std::size_t MaxShown = 12;
    std::string text = "\"";
    for (std::size_t i = 0; i < token.size() && i < MaxShown; ++i) {
        const std::uint8_t c = token[i];
        text += (c > ' ' && c < 127) ? static_cast<char>(c) : '?';
    }
    if (token.size() > MaxShown) text += "...";
    return text + "\"";
}

[[noreturn, gnu::cold, gnu::noinline]] void FailNotANumber(const rt::Place& place,
                                                           std::span<const std::uint8_t> token) {
    rt::Fail(rt::InvalidNumber, place, Shown(token) + ", which is not a whole number");
}

// The detail quotes the file's own digits: a saturated value would show another number.
[[noreturn, gnu::cold, gnu::noinline]] void FailOutOfRange(const rt::Place& place,
                                                           std::span<const std::uint8_t> token,
                                                           long lo, long hi) {
    const std::string digits(token.begin(), token.end());
    rt::Fail(rt::RangeCheck, place, rt::OutsideRange(digits.substr(0, 12), lo, hi));
}

// The number reading, straight over the bytes in memory: it is the hot loop of reading a
// league (thousands of numbers), so nothing is built for a report until a number fails.
enum class Scan : std::uint8_t { Number, Ended, NotANumber, LastToken };

// Skips the separators from `p` and reads one token. A number leaves `p` after it and its
// value in `value`; the end of the text leaves `p` there; a token that is not a whole number
// leaves `p` at its end. `start` is where the token begins.
//
// Quick: `end` is where the text's last token begins, beyond `p`, and the text holds no
// character 26 before it. Every token before that one is followed by a separator, so nothing is
// checked against the end; the last token itself is left alone (LastToken) for the careful scan.
template <bool Quick>
[[gnu::always_inline]] inline Scan ScanNumber(const std::uint8_t*& p, const std::uint8_t* end,
                                              const std::uint8_t*& start, long& value) {
    for (;; ++p) {
        if (!Quick && p == end) return Scan::Ended;
        if (*p > ' ') break;
        if (!Quick && *p == EndOfFileMark) return Scan::Ended;
    }
    if (Quick && p >= end) return Scan::LastToken;
    // A token runs to the next character of code 32 or below (character 26 among them).
    start = p;
    const bool negative = *p == '-';
    if (negative || *p == '+') ++p;
    const std::uint8_t* const digits = p;
    // Saturates instead of overflowing: a well-formed number of any length is a number, and
    // one beyond the field's range is a range error.
    constexpr long Limit = 1L << 40;
    long magnitude = 0;
    for (; Quick || p != end; ++p) {
        const unsigned digit = *p - unsigned{'0'};
        if (digit > 9) break;
        if (magnitude < Limit) magnitude = magnitude * 10 + static_cast<long>(digit);
    }
    if (p == digits || ((Quick || p != end) && *p > ' ')) {
        while ((Quick || p != end) && *p > ' ') ++p;
        return Scan::NotANumber;
    }
    value = negative ? -magnitude : magnitude;
    return Scan::Number;
}

// Where the last token before the first character 26 (or the end) begins; `p` when there is
// none.
const std::uint8_t* LastTokenStart(const std::uint8_t* p, const std::uint8_t* end) {
    if (p == end) return p;  // no bytes at all may be a null pointer, which memchr refuses
    const void* mark = std::memchr(p, EndOfFileMark, static_cast<std::size_t>(end - p));
    const std::uint8_t* q = mark != nullptr ? static_cast<const std::uint8_t*>(mark) : end;
    while (q != p && q[-1] <= ' ') --q;
    while (q != p && q[-1] > ' ') --q;
    return q;
}

const std::uint8_t* Here(const Reader& r) {
    return r.bytes.data() + std::min(r.pos, r.bytes.size());
}

std::size_t Offset(const Reader& r, const std::uint8_t* p) {
    return static_cast<std::size_t>(p - r.bytes.data());
}

long NextNumber(Reader& r, long lo, long hi, bool required) {
    const std::uint8_t* p = Here(r);
    const std::uint8_t* start = p;
    long value = 0;
    const Scan scan = ScanNumber<false>(p, r.bytes.data() + r.bytes.size(), start, value);
    r.pos = Offset(r, p);
    if (scan == Scan::Ended) {
        if (required) rt::Fail(rt::ReadPastEnd, r.place);
        return rt::CheckRange(0, lo, hi, r.place);
    }
    if (scan == Scan::NotANumber) FailNotANumber(r.place, {start, p});
    if (value < lo || value > hi) FailOutOfRange(r.place, {start, p}, lo, hi);
    return value;
}

// Numbers in lo..hi into `into` from `count` on, `p` moving past each, until one fails or
// `into` is full; the fast scan also stops at `bound`, where the last token begins.
template <bool Fast>
void ReadNumbersWhile(std::span<long> into, std::size_t& count, const std::uint8_t*& p,
                      const std::uint8_t* bound, long lo, long hi) {
    for (; count < into.size() && (!Fast || p < bound); ++count) {
        const std::uint8_t* next = p;
        const std::uint8_t* start = p;
        long value = 0;
        if (ScanNumber<Fast>(next, bound, start, value) != Scan::Number || value < lo || value > hi)
            break;
        into[count] = value;
        p = next;
    }
}

}  // namespace

bool Reader::AtEnd() const {
    return pos >= bytes.size() || bytes[pos] == EndOfFileMark;
}

std::string Reader::ReadLine(std::size_t maxLength) {
    std::string line;
    while (!AtEnd() && bytes[pos] != CR && bytes[pos] != LF) {
        if (line.size() < maxLength) line += static_cast<char>(bytes[pos]);
        ++pos;
    }
    // CR LF, a lone CR or a lone LF ends the line.
    if (!AtEnd() && bytes[pos] == CR) ++pos;
    if (!AtEnd() && bytes[pos] == LF) ++pos;
    return line;
}

long Reader::ReadNumber(long lo, long hi) {
    return NextNumber(*this, lo, hi, false);
}

long Reader::ReadRequiredNumber(long lo, long hi) {
    return NextNumber(*this, lo, hi, true);
}

std::size_t Reader::ReadRequiredNumbers(std::span<long> into, long lo, long hi) {
    const std::uint8_t* const end = bytes.data() + bytes.size();
    const std::uint8_t* p = Here(*this);
    std::size_t count = 0;
    // Up to the last token quickly, then carefully; either stops before a number that fails.
    const std::uint8_t* const last = LastTokenStart(p, end);
    ReadNumbersWhile<true>(into, count, p, last, lo, hi);
    ReadNumbersWhile<false>(into, count, p, end, lo, hi);
    pos = Offset(*this, p);
    return count;
}

Reader FromBytes(std::span<const std::uint8_t> bytes, std::string_view name,
                 std::string_view operation) {
    Reader reader;
    reader.place = {std::string(operation), std::string(name)};
    reader.bytes.assign(bytes.begin(), bytes.end());
    return reader;
}

Reader Open(std::string_view name, std::string_view operation) {
    Reader reader;
    reader.place = {std::string(operation), std::string(name)};
    reader.bytes = dosfile::ReadFile(name, operation);
    return reader;
}

}  // namespace textfile
