// The league core under Google Benchmark, each measure beside a plain yardstick:
//   - posting every result of a 24-team season and sorting the table, beside the same sums
//     into plain arrays and a std::stable_sort;
//   - the certainty tests behind the table's marks (champions, promotion, relegation) for
//     every position, beside one SortTable;
//   - reading a league's four files, and saving its table, scores and information files,
//     beside reading and writing the same bytes with POSIX calls (the save flushed to disk
//     the same way: temporary file, fsync, rename, fsync of the directory).
// Run by bench/run.sh with repetitions interleaved; it reports and never fails.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/calendar.h"
#include "fixtures/posting.h"
#include "league/fixture_files.h"
#include "league/league_data.h"
#include "league/league_info.h"
#include "league/league_table_file.h"
#include "league/standings.h"
#include "platform/dos_file.h"

namespace {

constexpr int Teams = 24;
const char* const Code = "BEN";

struct Result {
    int home, away;
    std::int16_t homeGoals, awayGoals;
};

// A small fixed generator, so that every run posts the same season.
struct Lcg {
    std::uint32_t state = 20260815u;
    std::int16_t Goals() {
        state = state * 1664525u + 1013904223u;
        return static_cast<std::int16_t>((state >> 8) % 5u);
    }
};

std::vector<Result> Season() {
    std::vector<Result> results;
    Lcg rng;
    for (int i = 1; i <= Teams; ++i) {
        for (int j = 1; j <= Teams; ++j) {
            if (i == j) continue;
            const std::int16_t h = rng.Goals();
            results.push_back({i, j, h, rng.Goals()});
        }
    }
    return results;
}

// A 24-team league in memory, two promotion and three relegation places, its fixtures one
// round every six days from August.
void SetUpLeague() {
    league::League& lg = league::Current();
    lg = league::League{};
    auto& p = lg.params;
    p.leagueName = "Benchmark League";
    p.leagueCode = Code;
    p.seasonStartYear = 2026;
    p.teamCount = Teams;
    p.pointsForWin = 3;
    p.goalDifferenceFirst = true;
    p.promotionPlaces = 2;
    p.promotionZoneExtra = 2;
    p.relegationPlaces = 3;
    p.seasonFirstDate = {1, 8};
    p.seasonLastDate = {31, 5};
    lg.currentTeam = 1;
    lg.dateInView = {1, 8};
    for (int t = 1; t <= Teams; ++t) {
        league::Team(t).name.Assign("Team " + std::to_string(t));
    }
    league::ResetTeamRecords();
    league::SeasonDate day{8, 8};
    int k = 0;
    for (int i = 1; i <= Teams; ++i) {
        for (int j = 1; j <= Teams; ++j) {
            if (i == j) continue;
            league::FixtureCell& cell = league::Cell(i, j);
            cell.day = day.day;
            cell.month = day.month;
            if (++k % 12 == 0) {
                for (int d = 0; d < 6; ++d) calendar::NextDay(day);
            }
        }
    }
}

// Every result but those of the last three home teams posted, so that teams have games in
// hand and the certainty tests have work to do.
void PostMostOfSeason() {
    const std::vector<Result> results = Season();
    const std::size_t upTo = results.size() - 3 * Teams;
    for (std::size_t r = 0; r < upTo; ++r) {
        posting::PostResult(results[r].home, results[r].away, results[r].homeGoals,
                            results[r].awayGoals);
    }
    standings::SortTable();
}

void PostAndSortSeason(benchmark::State& state) {
    SetUpLeague();
    const std::vector<Result> results = Season();
    for (auto _ : state) {
        league::ResetTeamRecords();
        for (const Result& r : results) {
            posting::PostResult(r.home, r.away, r.homeGoals, r.awayGoals);
        }
        standings::SortTable();
        benchmark::DoNotOptimize(league::Current().tableOrder);
    }
}

// The yardstick: the same counts summed into plain arrays, then a library sort.
void PostAndSortSeasonPlain(benchmark::State& state) {
    const std::vector<Result> results = Season();
    struct Row {
        int won, drawn, lost, goalsFor, goalsAgainst, points;
    };
    for (auto _ : state) {
        std::array<std::array<Row, 3>, Teams + 1> rows{};  // home, away, overall
        for (const Result& r : results) {
            auto add = [&](int team, int side, int scored, int conceded) {
                for (Row* row :
                     {&rows[static_cast<std::size_t>(team)][static_cast<std::size_t>(side)],
                      &rows[static_cast<std::size_t>(team)][2]}) {
                    row->goalsFor += scored;
                    row->goalsAgainst += conceded;
                    row->won += scored > conceded;
                    row->drawn += scored == conceded;
                    row->lost += scored < conceded;
                    row->points += scored > conceded ? 3 : scored == conceded;
                }
            };
            add(r.home, 0, r.homeGoals, r.awayGoals);
            add(r.away, 1, r.awayGoals, r.homeGoals);
        }
        std::array<int, Teams> order{};
        for (int t = 0; t < Teams; ++t) order[static_cast<std::size_t>(t)] = t + 1;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const Row& x = rows[static_cast<std::size_t>(a)][2];
            const Row& y = rows[static_cast<std::size_t>(b)][2];
            if (x.points != y.points) return x.points > y.points;
            const int dx = x.goalsFor - x.goalsAgainst;
            const int dy = y.goalsFor - y.goalsAgainst;
            if (dx != dy) return dx > dy;
            return x.goalsFor > y.goalsFor;
        });
        benchmark::DoNotOptimize(order);
    }
}

