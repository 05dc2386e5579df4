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

    std::size_t i = start;
    bool negative = false;
    if (bytes[i] == '+' || bytes[i] == '-') {
        negative = bytes[i] == '-';
        ++i;
    }
    if (i == pos) rt::Fail(rt::InvalidNumber, place);
    // Saturates instead of overflowing: a well-formed number of any length is a number, and
    // one beyond the field's range is a range error.
    constexpr long Limit = 1L << 40;
    long magnitude = 0;
    for (; i < pos; ++i) {
        if (!IsDigit(bytes[i])) rt::Fail(rt::InvalidNumber, place);
        if (magnitude < Limit) magnitude = magnitude * 10 + (bytes[i] - '0');
    }
    return rt::CheckRange(negative ? -magnitude : magnitude, lo, hi, place);
}

long Reader::ReadRequiredNumber(long lo, long hi) {
    while (!AtEnd() && bytes[pos] <= ' ') ++pos;
    if (AtEnd()) rt::Fail(rt::ReadPastEnd, place);
    return ReadNumber(lo, hi);
}

Reader FromBytes(std::span<const std::uint8_t> bytes, std::string_view name,
                 std::string_view operation) {
    Reader reader;
    reader.place = std::string(operation) + " " + std::string(name);
    reader.bytes.assign(bytes.begin(), bytes.end());
    return reader;
}

Reader Open(std::string_view name, std::string_view operation) {
    Reader reader;
    reader.place = std::string(operation) + " " + std::string(name);
    reader.bytes = dosfile::ReadFile(name, operation);
    return reader;
}

}  // namespace textfile
