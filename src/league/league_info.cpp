/*
 * Reads, checks and writes a league's information file, and drives the change from one league to
 * another. Reading collects the values in local variables and stores them in the one league in
 * memory after the last check; the table and fixtures are read after that, because the table's
 * file name and record count come from the stored parameters. Writing stages bytes into a
 * dosfile::Save, so that several files can share one Commit. A change of league saves the old one
 * completely before the new one overwrites it.
 */
#include "league/league_info.h"

#include <cstdint>
#include <string>
#include <vector>

#include "league/change_journal.h"
#include "league/fixture_files.h"
#include "league/league_table_file.h"
#include "league/settings.h"
#include "matches/calendar.h"
#include "platform/dos_file.h"
#include "platform/runtime_error.h"
#include "platform/text_reader.h"
#include "ui/screen.h"

namespace leagueinfo {
namespace {

constexpr std::size_t MaxNameLength = 30;
constexpr long MinSigned = -32768;
constexpr long MaxSigned = 32767;
constexpr long MaxUnsigned = 65535;

// The limits are those of a 16-bit word, so the cast cannot change the number read.
std::int16_t ReadSigned(textfile::Reader& reader) {
    return static_cast<std::int16_t>(reader.ReadNumber(MinSigned, MaxSigned));
}

// The limits only make the casts exact; whether day and month form a real date is checked in
// ParseLeagueInfo.
league::SeasonDate ReadDate(textfile::Reader& reader) {
    league::SeasonDate date;
    date.day = static_cast<std::uint16_t>(reader.ReadNumber(0, MaxUnsigned));
    date.month = static_cast<std::uint16_t>(reader.ReadNumber(0, MaxUnsigned));
    return date;
}

// Values are separated by single spaces with none at the end: {14, 8} gives "14 8" and a line end.
std::string Numbers(std::initializer_list<long> values) {
    std::string line;
    for (const long v : values) {
        if (!line.empty()) line += ' ';
        line += std::to_string(v);
    }
    return line + "\r\n";
}

std::string DateLine(league::SeasonDate date) {
    return Numbers({date.day, date.month});
}

}  // namespace

std::string InfoFileName(const league::LeagueCode& code) {
    return "LeagInfo." + code;
}

void ReadLeagueInfo(const league::LeagueCode& code) {
    const std::string name = InfoFileName(code);
    ParseLeagueInfo(dosfile::ReadFile(name, "ReadLeagueInfo"), code);
}

void ParseLeagueInfo(std::span<const std::uint8_t> bytes, const league::LeagueCode& code) {
    textfile::Reader reader = textfile::FromBytes(bytes, InfoFileName(code), "ReadLeagueInfo");

    // Everything is read before anything is stored, so a bad file leaves the league alone.
    league::LeagueParameters p;
    p.leagueName = reader.ReadLine(MaxNameLength);
    p.seasonStartYear = ReadSigned(reader);
    // Any 16-bit number passes here; CheckLeagueShape narrows it to 2..24 before the count is used
    // as a table size.
    p.teamCount = ReadSigned(reader);
    p.pointsForWin = ReadSigned(reader);
    p.promotionPlaces = ReadSigned(reader);
    p.promotionZoneExtra = ReadSigned(reader);
    p.relegationPlaces = ReadSigned(reader);
    p.relegationZoneExtra = ReadSigned(reader);
    const auto team = static_cast<league::TeamNumber>(reader.ReadNumber(0, league::MaxTeams));
    // The limits are the enumerators of TieBreak, so the cast always gives one of the three rules.
    p.tieBreak = static_cast<league::TieBreak>(reader.ReadNumber(0, 2));
    const league::SeasonDate inView = ReadDate(reader);
    p.seasonFirstDate = ReadDate(reader);
    p.seasonLastDate = ReadDate(reader);
    // The code comes from the caller, not the file; later writes build their file names from it.
    p.leagueCode = code;
    // Every date here is used: the date in view opens a screen, and the season's first and
    // last dates end the searches for a fixture date.
    for (const league::SeasonDate date : {inView, p.seasonFirstDate, p.seasonLastDate}) {
        calendar::CheckDate(date, reader.place);
    }

    league::League& lg = league::Current();
    lg.params = p;
    lg.currentTeam = team;
    lg.dateInView = inView;
}

// The order of the values must match the reads in ParseLeagueInfo, which tells them apart by
// position alone.
void WriteLeagueInfo(dosfile::Save& save) {
    const league::League& lg = league::Current();
    const league::LeagueParameters& p = lg.params;
    const std::string name = InfoFileName(p.leagueCode);
    // A TeamNumber can hold up to 255, but ParseLeagueInfo accepts only 0..24, so a larger one is
    // stopped before it reaches the file.
    const long team =
        rt::CheckRange(lg.currentTeam, 0, league::MaxTeams, {"WriteLeagueInfo", name});

    std::string text = p.leagueName.substr(0, MaxNameLength) + "\r\n";
    text += Numbers({p.seasonStartYear, p.teamCount, p.pointsForWin, p.promotionPlaces,
                     p.promotionZoneExtra, p.relegationPlaces, p.relegationZoneExtra, team});
    text += Numbers({static_cast<long>(p.tieBreak)});
    // Today's date goes where ParseLeagueInfo reads the date in view, so the next load opens at
    // the day of saving, not at lg.dateInView.
    text += DateLine(calendar::TodayDate());
    text += DateLine(p.seasonFirstDate);
    text += DateLine(p.seasonLastDate);

    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    save.Stage(name, bytes, "WriteLeagueInfo");
}

void WriteLeagueInfo() {
    dosfile::Save save;
    WriteLeagueInfo(save);
    save.Commit();
}

// With 20 teams, relegationPlaces may be -4..19, which puts the position looked up at 24 down to
// 1. The team count is checked first because the second range is built from it.
void CheckLeagueShape() {
    const league::LeagueParameters& p = league::Current().params;
    const rt::Place place{"CheckLeagueShape", InfoFileName(p.leagueCode)};
    rt::CheckRange(p.teamCount, 2, league::MaxTeams, place, "as the number of teams");
    // The relegation test looks up position teamCount - relegationPlaces, which must lie in
    // 1..24: refuse the league now rather than stop when the table is first drawn, after
    // results may have been entered.
    rt::CheckRange(p.relegationPlaces, p.teamCount - league::MaxTeams, p.teamCount - 1, place,
                   "relegation places");
}

void CheckSaveFiles() {
    const league::LeagueCode& code = league::Current().params.leagueCode;
    // The information file is written only when the user leaves the league, but that must
    // work too.
    for (const std::string& name :
         {tablefile::TableFileName(code), fixturefiles::ScoresFileName(code),
          std::string(settings::FileName), InfoFileName(code)}) {
        dosfile::CheckReplaceable(name, "CheckSaveFiles");
    }
}

// The order matters: the information file supplies teamCount, the shape check bounds it, and the
// reset and the table reader then loop up to it.
void ReadLeagueFiles(const league::LeagueCode& code) {
    ReadLeagueInfo(code);
    CheckLeagueShape();
    league::ResetTeamRecords();
    tablefile::ReadLeagueTable();
    fixturefiles::ReadFixturesAndScores();
}

void ReadLeague(const league::LeagueCode& code) {
    ReadLeagueFiles(code);
    CheckSaveFiles();
}

void LoadLeague(const league::LeagueCode& code) {
    ReadLeague(code);
    screen::ResetScreen();
}

void SaveLeagueLeft() {
    dosfile::Save save;
    tablefile::WriteLeagueTable(save);
    fixturefiles::WriteScores(save);
    WriteLeagueInfo(save);
    // The journal is discarded only after Commit returns; a save that stops earlier leaves it in
    // place.
    save.Commit();
    changejournal::Discard();
}

void SwitchLeague(const league::LeagueCode& code) {
    // Must come before the load: there is one league in memory, and the writers take both data and
    // file names from it.
    SaveLeagueLeft();
    LoadLeague(code);
    changejournal::OpenSession();
}

}  // namespace leagueinfo
