#include "league/fixture_files.h"

#include <algorithm>
#include <array>
#include <span>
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

constexpr std::size_t MostNumbers = 2 * league::MaxTeams * (league::MaxTeams - 1);

// Each file's numbers are read in one sweep, up to the first that would fail; the cells then
// take them in the files' order, a fixture's date, its check, then its score, so that the
// first fault of either file is reported at the very number it was at when each number was
// read in turn: that number is read again, on its own, and stops the program.
void ReadCells(textfile::Reader& fixtures, textfile::Reader& scores) {
    const league::LeagueParameters& p = league::Current().params;
    const int count = p.teamCount;
    // Within the table, as league::Cell checks: a count outside it stops there, before these
    // numbers would be used.
    const auto teams = static_cast<std::size_t>(std::clamp(count, 1, league::MaxTeams));
    const std::size_t wanted = teams * (teams - 1) * 2;
    std::array<long, MostNumbers> dates;  // only what was read is used
    std::array<long, MostNumbers> goals;
    const std::size_t datesRead =
        fixtures.ReadRequiredNumbers(std::span(dates).first(wanted), 0, 65535);
    const std::size_t goalsRead =
        scores.ReadRequiredNumbers(std::span(goals).first(wanted), -32768, 32767);
    const auto date = [&](std::size_t k) {
        return k < datesRead ? dates[k] : fixtures.ReadRequiredNumber(0, 65535);
    };
    const auto goal = [&](std::size_t k) {
        return k < goalsRead ? goals[k] : scores.ReadRequiredNumber(-32768, 32767);
    };
    std::size_t k = 0;
    for (int i = 1; i <= count; ++i) {
        for (int j = 1; j <= count; ++j) {
            if (i == j) continue;
            league::FixtureCell& cell = league::Cell(i, j);
            // A missing number would make an undated match or an unposted 0-0 draw, and a date
            // that is not one stops the program the first time it is shown: both are refused
            // here, before the user has entered anything.
            cell.day = static_cast<std::uint16_t>(date(k));
            cell.month = static_cast<std::uint16_t>(date(k + 1));
            calendar::CheckDate(cell.Date(), fixtures.place);
            cell.homeGoals = static_cast<std::int16_t>(goal(k));
            cell.awayGoals = static_cast<std::int16_t>(goal(k + 1));
            k += 2;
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
