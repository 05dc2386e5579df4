// Reading text files as DOS programs read them: a line as text, then numbers as a free stream
// (any character of code 32 or below separates them, character 26 ends the stream, numbers
// missing at the end read 0).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace textfile {

struct Reader {
    std::vector<std::uint8_t> bytes;
    std::size_t pos = 0;
    std::string place;  // "OPERATION FILENAME" for the report

    // The rest of the current line (without its CR LF, CR or LF, cut to maxLength); the
    // reader then stands at the start of the next line.
    std::string ReadLine(std::size_t maxLength);
    // The next whole number (optional sign, decimal digits), checked against lo..hi: 106
    // when the token is not a whole number, 201 when it is out of range, 0 when the stream
    // has ended.
    long ReadNumber(long lo, long hi);
    // As ReadNumber, for a file that must list every number: a stream that has ended stops
    // with 100, as a record file that ends too early does.
    long ReadRequiredNumber(long lo, long hi);
    // Up to into.size() numbers as ReadRequiredNumber reads them, for a file of many: it
    // stops before the first that would fail, where the reader then stands, so that the next
    // ReadRequiredNumber reports that failure. Gives how many it read.
    std::size_t ReadRequiredNumbers(std::span<long> into, long lo, long hi);
    // True at the end of the bytes or at a character 26, which ends the text.
    bool AtEnd() const;
};

// A reader over bytes already in memory, reporting failures as the file `name` would.
Reader FromBytes(std::span<const std::uint8_t> bytes, std::string_view name,
                 std::string_view operation);
// Opens `name` through dosfile::ReadFile.
Reader Open(std::string_view name, std::string_view operation);

}  // namespace textfile
