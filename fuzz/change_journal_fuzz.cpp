// A league's change journal from arbitrary bytes: the first byte gives the number of teams,
// the rest is the journal. What reads as records gives back exactly its bytes, only zeros
// follow them (the preallocated tail) or a torn last record and then zeros, and a record that fits
// the league names two of its teams and a score the program can enter.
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

    if (reading.damage) {
        Require(reading.records.empty(), "records kept from a damaged journal");
        return 0;
    }
    // The journal is preallocated: after its records come only zeros, or one torn record
    // and then only zeros.
    const auto zeros = [](fuzzcheck::Bytes b) {
        return std::all_of(b.begin(), b.end(), [](std::uint8_t x) { return x == 0; });
    };
    const std::size_t used = std::min(reading.records.size() * RecordSize, bytes.size());
    const fuzzcheck::Bytes rest = bytes.subspan(used);
    if (reading.tornTail) {
        Require(!zeros(rest) && zeros(rest.subspan(std::min(rest.size(), RecordSize))),
                "a torn end that is not the last record");
    } else {
        Require(zeros(rest), "records lost or made up");
    }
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
