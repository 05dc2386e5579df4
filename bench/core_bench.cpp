// The league core under Google Benchmark, each measure beside plain arrays doing the same
// work:
//   - posting every result of a 24-team season, sorting the table and working out every
//     mark (champions, promotion, relegation), whole and step by step, beside the same sums
//     into plain arrays, a std::stable_sort by the same rule and the same certainty tests;
//   - sorting a 24-team table with many teams level on points under head-to-head, beside
//     the same table sorted by goal difference, the rule the sort above uses;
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

#include "league/fixture_files.h"
#include "league/league_data.h"
#include "league/league_info.h"
#include "league/league_table_file.h"
#include "league/standings.h"
#include "matches/calendar.h"
#include "matches/posting.h"
#include "platform/dos_file.h"

namespace {

// Times the league modules and a plain-array or POSIX counterpart on the same generated season.
// The league measures work on the one league behind league::Current(), so each calls SetUpLeague,
// directly or through LeagueDirectory, before its timed loop. Season supplies the results to both
// sides; the league side goes through posting, standings and Marks, the plain side through
// PlainPost, PlainSort and PlainMarks. The file measures run inside a LeagueDirectory, because the
// file names they use are relative to the current directory. Preparation stays outside the
// benchmark loops, so only the loop bodies are timed.
constexpr int Teams = 24;
const char* const Code = "BEN";

struct Result {
    int home, away;
    std::int16_t homeGoals, awayGoals;
};

// A small fixed generator, so that every run posts the same season.
struct Lcg {
    // A fresh Lcg starts from this fixed seed, so the league and plain measures get identical
    // results though each calls Season for itself.
    std::uint32_t state = 20260815u;
    std::int16_t Goals() {
        state = state * 1664525u + 1013904223u;
        // Drops the low eight bits, which repeat with short periods in a power-of-two generator,
        // and keeps a remainder, giving 0 to 4 goals.
        return static_cast<std::int16_t>((state >> 8) % 5u);
    }
};

// Gives one result for each ordered pair of different teams, 24 * 23 = 552, grouped by home team.
// PostMostOfSeason and MostOfSeasonPlain rely on that grouping when they cut off the end.
std::vector<Result> Season() {
    std::vector<Result> results;
    Lcg rng;
    for (int i = 1; i <= Teams; ++i) {
        for (int j = 1; j <= Teams; ++j) {
            if (i == j) continue;
            // The home goals are drawn before the away goals; swapping the draws would change the
            // whole season.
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
    p.tieBreak = league::TieBreak::GoalDifference;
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
    // Holds back 72 of the 552 results and posts 480. Each home team has 23, so these are the 69
    // home games of teams 22 to 24 and team 21's last three, against those same teams.
    // MostOfSeasonPlain must use the same cut for the pairs to be comparable.
    const std::size_t upTo = results.size() - 3 * Teams;
    for (std::size_t r = 0; r < upTo; ++r) {
        posting::PostResult(results[r].home, results[r].away, results[r].homeGoals,
                            results[r].awayGoals);
    }
    standings::SortTable();
}

// What the table screen asks for its marks: champions at the top, promotion in the top
// places, relegation in the bottom ones, for every position.
int Marks() {
    const auto& p = league::Current().params;
    // The count gives the caller one value that depends on each test, to hand to DoNotOptimize.
    // The leader can count twice, as champion and as promoted, so the most possible is 1 + 2 + 3 =
    // 6.
    int marks = 0;
    for (int position = 1; position <= Teams; ++position) {
        if (position == 1) marks += standings::ChampionsDecided() ? 1 : 0;
        // With 24 teams and three relegation places this holds for positions 22 to 24.
        if (position > p.teamCount - p.relegationPlaces) {
            marks += standings::RelegationDecided(position) ? 1 : 0;
        } else if (position <= p.promotionPlaces) {
            marks += standings::PromotionDecided(position) ? 1 : 0;
        }
    }
    return marks;
}

// Puts the teams back in number order, position p holding team p, so that each timed sort starts
// from the same unsorted table and not from the previous result. Positions count from 1, and slot
// 0 is left alone.
void ResetOrder() {
    for (int p = 1; p <= Teams; ++p) {
        league::Current().tableOrder[static_cast<std::size_t>(p)] =
            static_cast<league::TeamNumber>(p);
    }
}

void SeasonPostSortMarks(benchmark::State& state) {
    SetUpLeague();
    const std::vector<Result> results = Season();
    for (auto _ : state) {
        // Each iteration posts a full season, so the records are reset first; this reset is part
        // of the measured time, as the clearing in PlainPost is on the plain side.
        league::ResetTeamRecords();
        for (const Result& r : results) {
            posting::PostResult(r.home, r.away, r.homeGoals, r.awayGoals);
        }
        standings::SortTable();
        benchmark::DoNotOptimize(Marks());
    }
}

void PostSeason(benchmark::State& state) {
    SetUpLeague();
    const std::vector<Result> results = Season();
    for (auto _ : state) {
        league::ResetTeamRecords();
        for (const Result& r : results) {
            posting::PostResult(r.home, r.away, r.homeGoals, r.awayGoals);
        }
        benchmark::DoNotOptimize(league::Current().teams);
    }
}

void SortTable(benchmark::State& state) {
    SetUpLeague();
    PostMostOfSeason();
    for (auto _ : state) {
        // Timed together with the sort; PlainSort likewise refills its order on each call.
        ResetOrder();
        standings::SortTable();
        benchmark::DoNotOptimize(league::Current().tableOrder);
    }
}

// --- The head-to-head tie-break ------------------------------------------------------------

// A season in which teams i, i + 8 and i + 16 (i = 1..8) end level on points: each of the
// three plays alike against every team outside them, a score that depends on the two
// threes alone, and among themselves each wins its two home matches, by margins the
// generator chooses. So the table holds eight groups of three level on points (more where
// two groups' points meet), whose mini-tables differ in goal difference, separating some
// groups whole and some in part. `allDrawn` draws every match 1-1 instead: all 24 teams
// level, one mini-table of every match that separates no one.
void PostLevelSeason(bool allDrawn) {
    Lcg rng;
    for (int i = 1; i <= Teams; ++i) {
        for (int j = 1; j <= Teams; ++j) {
            if (i == j) continue;
            const int si = (i - 1) % 8, sj = (j - 1) % 8;
            std::int16_t h = 1, a = 1;
            if (!allDrawn && si == sj) {
                h = static_cast<std::int16_t>(1 + rng.Goals() % 3);
                a = static_cast<std::int16_t>(rng.Goals() % h);
            } else if (!allDrawn) {
                h = static_cast<std::int16_t>((si * 7 + sj * 3) % 4);
                a = static_cast<std::int16_t>((sj * 5 + si) % 3);
            }
            posting::PostResult(i, j, h, a);
        }
    }
}

void LevelTable(league::TieBreak rule, bool allDrawn) {
    SetUpLeague();
    PostLevelSeason(allDrawn);
    league::Current().params.tieBreak = rule;
    standings::SortTable();
}

// The sort of that table, from the order of team numbers, under one rule.
void SortLevelTable(benchmark::State& state, league::TieBreak rule, bool allDrawn) {
    LevelTable(rule, allDrawn);
    for (auto _ : state) {
        ResetOrder();
        standings::SortTable();
        benchmark::DoNotOptimize(league::Current().tableOrder);
    }
}

void SortLevelHeadToHead(benchmark::State& state) {
    SortLevelTable(state, league::TieBreak::HeadToHead, false);
}
void SortLevelGoalDifference(benchmark::State& state) {
    SortLevelTable(state, league::TieBreak::GoalDifference, false);
}
void SortAllLevelHeadToHead(benchmark::State& state) {
    SortLevelTable(state, league::TieBreak::HeadToHead, true);
}
void SortAllLevelGoalDifference(benchmark::State& state) {
    SortLevelTable(state, league::TieBreak::GoalDifference, true);
}

void MarksOfTable(benchmark::State& state) {
    SetUpLeague();
    PostMostOfSeason();
    for (auto _ : state) benchmark::DoNotOptimize(Marks());
}

// --- The yardstick: plain arrays ---------------------------------------------------------

struct PlainRow {
    int won, drawn, lost, goalsFor, goalsAgainst, points, played;
};

// Row 0 of rows is spare, so a team number indexes it directly, while order counts from 0 and
// needs position - 1.
struct PlainTable {
    std::array<std::array<PlainRow, 3>, Teams + 1> rows{};  // home, away, overall
    std::array<int, Teams> order{};                         // position - 1 -> team
};

// Clears the table and adds the first count results. Each result touches four rows: the home row
// and overall row of one team, and the away row and overall row of the other.
void PlainPost(PlainTable& t, const std::vector<Result>& results, std::size_t count) {
    t.rows = {};
    for (std::size_t i = 0; i < count; ++i) {
        const Result& r = results[i];
        auto add = [&](int team, int side, int scored, int conceded) {
            for (PlainRow* row :
                 {&t.rows[static_cast<std::size_t>(team)][static_cast<std::size_t>(side)],
                  &t.rows[static_cast<std::size_t>(team)][2]}) {
                row->goalsFor += scored;
                row->goalsAgainst += conceded;
                row->won += scored > conceded;
                row->drawn += scored == conceded;
                row->lost += scored < conceded;
                // A comparison counts as 1 or 0, so this adds 3 for a win, 1 for a draw and 0 for
                // a defeat. A 3-1 home win gives the home side 3 and the away side 0.
                row->points += scored > conceded ? 3 : scored == conceded;
                row->played += 1;
            }
        };
        add(r.home, 0, r.homeGoals, r.awayGoals);
        add(r.away, 1, r.awayGoals, r.homeGoals);
    }
}

const PlainRow& Overall(const PlainTable& t, int team) {
    return t.rows[static_cast<std::size_t>(team)][2];
}

void PlainSort(PlainTable& t) {
    // Refilling in number order makes the result independent of the last sort: teams level on
    // every test below stay in ascending team number, because the sort is stable.
    for (int i = 0; i < Teams; ++i) t.order[static_cast<std::size_t>(i)] = i + 1;
    std::stable_sort(t.order.begin(), t.order.end(), [&](int a, int b) {
        const PlainRow& x = Overall(t, a);
        const PlainRow& y = Overall(t, b);
        if (x.points != y.points) return x.points > y.points;
        const int dx = x.goalsFor - x.goalsAgainst;
        const int dy = y.goalsFor - y.goalsAgainst;
        if (dx != dy) return dx > dy;
        if (x.goalsFor != y.goalsFor) return x.goalsFor > y.goalsFor;
        // The last test puts the team with fewer games played first. Teams level here too compare
        // false both ways, as std::stable_sort requires of an ordering.
        return x.played < y.played;
    });
}

// The same certainty tests as the standings module, for the same league: 2 promoted, 3
// relegated, 3 points a win.
int PlainMarks(const PlainTable& t) {
    // Each team meets the other 23 twice, so a full season is 46 games.
    constexpr int games = 2 * (Teams - 1);
    const auto at = [&](int position) -> const PlainRow& {
        return Overall(t, t.order[static_cast<std::size_t>(position - 1)]);
    };
    // Tells whether the challenger can still catch the target, taking the target's points as they
    // stand.
    const auto reach = [&](int challenger, int target) {
        const PlainRow& c = at(challenger);
        const PlainRow& g = at(target);
        // Drawing level is enough while the challenger has games left. With 60 points from 43
        // games it can get to 60 + 3 * 3 = 69, so a target on 69 is within reach and one on 70 is
        // not.
        if (c.played < games) return g.points <= c.points + (games - c.played) * 3;
        // A challenger that has finished level on points counts only while the target still has
        // games to play; once both have finished, the sorted order settles it.
        if (g.points == c.points) return g.played < games;
        return g.points < c.points;
    };
    // Counts the teams below a position that can still catch it.
    const auto able = [&](int position) {
        int n = 0;
        for (int i = position + 1; i <= Teams; ++i) n += reach(i, position) ? 1 : 0;
        return n;
    };
    int marks = 0;
    for (int position = 1; position <= Teams; ++position) {
        if (position == 1) {
            bool decided = true;
            for (int i = 2; i <= Teams && decided; ++i) decided = !reach(i, 1);
            marks += decided ? 1 : 0;
        }
        if (position > Teams - 3) {
            // A bottom-three team is down once it cannot reach position 21, the last one outside
            // the relegation places.
            marks += reach(position, Teams - 3) ? 0 : 1;
        } else if (position <= 2) {
            // Promotion is certain when no more teams can catch this one than there are promotion
            // places below it. The leader can afford one such team, the second none.
            marks += 2 - position >= able(position) ? 1 : 0;
        }
    }
    return marks;
}

void SeasonPostSortMarksPlain(benchmark::State& state) {
    const std::vector<Result> results = Season();
    PlainTable t;
    for (auto _ : state) {
        PlainPost(t, results, results.size());
        PlainSort(t);
        benchmark::DoNotOptimize(PlainMarks(t));
    }
}

void PostSeasonPlain(benchmark::State& state) {
    const std::vector<Result> results = Season();
    PlainTable t;
    for (auto _ : state) {
        PlainPost(t, results, results.size());
        benchmark::DoNotOptimize(t.rows);
    }
}

// The plain counterpart of PostMostOfSeason: the same 480 results, then sorted, since PlainMarks
// reads teams by position.
PlainTable MostOfSeasonPlain() {
    const std::vector<Result> results = Season();
    PlainTable t;
    PlainPost(t, results, results.size() - 3 * Teams);
    PlainSort(t);
    return t;
}

void SortTablePlain(benchmark::State& state) {
    PlainTable t = MostOfSeasonPlain();
    for (auto _ : state) {
        PlainSort(t);
        benchmark::DoNotOptimize(t.order);
    }
}

void MarksPlain(benchmark::State& state) {
    const PlainTable t = MostOfSeasonPlain();
    for (auto _ : state) benchmark::DoNotOptimize(PlainMarks(t));
}

// --- Files ---------------------------------------------------------------------------------

// A private directory holding the 24-team league's four files, made current for the life
// of the value and removed afterwards.
struct LeagueDirectory {
    std::filesystem::path path;
    std::filesystem::path before;
    LeagueDirectory() {
        // Remembered before the change of directory, so that the destructor can go back.
        before = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "pk-bench-XXXXXX");
        // mkdtemp replaces the X's inside pattern itself, so path can be taken from it only
        // afterwards.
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
        // The fixtures file is not among the three written through the save, so its text is built
        // here: one line per home team with 23 day and month pairs. Team 1's line begins with "8 8
        // " twelve times, followed by "14 8 ".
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
        // Leaves the directory before removing it, so that the process is not left in a deleted
        // one.
        std::filesystem::current_path(before);
        std::filesystem::remove_all(path);
    }
    // A copy would remove the same directory a second time when destroyed.
    LeagueDirectory(const LeagueDirectory&) = delete;
    LeagueDirectory& operator=(const LeagueDirectory&) = delete;
};

std::vector<std::string> LeagueFiles() {
    return {leagueinfo::InfoFileName(Code), tablefile::TableFileName(Code),
            fixturefiles::FixturesFileName(Code), fixturefiles::ScoresFileName(Code)};
}
// The three files that SaveLeague writes; the fixtures file is left out because a save does not
// write it.
std::vector<std::string> SavedFiles() {
    return {tablefile::TableFileName(Code), fixturefiles::ScoresFileName(Code),
            leagueinfo::InfoFileName(Code)};
}

std::string Slurp(const std::string& name) {
    std::string bytes;
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) std::abort();
    std::array<char, 4096> buffer{};
    // Reads blocks of up to 4096 bytes until read returns 0 at the end of the file; a block may be
    // shorter, so only n bytes are appended.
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

// The parsing alone: the same four files' bytes already in memory, so that the reading's
// figure splits into its file calls and its parsing.
void ParseLeague(benchmark::State& state) {
    const LeagueDirectory dir;
    std::vector<std::vector<std::uint8_t>> bytes;
    for (const std::string& name : LeagueFiles()) {
        const std::string text = Slurp(name);
        bytes.emplace_back(text.begin(), text.end());
    }
    for (auto _ : state) {
        leagueinfo::ParseLeagueInfo(bytes[0], Code);
        league::ResetTeamRecords();
        tablefile::ParseLeagueTable(bytes[1]);
        fixturefiles::ParseFixturesAndScores(bytes[2], bytes[3]);
        benchmark::DoNotOptimize(league::Current().fixtures);
    }
}

void SaveLeague(benchmark::State& state) {
    const LeagueDirectory dir;
    for (auto _ : state) {
        // Each iteration uses a new Save, handed to the three writers in turn and then committed
        // once.
        dosfile::Save save;
        tablefile::WriteLeagueTable(save);
        fixturefiles::WriteScores(save);
        leagueinfo::WriteLeagueInfo(save);
        save.Commit();
    }
}

void WriteDurably(const std::string& name, const std::string& bytes) {
    // The temporary file sits beside the target, so the rename stays within one file system and
    // replaces the old file in one step.
    const std::string temp = name + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) std::abort();
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        std::abort();
    }
    ::fsync(fd);
    ::close(fd);
    // Comes after the fsync, so the name moves to the new file only once its bytes have been
    // flushed. The directory entry is flushed by the caller, once for all the files.
    if (std::rename(temp.c_str(), name.c_str()) != 0) std::abort();
}

