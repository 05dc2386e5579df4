/*
 * Converts the team records between memory and the league table file. EncodeRecord and
 * DecodeRecord handle one record through a pair of small cursors over its words, and the read and
 * write functions repeat that for teams 1..teamCount. The league's parameters must already be
 * loaded, since they give the file name and the number of records. Reading ends by sorting the
 * table.
 */
#include "league/league_table_file.h"

#include <algorithm>
#include <vector>

#include "league/standings.h"
#include "platform/dos_file.h"
#include "platform/runtime_error.h"

namespace tablefile {
namespace {

// The length byte and 15 characters. The 19 words after them take 38 bytes, which makes up the 54
// of RecordBytes.
constexpr std::size_t NameBytes = 16;

// Little-endian 16-bit words in field order after the name.
struct WordWriter {
    std::uint8_t* out;
    void Put(std::int16_t v) {
        // Made unsigned first so that the bytes come from the two's complement pattern: -3 is
        // 0xFFFD and is stored as FD FF.
        const auto u = static_cast<std::uint16_t>(v);
        *out++ = static_cast<std::uint8_t>(u & 0xFF);
        *out++ = static_cast<std::uint8_t>(u >> 8);
    }
    // The field order here and in WordReader::Block must stay the same, as nothing in the file
    // marks the fields.
    void Put(const league::ResultBlock& b) {
        Put(b.won);
        Put(b.drawn);
        Put(b.lost);
        Put(b.goalsFor);
        Put(b.goalsAgainst);
    }
};

// Moves on two bytes for each word without checking for an end, so the caller must supply a whole
// record.
struct WordReader {
    const std::uint8_t* in;
    std::int16_t Word() {
        const auto u = static_cast<std::uint16_t>(in[0] | (in[1] << 8));
        in += 2;
        // Restores the sign: FD FF is read as 65533 and becomes -3.
        return static_cast<std::int16_t>(u);
    }
    league::ResultBlock Block() {
        league::ResultBlock b;
        b.won = Word();
        b.drawn = Word();
        b.lost = Word();
        b.goalsFor = Word();
        b.goalsAgainst = Word();
        return b;
    }
};

}  // namespace

std::string TableFileName(const league::LeagueCode& code) {
    return "LeagTabl." + code;
}

std::array<std::uint8_t, RecordBytes> EncodeRecord(const league::TeamRecord& record) {
    std::array<std::uint8_t, RecordBytes> bytes{};
    bytes[0] = record.name.length;
    // All 15 characters are copied whatever the length byte says, which keeps the bytes after the
    // name.
    std::copy(record.name.chars.begin(), record.name.chars.end(), bytes.begin() + 1);
    WordWriter w{bytes.data() + NameBytes};
    w.Put(record.played);
    w.Put(record.home);
    w.Put(record.away);
    w.Put(record.overall);
    w.Put(record.goalDifference);
    w.Put(record.points);
    w.Put(record.pointsDeducted);
    return bytes;
}

// Needs RecordBytes readable bytes at the pointer; ParseLeagueTable checks this before each call.
league::TeamRecord DecodeRecord(const std::uint8_t* bytes) {
    league::TeamRecord record;
    record.name.length = bytes[0];
    std::copy_n(bytes + 1, record.name.chars.size(), record.name.chars.begin());
    WordReader r{bytes + NameBytes};
    record.played = r.Word();
    record.home = r.Block();
    record.away = r.Block();
    record.overall = r.Block();
    record.goalDifference = r.Word();
    record.points = r.Word();
    record.pointsDeducted = r.Word();
    return record;
}

rt::Place EndsEarlyPlace(const league::LeagueCode& code) {
    return {"ReadLeagueTable", TableFileName(code)};
}

void ReadLeagueTable() {
    league::ResetTeamRecords();
    const std::string name = TableFileName(league::Current().params.leagueCode);
    ParseLeagueTable(dosfile::ReadFile(name, "ReadLeagueTable"));
}

void ParseLeagueTable(std::span<const std::uint8_t> bytes) {
    league::ResetTeamRecords();
    const league::League& lg = league::Current();
    const int count = lg.params.teamCount;
    for (int t = 1; t <= count; ++t) {
        // Team 3 starts at byte 108, so the file must hold at least 162 bytes for it. Bytes after
        // the last team's record are ignored.
        const std::size_t offset = static_cast<std::size_t>(t - 1) * RecordBytes;
        if (bytes.size() < offset + RecordBytes)
            rt::Fail(rt::ReadPastEnd, EndsEarlyPlace(lg.params.leagueCode));
        league::Team(t) = DecodeRecord(bytes.data() + offset);
    }
    // ResetTeamRecords left the order as team numbers, so the positions must be worked out from
    // the records just read.
    standings::SortTable();
}

void WriteLeagueTable(dosfile::Save& save) {
    const league::League& lg = league::Current();
    std::vector<std::uint8_t> bytes;
    // Records go out by team number, not table position, because the reader takes the number from
    // the record's place in the file.
    for (int t = 1; t <= lg.params.teamCount; ++t) {
        const auto record = EncodeRecord(league::Team(t));
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    save.Stage(TableFileName(lg.params.leagueCode), bytes, "WriteLeagueTable");
}

void WriteLeagueTable() {
    dosfile::Save save;
    WriteLeagueTable(save);
    save.Commit();
}

}  // namespace tablefile
