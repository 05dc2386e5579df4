// "Settings.REC": the league in use and the display choices, carried from one run to the
// next in one 9-byte record.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/dos_file.h"

namespace settings {

inline constexpr const char* FileName = "Settings.REC";

// The choices while the program runs. currentTeam and leagueCode live with the league
// (league::Current().currentTeam, .params.leagueCode).
struct Settings {
    std::uint8_t teamFixturesByDate = 0;  // 0 team order, 1 date order
    std::uint8_t showDivisionLines = 0;
    std::uint8_t stripesOn = 0;
    std::uint8_t stripeColour = 1;
};

Settings& Current();

using SettingsRecord = std::array<std::uint8_t, 9>;

void ReadSettings();
// The same from the file's bytes.
void ParseSettings(std::span<const std::uint8_t> bytes);
// Stages the file into `save`; without one, replaces it at once.
void WriteSettings(dosfile::Save& save);
void WriteSettings();
void UnpackSettings(const SettingsRecord& record);
SettingsRecord PackSettings();

}  // namespace settings
