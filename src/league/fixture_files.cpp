#include "league/fixture_files.h"

#include <string>
#include <vector>

#include "matches/calendar.h"
#include "platform/dos_file.h"
#include "platform/text_reader.h"

namespace fixturefiles {

std::string FixturesFileName(const league::LeagueCode& code) {
    return "Fixtures." + code;
}
std::string ScoresFileName(const league::LeagueCode& code) {
    return "Scores." + code;
}

namespace {

void ReadCells(textfile::Reader& fixtures, textfile::Reader& scores) {
    const league::LeagueParameters& p = league::Current().params;
    const int count = p.teamCount;
    for (int i = 1; i <= count; ++i) {
        for (int j = 1; j <= count; ++j) {
            if (i == j) continue;
            league::FixtureCell& cell = league::Cell(i, j);
            // A missing number would make an undated match or an unposted 0-0 draw, and a date
            // that is not one stops the program the first time it is shown: both are refused
            // here, before the user has entered anything.
            cell.day = static_cast<std::uint16_t>(fixtures.ReadRequiredNumber(0, 65535));
            cell.month = static_cast<std::uint16_t>(fixtures.ReadRequiredNumber(0, 65535));
            calendar::CheckDate(cell.Date(), fixtures.place);
            cell.homeGoals = static_cast<std::int16_t>(scores.ReadRequiredNumber(-32768, 32767));
            cell.awayGoals = static_cast<std::int16_t>(scores.ReadRequiredNumber(-32768, 32767));
        }
    }
}

}  // namespace

void ReadFixturesAndScores() {
    const league::LeagueCode& code = league::Current().params.leagueCode;
    // A missing fixtures file is reported before the scores file is opened.
    textfile::Reader fixtures = textfile::Open(FixturesFileName(code), "ReadFixturesAndScores");
    textfile::Reader scores = textfile::Open(ScoresFileName(code), "ReadFixturesAndScores");
    ReadCells(fixtures, scores);
}

void ParseFixturesAndScores(std::span<const std::uint8_t> fixtures,
                            std::span<const std::uint8_t> scores) {
    const league::LeagueCode& code = league::Current().params.leagueCode;
    textfile::Reader f =
        textfile::FromBytes(fixtures, FixturesFileName(code), "ReadFixturesAndScores");
    textfile::Reader s = textfile::FromBytes(scores, ScoresFileName(code), "ReadFixturesAndScores");
    ReadCells(f, s);
}

namespace {

enum class CellWords : std::uint8_t { Dates, Goals };

// Two numbers of every cell in cell order, a blank after each, one line per home team.
std::vector<std::uint8_t> CellFile(CellWords words) {
    std::string text;
    const int count = league::Current().params.teamCount;
    for (int i = 1; i <= count; ++i) {
        for (int j = 1; j <= count; ++j) {
            if (i == j) continue;
            const league::FixtureCell& cell = league::Cell(i, j);
            if (words == CellWords::Dates) {
                text += std::to_string(cell.day) + ' ' + std::to_string(cell.month) + ' ';
            } else {
                text += std::to_string(cell.homeGoals) + ' ' + std::to_string(cell.awayGoals) + ' ';
            }
        }
        text += "\r\n";
    }
    return {text.begin(), text.end()};
}

}  // namespace

std::vector<std::uint8_t> ScoresBytes() {
    return CellFile(CellWords::Goals);
}

void WriteScores(dosfile::Save& save) {
    save.Stage(ScoresFileName(league::Current().params.leagueCode), ScoresBytes(), "WriteScores");
}

void WriteFixtures(dosfile::Save& save) {
    save.Stage(FixturesFileName(league::Current().params.leagueCode), CellFile(CellWords::Dates),
               "WriteFixtures");
}

void WriteScores() {
    dosfile::Save save;
    WriteScores(save);
    save.Commit();
}

void ClearAllScores() {
    const int count = league::Current().params.teamCount;
    for (int i = 1; i <= count; ++i) {
        for (int j = 1; j <= count; ++j) {
            league::FixtureCell& cell = league::Cell(i, j);
            cell.homeGoals = league::NotPlayed;
            cell.awayGoals = league::NotPlayed;
        }
    }
}

}  // namespace fixturefiles
