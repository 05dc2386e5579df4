// "Settings.REC" from arbitrary bytes: a record that loads is held within its ranges and
// written back as it was read.
#include <algorithm>

#include "fuzz_check.h"
#include "league/league_data.h"
#include "league/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzzcheck::Require;
    league::Current() = league::League{};
    settings::Current() = settings::Settings{};
    const fuzzcheck::Bytes bytes(data, size);
    if (!fuzzcheck::Loads([&] { settings::ParseSettings(bytes); }, {100, 201})) return 0;

    Require(size >= 9, "a short record loaded");
    const league::League& lg = league::Current();
    Require(lg.currentTeam <= league::MaxTeams, "team number above 24");
    Require(settings::Current().teamFixturesByDate <= 1, "order choice above 1");
    const std::size_t codeLength = std::min<std::size_t>(bytes[5], 3);
    Require(lg.params.leagueCode.size() == codeLength, "league code of the wrong length");

    // Packing gives the record back: the same choices, the code cut to three characters.
    const settings::SettingsRecord packed = settings::PackSettings();
    Require(std::equal(packed.begin(), packed.begin() + 5, bytes.begin()), "choices changed");
    Require(packed[5] == codeLength, "code length changed");
    Require(std::equal(packed.begin() + 6, packed.begin() + 6 + static_cast<long>(codeLength),
                       bytes.begin() + 6),
            "code changed");
    Require(std::all_of(packed.begin() + 6 + static_cast<long>(codeLength), packed.end(),
                        [](std::uint8_t b) { return b == 0; }),
            "bytes after the code not zero");
    return 0;
}
