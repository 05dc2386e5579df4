/*
 * Turns each change of the league into a fixed twelve-byte block and back, and judges whether a
 * change fits a league of a given size. Encode fills the payload and ends it with the checksum;
 * Decode walks a journal's bytes block by block, testing the checksum, parsing, then encoding the
 * result again to compare it with what was read. Misfit is a separate step on a decoded record,
 * because the bytes alone do not tell how many teams there are. Nothing here touches a file or the
 * league in memory.
 */
#include "league/change_records.h"

#include <algorithm>

namespace changerecords {
namespace {

constexpr std::size_t PayloadSize = RecordSize - 4;

// Stores the low sixteen bits, low byte first, so a negative value goes out in two's complement:
// -2 becomes FE FF.
void PutWord(std::array<std::uint8_t, RecordSize>& out, std::size_t at, int value) {
    const auto word = static_cast<std::uint16_t>(value);
    out[at] = static_cast<std::uint8_t>(word & 0xFF);
    out[at + 1] = static_cast<std::uint8_t>(word >> 8);
}

// The cast through int16_t brings the sign back: FF FF reads as -1, where the unsigned word would
// give 65535 and Misfit would refuse an unplayed match.
int Word(std::span<const std::uint8_t> in, std::size_t at) {
    const auto word = static_cast<std::uint16_t>(in[at] | (in[at + 1] << 8));
    return static_cast<std::int16_t>(word);
}

// Needs a whole record, since it reads bytes 8 to 11; Decode tests the size before calling it.
std::uint32_t StoredCrc(std::span<const std::uint8_t> in) {
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < 4; ++i) crc |= std::uint32_t{in[PayloadSize + i]} << (8 * i);
    return crc;
}

// The record of eight checked bytes; nullopt for a kind no version of the program writes.
std::optional<Record> Parse(std::span<const std::uint8_t> in) {
    Record r;
    switch (in[0]) {
        case static_cast<std::uint8_t>(Kind::Result):
            r.kind = Kind::Result;
            r.home = in[1];
            r.away = in[2];
            r.homeGoals = Word(in, 3);
            r.awayGoals = Word(in, 5);
            return r;
        case static_cast<std::uint8_t>(Kind::Deduction):
            r.kind = Kind::Deduction;
            r.home = in[1];
            r.deduction = Word(in, 2);
            return r;
        case static_cast<std::uint8_t>(Kind::Reset):
            r.kind = Kind::Reset;
            return r;
        case static_cast<std::uint8_t>(Kind::Settings):
            r.kind = Kind::Settings;
            for (std::size_t i = 0; i < r.choices.size(); ++i) r.choices[i] = in[1 + i];
            return r;
        default:
            return std::nullopt;
    }
}

// Judges one goal word alone; Misfit checks that the two words of a match agree.
bool IsScore(int goals) {
    return goals >= -2 && goals <= 99;
}

std::string TeamFault(int team, int teamCount) {
    return "a change names team " + std::to_string(team) + " of a league of " +
           std::to_string(teamCount) + " teams";
}

}  // namespace

// CRC-32 (IEEE, reflected), bit by bit: twelve-byte records need no table and no library.
std::uint32_t Checksum(std::span<const std::uint8_t> bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const std::uint8_t b : bytes) {
        crc ^= b;
        // The subtraction gives all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is mixed in only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::array<std::uint8_t, RecordSize> Encode(const Record& record) {
    // The bytes a kind does not use must stay zero: Decode compares a record with its fresh
    // encoding, and leftovers there would make it damaged.
    std::array<std::uint8_t, RecordSize> out{};
    out[0] = static_cast<std::uint8_t>(record.kind);
    switch (record.kind) {
        case Kind::Result:
            out[1] = static_cast<std::uint8_t>(record.home);
            out[2] = static_cast<std::uint8_t>(record.away);
            PutWord(out, 3, record.homeGoals);
            PutWord(out, 5, record.awayGoals);
            break;
        case Kind::Deduction:
            out[1] = static_cast<std::uint8_t>(record.home);
            PutWord(out, 2, record.deduction);
            break;
        case Kind::Reset:
            break;
        case Kind::Settings:
            for (std::size_t i = 0; i < record.choices.size(); ++i) out[1 + i] = record.choices[i];
            break;
    }
    const std::uint32_t crc = Checksum(std::span(out).first(PayloadSize));
    for (std::size_t i = 0; i < 4; ++i)
        out[PayloadSize + i] = static_cast<std::uint8_t>(crc >> (8 * i));
    return out;
}

Reading Decode(std::span<const std::uint8_t> bytes) {
    Reading reading;
    const auto zeros = [](std::span<const std::uint8_t> in) {
        return std::ranges::all_of(in, [](std::uint8_t b) { return b == 0; });
    };
    for (std::size_t at = 0; at < bytes.size(); at += RecordSize) {
        const auto rest = bytes.subspan(at);
        // The journal is kept preallocated with zeros: the records end at the first block of
        // them, and a record cut short by a power cut is followed by nothing but zeros.
        if (zeros(rest)) return reading;
        // Only the last block can be torn. In 30 bytes the third block starts at 24 with 6 left,
        // which is short; the size test comes first so that subspan never starts past the end.
        const bool torn = rest.size() < RecordSize || zeros(rest.subspan(RecordSize));
        const auto in = rest.first(std::min(rest.size(), RecordSize));
        const bool sound =
            in.size() == RecordSize && Checksum(in.first(PayloadSize)) == StoredCrc(in);
        // The records before a torn one are kept, whereas damage further down clears them all.
        if (!sound && torn) {
            reading.tornTail = true;
            return reading;
        }
        // A record is ours only when it is exactly what writing it gives: no unknown kind, no
        // stray bytes in the unused places.
        const std::optional<Record> record = sound ? Parse(in) : std::nullopt;
        // An unsound block that is not torn arrives here as nullopt, so it is tested before the
        // record is dereferenced.
        if (!record || !std::ranges::equal(Encode(*record), in)) {
            reading.records.clear();
            reading.damage = "record " + std::to_string(at / RecordSize + 1) + " cannot be read";
            return reading;
        }
        reading.records.push_back(*record);
    }
    return reading;
}

std::optional<std::string> Misfit(const Record& record, int teamCount) {
    const auto outside = [teamCount](int team) { return team < 1 || team > teamCount; };
    switch (record.kind) {
        case Kind::Result:
            if (outside(record.home)) return TeamFault(record.home, teamCount);
            if (outside(record.away)) return TeamFault(record.away, teamCount);
            if (record.home == record.away) {
                return "a change has team " + std::to_string(record.home) + " play itself";
            }
            // -1 -1 passes; -1 0 fails because only one word is negative, and -1 -2 because the
            // two states differ.
            if (!IsScore(record.homeGoals) || !IsScore(record.awayGoals) ||
                (record.homeGoals < 0) != (record.awayGoals < 0) ||
                (record.homeGoals < 0 && record.homeGoals != record.awayGoals)) {
                return "a change holds the score " + std::to_string(record.homeGoals) + " " +
                       std::to_string(record.awayGoals);
            }
            return std::nullopt;
        case Kind::Deduction:
            if (outside(record.home)) return TeamFault(record.home, teamCount);
            if (record.deduction < 0 || record.deduction > 99) {
                return "a change deducts " + std::to_string(record.deduction) + " points";
            }
            return std::nullopt;
        case Kind::Reset:
            return std::nullopt;
        case Kind::Settings:
            if (record.choices[0] > 1) {
                return "a change sets the fixtures order " + std::to_string(record.choices[0]);
            }
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace changerecords
