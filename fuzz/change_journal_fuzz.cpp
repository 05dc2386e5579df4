// A league's change journal from arbitrary bytes: the first byte gives the number of teams,
// the rest is the journal. What reads as records gives back exactly its bytes, a torn end is
// only ever the last record, and a record that fits the league names two of its teams and a
// score the program can enter.
#include <algorithm>

#include "fuzz_check.h"
#include "league/change_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using changerecords::RecordSize;
    using fuzzcheck::Require;
    if (size == 0) return 0;
    const int teams = fuzzcheck::TeamCountFrom(data[0]);
    const fuzzcheck::Bytes bytes(data + 1, size - 1);
    const changerecords::Reading reading = changerecords::Decode(bytes);

    const std::size_t whole = bytes.size() / RecordSize;
    if (reading.damage) {
        Require(reading.records.empty(), "records kept from a damaged journal");
        return 0;
    }
    const std::size_t expected =
        bytes.size() % RecordSize == 0 && reading.tornTail && whole > 0 ? whole - 1 : whole;
    Require(reading.records.size() == expected, "records lost or made up");
    Require(reading.tornTail == (bytes.size() % RecordSize != 0 || expected < whole),
            "a torn end not told");
    for (std::size_t i = 0; i < reading.records.size(); ++i) {
        const changerecords::Record& r = reading.records[i];
        const auto again = changerecords::Encode(r);
        const fuzzcheck::Bytes read = bytes.subspan(i * RecordSize, RecordSize);
        Require(std::equal(again.begin(), again.end(), read.begin(), read.end()),
                "a record read is not its bytes");
        if (changerecords::Misfit(r, teams) || r.kind != changerecords::Kind::Result) continue;
        Require(r.home >= 1 && r.home <= teams && r.away >= 1 && r.away <= teams,
                "a fitting record names a team outside the league");
        Require(r.home != r.away, "a fitting record has a team play itself");
        Require(r.homeGoals >= -2 && r.homeGoals <= 99 && r.awayGoals >= -2 && r.awayGoals <= 99,
                "a fitting record holds a score outside -2..99");
    }
    return 0;
}