void SaveLeaguePlain(benchmark::State& state) {
    const LeagueDirectory dir;
    std::vector<std::pair<std::string, std::string>> files;
    // The contents are read before the loop, so that only writing is timed.
    for (const std::string& name : SavedFiles()) files.emplace_back(name, Slurp(name));
    for (auto _ : state) {
        for (const auto& [name, bytes] : files) WriteDurably(name, bytes);
        const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

BENCHMARK(SeasonPostSortMarks);
BENCHMARK(SeasonPostSortMarksPlain);
BENCHMARK(PostSeason);
BENCHMARK(PostSeasonPlain);
BENCHMARK(SortTable);
BENCHMARK(SortTablePlain);
BENCHMARK(SortLevelHeadToHead);
BENCHMARK(SortLevelGoalDifference);
BENCHMARK(SortAllLevelHeadToHead);
BENCHMARK(SortAllLevelGoalDifference);
BENCHMARK(MarksOfTable)->Name("Marks");
BENCHMARK(MarksPlain);
BENCHMARK(ReadLeague);
BENCHMARK(ReadLeaguePlain);
BENCHMARK(ParseLeague);
BENCHMARK(SaveLeague)->UseRealTime();
BENCHMARK(SaveLeaguePlain)->UseRealTime();

BENCHMARK_MAIN();
