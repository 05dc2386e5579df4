// The records of the change journal: one a change of the league in memory that the next save
// would write. Each record sets a state (a match's score, a team's deduction, the cleared
// season, the display choices) and never adds to one, so that redoing a record twice gives
// the league it gave once.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace changerecords {

enum class Kind : std::uint8_t { Result = 1, Deduction = 2, Reset = 3, Settings = 4 };

// The display choices the settings file keeps: team fixtures order, division lines, stripes,
// stripe colour (bytes 1 to 4 of Settings.REC).
using DisplayChoices = std::array<std::uint8_t, 4>;

struct Record {
    Kind kind = Kind::Reset;
    int home = 0;  // Result: the match's teams; Deduction: the team, in `home`
    int away = 0;
    int homeGoals = 0;  // Result: the new goal words (-1 -1 not played, -2 -2 postponed)
    int awayGoals = 0;
    int deduction = 0;  // Deduction: the team's new deduction
    DisplayChoices choices{};
    friend bool operator==(const Record&, const Record&) = default;
};

// Every record is this long on disk: the kind, seven bytes of its values (little-endian
// words), and a CRC-32 of those eight bytes.
inline constexpr std::size_t RecordSize = 12;

std::array<std::uint8_t, RecordSize> Encode(const Record& record);
// The CRC-32 (IEEE) that ends a record, of its first eight bytes.
std::uint32_t Checksum(std::span<const std::uint8_t> bytes);

// The records of a journal's bytes, in order. The journal is kept preallocated: the records
// end at the first block of zeros after which only zeros follow. A last record that was cut
// short or whose checksum fails (followed by nothing but zeros) is a torn append (a power cut
// mid-write) and is left out; any other record that cannot be read makes the journal
// damaged, and none of it counts.
struct Reading {
    std::vector<Record> records;
    bool tornTail = false;
    std::optional<std::string> damage;  // why the journal cannot be used, in words
};
Reading Decode(std::span<const std::uint8_t> bytes);

// Why the record cannot be redone on a league of `teamCount` teams (a team outside
// 1..teamCount, a team against itself, a score outside -2..99 or a state with two different
// goal words, a deduction outside 0..99, a fixtures order other than 0 or 1); nullopt when
// it can.
std::optional<std::string> Misfit(const Record& record, int teamCount);

}  // namespace changerecords
