#include "league/fixture_files.h"

#include <string>
#include <utility>
#include <vector>

#include "fixtures/calendar.h"
#include "platform/dos_file.h"
#include "platform/text_reader.h"

namespace fixturefiles {

std::string FixturesFileName(const league::LeagueCode& code) {
    return "Fixtures." + code;
}
std::string ScoresFileName(const league::LeagueCode& code) {
    return "Scores." + code;
}

void ReadFixturesAndScores() {
    const league::LeagueParameters& p = league::Current().params;
    textfile::Reader fixtures =
        textfile::Open(FixturesFileName(p.leagueCode), "ReadFixturesAndScores");
    textfile::Reader scores = textfile::Open(ScoresFileName(p.leagueCode), "ReadFixturesAndScores");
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

namespace {

// Two numbers of every cell in cell order, a blank after each, one line per home team.
template <typename Pair>
std::vector<std::uint8_t> CellFile(Pair pair) {
    std::string text;
    const int count = league::Current().params.teamCount;
    for (int i = 1; i <= count; ++i) {
        for (int j = 1; j <= count; ++j) {
            if (i == j) continue;
            const auto [first, second] = pair(league::Cell(i, j));
            text += std::to_string(first) + ' ' + std::to_string(second) + ' ';
        }
        text += "\r\n";
    }
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

}  // namespace

void WriteScores(dosfile::Save& save) {
    const auto bytes = CellFile([](const league::FixtureCell& cell) {
        return std::pair<long, long>{cell.homeGoals, cell.awayGoals};
    });
    save.Stage(ScoresFileName(league::Current().params.leagueCode), bytes, "WriteScores");
}

void WriteFixtures(dosfile::Save& save) {
    const auto bytes = CellFile([](const league::FixtureCell& cell) {
        return std::pair<long, long>{cell.day, cell.month};
    });
    save.Stage(FixturesFileName(league::Current().params.leagueCode), bytes, "WriteFixtures");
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