// What the table screen asks for its marks: champions at the top, promotion in the top
// places, relegation in the bottom ones, for every position.
void CertaintyTests(benchmark::State& state) {
    SetUpLeague();
    PostMostOfSeason();
    const auto& p = league::Current().params;
    for (auto _ : state) {
        int marks = 0;
        for (int position = 1; position <= Teams; ++position) {
            if (position == 1) marks += standings::ChampionsDecided() ? 1 : 0;
            if (position > p.teamCount - p.relegationPlaces) {
                marks += standings::RelegationDecided(position) ? 1 : 0;
            } else if (position <= p.promotionPlaces) {
                marks += standings::PromotionDecided(position) ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(marks);
    }
}

void SortTableOnce(benchmark::State& state) {
    SetUpLeague();
    PostMostOfSeason();
    for (auto _ : state) {
        standings::SortTable();
        benchmark::DoNotOptimize(league::Current().tableOrder);
    }
}

// --- Files ---------------------------------------------------------------------------------

// A private directory holding the 24-team league's four files, made current for the life
// of the value and removed afterwards.
struct LeagueDirectory {
    std::filesystem::path path;
    std::filesystem::path before;
    LeagueDirectory() {
        before = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "pk-bench-XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern;
        std::filesystem::current_path(path);
        SetUpLeague();
        PostMostOfSeason();
        dosfile::Save save;
        tablefile::WriteLeagueTable(save);
        fixturefiles::WriteScores(save);
        leagueinfo::WriteLeagueInfo(save);
        save.Commit();
        std::string fixtures;
        for (int i = 1; i <= Teams; ++i) {
            for (int j = 1; j <= Teams; ++j) {
                if (i == j) continue;
                const league::FixtureCell& c = league::Cell(i, j);
                fixtures += std::to_string(c.day) + " " + std::to_string(c.month) + " ";
            }
            fixtures += "\r\n";
        }
        dosfile::ReplaceFile(
            fixturefiles::FixturesFileName(Code),
            {reinterpret_cast<const std::uint8_t*>(fixtures.data()), fixtures.size()}, "bench");
    }
    ~LeagueDirectory() {
        std::filesystem::current_path(before);
        std::filesystem::remove_all(path);
    }
    LeagueDirectory(const LeagueDirectory&) = delete;
    LeagueDirectory& operator=(const LeagueDirectory&) = delete;
};

std::vector<std::string> LeagueFiles() {
    return {leagueinfo::InfoFileName(Code), tablefile::TableFileName(Code),
            fixturefiles::FixturesFileName(Code), fixturefiles::ScoresFileName(Code)};
}
std::vector<std::string> SavedFiles() {
    return {tablefile::TableFileName(Code), fixturefiles::ScoresFileName(Code),
            leagueinfo::InfoFileName(Code)};
}

std::string Slurp(const std::string& name) {
    std::string bytes;
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) std::abort();
    std::array<char, 4096> buffer{};
    for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) {
        bytes.append(buffer.data(), static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

void ReadLeague(benchmark::State& state) {
    const LeagueDirectory dir;
    for (auto _ : state) {
        leagueinfo::ReadLeagueInfo(Code);
        league::ResetTeamRecords();
        tablefile::ReadLeagueTable();
        fixturefiles::ReadFixturesAndScores();
        benchmark::DoNotOptimize(league::Current().fixtures);
    }
}

void ReadLeaguePlain(benchmark::State& state) {
    const LeagueDirectory dir;
    const std::vector<std::string> files = LeagueFiles();
    for (auto _ : state) {
        std::size_t total = 0;
        for (const std::string& name : files) total += Slurp(name).size();
        benchmark::DoNotOptimize(total);
    }
}

void SaveLeague(benchmark::State& state) {
    const LeagueDirectory dir;
    for (auto _ : state) {
        dosfile::Save save;
        tablefile::WriteLeagueTable(save);
        fixturefiles::WriteScores(save);
        leagueinfo::WriteLeagueInfo(save);
        save.Commit();
    }
}

void WriteDurably(const std::string& name, const std::string& bytes) {
    const std::string temp = name + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) std::abort();
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        std::abort();
    }
    ::fsync(fd);
    ::close(fd);
    if (std::rename(temp.c_str(), name.c_str()) != 0) std::abort();
}

void SaveLeaguePlain(benchmark::State& state) {
    const LeagueDirectory dir;
    std::vector<std::pair<std::string, std::string>> files;
    for (const std::string& name : SavedFiles()) files.emplace_back(name, Slurp(name));
    for (auto _ : state) {
        for (const auto& [name, bytes] : files) WriteDurably(name, bytes);
        const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

BENCHMARK(PostAndSortSeason);
BENCHMARK(PostAndSortSeasonPlain);
BENCHMARK(CertaintyTests);
BENCHMARK(SortTableOnce);
BENCHMARK(ReadLeague);
BENCHMARK(ReadLeaguePlain);
BENCHMARK(SaveLeague)->UseRealTime();
BENCHMARK(SaveLeaguePlain)->UseRealTime();

BENCHMARK_MAIN();
