#include "platform/text_reader.h"

#include "platform/dos_file.h"
#include "platform/runtime_error.h"

namespace textfile {
namespace {

constexpr std::uint8_t EndOfFileMark = 26;
constexpr std::uint8_t CR = 13;
constexpr std::uint8_t LF = 10;

bool IsDigit(std::uint8_t c) {
    return c >= '0' && c <= '9';
}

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
    while (!AtEnd() && bytes[pos] <= ' ') ++pos;
    if (AtEnd()) return rt::CheckRange(0, lo, hi, place);

    const std::size_t start = pos;
    while (!AtEnd() && bytes[pos] > ' ') ++pos;
    const std::span<const std::uint8_t> token(bytes.data() + start, pos - start);
    const std::string notANumber = Shown(token) + ", which is not a whole number";

    std::size_t i = start;
    bool negative = false;
    if (bytes[i] == '+' || bytes[i] == '-') {
        negative = bytes[i] == '-';
        ++i;
    }
    if (i == pos) rt::Fail(rt::InvalidNumber, place, notANumber);
    // Saturates instead of overflowing: a well-formed number of any length is a number, and
    // one beyond the field's range is a range error.
    constexpr long Limit = 1L << 40;
    long magnitude = 0;
    for (; i < pos; ++i) {
        if (!IsDigit(bytes[i])) rt::Fail(rt::InvalidNumber, place, notANumber);
        if (magnitude < Limit) magnitude = magnitude * 10 + (bytes[i] - '0');
    }
    const long value = negative ? -magnitude : magnitude;
    // The detail quotes the file's own digits: a saturated value would show another number.
    if (value < lo || value > hi) {
        const std::string digits(token.begin(), token.end());
        rt::Fail(rt::RangeCheck, place, rt::OutsideRange(digits.substr(0, 12), lo, hi));
    }
    return value;
}

long Reader::ReadRequiredNumber(long lo, long hi) {
    while (!AtEnd() && bytes[pos] <= ' ') ++pos;
    if (AtEnd()) rt::Fail(rt::ReadPastEnd, place);
    return ReadNumber(lo, hi);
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
