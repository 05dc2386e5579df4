/*
 * Converts between a flat byte record and two live objects, the settings kept here and the current
 * league, which holds the team and the league code. Reading and unpacking both end in Unpack,
 * writing and packing both start from Pack, so the byte layout is fixed by those two and they must
 * change together.
 */
#include "league/settings.h"

#include <algorithm>
#include <string>
#include <vector>

#include "league/league_data.h"
#include "platform/dos_file.h"
#include "platform/runtime_error.h"

namespace settings {
namespace {

constexpr std::size_t CodeLengthOffset = 5;
constexpr std::size_t MaxCodeLength = 3;

void Unpack(const SettingsRecord& record, const rt::Place& place) {
    // Both checks come before the first assignment, so a value out of range stops here with
    // nothing half loaded. The limit is a fixed 24, not the league's teamCount, so a team beyond a
    // smaller league passes.
    const auto team = static_cast<league::TeamNumber>(rt::CheckRange(record[0], 0, 24, place));
    const auto byDate = static_cast<std::uint8_t>(rt::CheckRange(record[1], 0, 1, place));

    Settings& s = Current();
    s.teamFixturesByDate = byDate;
    s.showDivisionLines = record[2];
    s.stripesOn = record[3];
    s.stripeColour = record[4];

    league::League& lg = league::Current();
    lg.currentTeam = team;
    // Capping the length keeps the copy inside the record: a length byte of 200 gives 3, and 6 + 3
    // ends exactly at byte 9.
    const std::size_t length = std::min<std::size_t>(record[CodeLengthOffset], MaxCodeLength);
    const auto first = record.begin() + static_cast<std::ptrdiff_t>(CodeLengthOffset + 1);
    lg.params.leagueCode.assign(first, first + static_cast<std::ptrdiff_t>(length));
}

SettingsRecord Pack(const rt::Place& place) {
    const league::League& lg = league::Current();
    const Settings& s = Current();
    // Zeroed first, so a two-character code leaves byte 8 as 0.
    SettingsRecord record{};
    record[0] = static_cast<std::uint8_t>(rt::CheckRange(lg.currentTeam, 0, 24, place));
    record[1] = static_cast<std::uint8_t>(rt::CheckRange(s.teamFixturesByDate, 0, 1, place));
    record[2] = s.showDivisionLines;
    record[3] = s.stripesOn;
    record[4] = s.stripeColour;
    const std::string& code = lg.params.leagueCode;
    const std::size_t length = std::min(code.size(), MaxCodeLength);
    record[CodeLengthOffset] = static_cast<std::uint8_t>(length);
    for (std::size_t i = 0; i < length; ++i) {
        record[CodeLengthOffset + 1 + i] = static_cast<std::uint8_t>(code[i]);
    }
    return record;
}

}  // namespace

Settings& Current() {
    static Settings theSettings;
    return theSettings;
}

void ReadSettings() {
    ParseSettings(dosfile::ReadFile(FileName, "ReadSettings"));
}

void ParseSettings(std::span<const std::uint8_t> bytes) {
    const rt::Place place{"ReadSettings", FileName};
    SettingsRecord record{};
    // Longer input is accepted and its extra bytes ignored.
    if (bytes.size() < record.size()) rt::Fail(rt::ReadPastEnd, place);
    std::copy_n(bytes.begin(), record.size(), record.begin());
    Unpack(record, place);
}

void WriteSettings(dosfile::Save& save) {
    const SettingsRecord record = Pack({"WriteSettings", FileName});
    // Takes effect only when the caller commits `save`.
    save.Stage(FileName, record, "WriteSettings");
}

void WriteSettings() {
    dosfile::Save save;
    WriteSettings(save);
    save.Commit();
}

void UnpackSettings(const SettingsRecord& record) {
    Unpack(record, {"UnpackSettings"});
}

SettingsRecord PackSettings() {
    return Pack({"PackSettings"});
}

}  // namespace settings
