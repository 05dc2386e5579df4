// Every reader of the league's files fed thousands of damaged inputs: each must load cleanly
// or stop with one of the documented codes, never crash, hang or stop with anything else.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "league/fixture_files.h"
#include "league/league_data.h"
#include "league/league_info.h"
#include "league/league_table_file.h"
#include "league/settings.h"
#include "platform/runtime_error.h"
#include "support/fatal.h"
#include "support/league_builder.h"
#include "support/temp_dir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using testsupport::TempDir;
using testsupport::WriteBytes;

// Copies the characters alone, with no terminating zero, so the bytes are exactly what the written
// file will hold.
Bytes FromText(const std::string& s) {
    return {s.begin(), s.end()};
}

// Printable ASCII passes through and everything else becomes \xNN. The backslash is escaped too,
// so an escape in a failure message cannot be confused with input text: a carriage return shows as
// \x0d and a backslash as \x5c.
std::string Printable(const Bytes& b) {
    std::string out;
    for (const std::uint8_t c : b) {
        if (c >= 32 && c < 127 && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out;
}

// Every choice is drawn from the one seeded engine, so a build repeats the same inputs on each
// run. Adding, removing or reordering a draw changes all the inputs that follow it. The standard
// leaves the distribution's algorithm to the library, so another standard library may produce
// other inputs from the same seed.
class Mutator {
  public:
    explicit Mutator(std::uint32_t seed) : rng_(seed) {}

    // Uniform over 0 to n - 1. n must be at least 1, because the distribution requires its upper
    // bound not to be below its lower one. Callers that may hold an empty buffer therefore pass
    // Size(b) + 1 or check for emptiness first.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    std::uint8_t AnyByte() { return static_cast<std::uint8_t>(Below(256)); }

    // Works on a copy, so the caller's valid bytes survive for the next round. The result can
    // equal the input, for instance after a tail of length 0 or a byte replaced by itself, which
    // is why a clean load is an acceptable outcome.
    Bytes Mutate(const Bytes& valid) {
        Bytes b = valid;
        switch (Below(8)) {
            case 0:  // truncation anywhere, short lengths favoured
                // Half the draws give a length of 0 to 7, the rest 0 up to the full size. When a
                // nested mutation has already left fewer bytes than the short length drawn, resize
                // lengthens the buffer with zeros instead.
                b.resize(static_cast<std::size_t>(Below(2) ? Below(8) : Below(Size(b) + 1)));
                break;
            case 1:  // a few random bytes
                // The emptiness check matters when this is the second of two mutations and the
                // first cut everything away: Pos would then ask for Below(0).
                for (int n = 1 + Below(4); n > 0 && !b.empty(); --n) b[Pos(b)] = AnyByte();
                break;
            case 2:  // soup of digits, signs and separators in place of a stretch
                Splice(b, Soup(1 + Below(12)));
                break;
            case 3:  // a huge or boundary number in place of a stretch
                Splice(b, FromText(" " + Number() + " "));
                break;
            case 4:  // random bytes of random length
                b.resize(static_cast<std::size_t>(Below(300)));
                for (auto& c : b) c = AnyByte();
                break;
            case 5:  // random tail
                for (int n = Below(40); n > 0; --n) b.push_back(AnyByte());
                break;
            case 6:  // end-of-file mark or line break somewhere
                // The + 1 lets the byte land after the last one as well, and keeps the draw valid
                // for an empty buffer.
                b.insert(b.begin() + Below(Size(b) + 1), Below(2) ? 26 : '\n');
                break;
            default:  // two mutations at once
                // Either call may draw this case again, so more than two mutations can pile up.
                // Each call makes two more with a chance of only 1 in 8, so the recursion dies
                // out.
                b = Mutate(Mutate(valid));
                break;
        }
        return b;
    }

  private:
    // Signed, so that it can be passed to Below and subtracted from in Splice without mixing
    // signed and unsigned values.
    static int Size(const Bytes& b) { return static_cast<int>(b.size()); }
    std::size_t Pos(const Bytes& b) { return static_cast<std::size_t>(Below(Size(b))); }

    // Replaces 0 to 5 bytes, never reaching past the end: with 9 bytes, at = 7 and a draw of 5,
    // len is min(5, 2) = 2. When at equals the size or the draw is 0, nothing is erased and the
    // new bytes are simply inserted.
    void Splice(Bytes& b, const Bytes& with) {
        const int at = Below(Size(b) + 1);
        const int len = std::min(Below(6), Size(b) - at);
        b.erase(b.begin() + at, b.begin() + at + len);
        b.insert(b.begin() + at, with.begin(), with.end());
    }

    Bytes Soup(int n) {
        // The minus sign and the 9 are listed twice, so each comes up twice as often as any other
        // character.
        static const Bytes alphabet = FromText("0123456789+- \t\r\n-9");
        Bytes s;
        for (int i = 0; i < n; ++i) s.push_back(alphabet[Pos(alphabet)]);
        return s;
    }

    // Half the time this picks an edge value, such as the numbers on either side of the signed and
    // unsigned 16-bit limits, or a 1 behind a long run of zeros. Otherwise it builds 10 to 49
    // digits with an optional minus sign, mostly far too large for a machine integer.
    std::string Number() {
        static const char* const edges[] = {"32767",
                                            "32768",
                                            "-32768",
                                            "-32769",
                                            "65535",
                                            "65536",
                                            "24",
                                            "25",
                                            "-1",
                                            "2147483648",
                                            "-0",
                                            "+7",
                                            "000000000000000000000000000000001"};
        if (Below(2)) return edges[Below(int(std::size(edges)))];
        std::string digits = Below(2) ? "-" : "";
        for (int n = 10 + Below(40); n > 0; --n) digits += char('0' + Below(10));
        return digits;
    }

    std::mt19937 rng_;
};

// What a series of loads produced. The tests compare codes for equality at the end, so an allowed
// stop that never occurred is noticed as well as a forbidden one.
struct Tally {
    int clean = 0;
    std::set<int> codes;
};

// Runs one load; anything but a clean load or an allowed code fails with the input shown.
void Classify(const std::function<void()>& load, const std::set<int>& allowed, const Bytes& input,
              Tally& tally) {
    // Only rt::FatalError is caught. Any other exception leaves through here and ends the test as
    // a failure.
    try {
        load();
        ++tally.clean;
    } catch (const rt::FatalError& e) {
        // Recorded before the check, so a forbidden code also shows up in the closing comparison.
        // ADD_FAILURE does not stop the test, and the remaining rounds still run.
        tally.codes.insert(e.code);
        if (!allowed.count(e.code)) {
            ADD_FAILURE() << "code " << e.code << " at " << e.place.Text() << " for \""
                          << Printable(input) << "\"";
        }
    }
}

// Must stay large enough for the random rounds to reach every allowed code, since the closing
// checks demand each of them.
constexpr int Rounds = 1500;
// The text readers' documented stops; the record files add 100 for a file that ends early.
const std::set<int> TextCodes{106, 201};
// The fixtures and scores files must list every cell: one that ends early stops with 100.
const std::set<int> ListCodes{100, 106, 201};

// The first line is the league's name and the final pair, 31 5, is the season's last date; the
// LeagueInfo test checks both before damaging anything.
Bytes ValidLeagueInfo() {
    return FromText("Fuzz League\r\n1996 4 3 1 1 1 1 2\r\n1\r\n19 12\r\n1 8\r\n31 5\r\n");
}

// GoogleTest builds a new fixture for each test, so each starts with its own directory and a
// mutator at the same seed. The inputs of one test therefore do not depend on which others ran.
class ReaderFuzz : public testing::Test {
  protected:
    void SetUp() override { testsupport::BuildLeague(4); }
    TempDir dir_;
    Mutator mutator_{20240611};
};

TEST_F(ReaderFuzz, SettingsRecord) {
    // The 3 before the letters matches the length of the code PRM; a changed byte there is one way
    // to ask for more letters than follow.
    const Bytes valid{3, 1, 0, 1, 4, 3, 'P', 'R', 'M'};
    WriteBytes("Settings.REC", valid);
    settings::ReadSettings();
    EXPECT_EQ(league::Current().params.leagueCode, "PRM");

    Tally tally;
    for (int round = 0; round < Rounds; ++round) {
        const Bytes input = mutator_.Mutate(valid);
        WriteBytes("Settings.REC", input);
        Classify(settings::ReadSettings, {100, 201}, input, tally);
        // Checked after stopped loads as well as clean ones: a reader that gives up must not leave
        // an overlong code in the shared league.
        if (league::Current().params.leagueCode.size() > 3) ADD_FAILURE() << Printable(input);
    }
    EXPECT_GT(tally.clean, 0);
    EXPECT_EQ(tally.codes, (std::set<int>{100, 201}));
}

TEST_F(ReaderFuzz, LeagueInfo) {
    // Reading and the shape check count as one load, so a stop in either is held to the same
    // allowed codes.
    const auto load = [] {
        leagueinfo::ReadLeagueInfo("FUZ");
        leagueinfo::CheckLeagueShape();
    };
    WriteBytes("LeagInfo.FUZ", ValidLeagueInfo());
    load();
    EXPECT_EQ(league::Current().params.leagueName, "Fuzz League");
    EXPECT_EQ(league::Current().params.seasonLastDate, (league::SeasonDate{31, 5}));

    Tally tally;
    const Bytes valid = ValidLeagueInfo();
    // Tries every prefix, from the empty file at cut 0 to the whole file at the last cut.
    for (std::ptrdiff_t cut = 0; cut <= std::ssize(valid); ++cut) {
        const Bytes input(valid.begin(), valid.begin() + cut);
        WriteBytes("LeagInfo.FUZ", input);
        Classify(load, TextCodes, input, tally);
    }
    for (int round = 0; round < Rounds; ++round) {
        const Bytes input = mutator_.Mutate(valid);
        WriteBytes("LeagInfo.FUZ", input);
        Classify(load, TextCodes, input, tally);
        if (league::Current().params.leagueName.size() > 30) ADD_FAILURE() << Printable(input);
    }
    EXPECT_GT(tally.clean, 0);
    EXPECT_EQ(tally.codes, TextCodes);
}

TEST_F(ReaderFuzz, LeagueTable) {
    Bytes valid;
    for (int t = 1; t <= 4; ++t) {
        // The figures favour higher team numbers, so the expected order starts with team 4 and
        // cannot be mistaken for plain team order.
        testsupport::SetRecord(t, t, 4 - t, 1, 3 * t, 2);
        const auto r = tablefile::EncodeRecord(league::Team(t));
        valid.insert(valid.end(), r.begin(), r.end());
    }
    WriteBytes("LeagTabl.TST", valid);
    tablefile::ReadLeagueTable();
    EXPECT_EQ(league::Current().tableOrder[1], 4);

    Tally tally;
    for (std::ptrdiff_t cut = 0; cut <= std::ssize(valid); ++cut) {
        const Bytes input(valid.begin(), valid.begin() + cut);
        WriteBytes("LeagTabl.TST", input);
        // Running out of bytes is the only stop accepted, so nonsense values in a file of full
        // length have to load.
        Classify(tablefile::ReadLeagueTable, {100}, input, tally);
    }
    for (int round = 0; round < Rounds; ++round) {
        const Bytes input = mutator_.Mutate(valid);
        WriteBytes("LeagTabl.TST", input);
        Classify(tablefile::ReadLeagueTable, {100}, input, tally);
        // Whatever the records hold, the order stays a permutation of the teams.
        std::set<int> order(league::Current().tableOrder.begin() + 1,
                            league::Current().tableOrder.begin() + 5);
        // A set drops duplicates, so a repeated team leaves fewer than four entries and a missing
        // or foreign one changes the contents; either breaks the equality.
        if (order != std::set<int>{1, 2, 3, 4}) ADD_FAILURE() << Printable(input);
    }
    EXPECT_GT(tally.clean, 0);
    EXPECT_EQ(tally.codes, (std::set<int>{100}));
}

TEST_F(ReaderFuzz, FixturesAndScores) {
    std::string dates;
    std::string scores;
    for (int i = 1; i <= 4; ++i) {
        for (int j = 1; j <= 4; ++j) {
            if (i == j) continue;
            // The day is the row and the month is the column plus 7, which makes cells easy to
            // tell apart: Cell(4, 3) gets 4 10. Scores are 2 1 above the diagonal and -1 -1 below
            // it.
            dates += std::to_string(i) + " " + std::to_string(j + 7) + " ";
            scores += (i < j ? "2 1 " : "-1 -1 ");
        }
        dates += "\r\n";
        scores += "\r\n";
    }
    const Bytes validDates = FromText(dates);
    const Bytes validScores = FromText(scores);
    WriteBytes("Fixtures.TST", validDates);
    WriteBytes("Scores.TST", validScores);
    fixturefiles::ReadFixturesAndScores();
    EXPECT_EQ(league::Cell(4, 3).month, 10);
    EXPECT_EQ(league::Cell(1, 4).homeGoals, 2);
    EXPECT_EQ(league::Cell(4, 1).awayGoals, -1);

    Tally tally;
    for (int round = 0; round < Rounds; ++round) {
        // 0 damages only the fixtures, 1 only the scores and 2 both. With one file left whole, a
        // stop can be put down to the other.
        const int which = mutator_.Below(3);
        const Bytes f = which != 1 ? mutator_.Mutate(validDates) : validDates;
        const Bytes s = which != 0 ? mutator_.Mutate(validScores) : validScores;
        WriteBytes("Fixtures.TST", f);
        WriteBytes("Scores.TST", s);
        // The failure message has room for one input, so both files are joined with || between
        // them.
        Bytes shown = f;
        shown.insert(shown.end(), {'|', '|'});
        shown.insert(shown.end(), s.begin(), s.end());
        Classify(fixturefiles::ReadFixturesAndScores, ListCodes, shown, tally);
    }
    EXPECT_GT(tally.clean, 0);
    EXPECT_EQ(tally.codes, ListCodes);
}

// The fuzz targets read from bytes in memory: each reader must stop there exactly as it does
// when it reads the file, with the same code at the same place, and load the same league.
TEST_F(ReaderFuzz, ReadingFromBytesStopsAndLoadsAsReadingTheFile) {
    // The same bytes are written to the file for read and handed directly to parse, so any
    // difference in outcome comes from the route and not the input.
    struct Case {
        const char* label;
        std::string file;
        Bytes bytes;
        std::function<void()> read;
        std::function<void(const Bytes&)> parse;
        std::optional<int> code;  // nullopt: loads
    };
    const auto info = [](const Bytes& b) { leagueinfo::ParseLeagueInfo(b, "FUZ"); };
    const auto table = [](const Bytes& b) { tablefile::ParseLeagueTable(b); };
    const auto settingsFromBytes = [](const Bytes& b) { settings::ParseSettings(b); };
    // The table case is 4 * 54 - 1 = 215 zero bytes, so the fourth record lacks its last byte; its
    // round brackets matter, as braces would make a list of two bytes. The short settings case
    // announces three letters and supplies two.
    const Case cases[] = {
        {"info loads", "LeagInfo.FUZ", ValidLeagueInfo(), [] { leagueinfo::ReadLeagueInfo("FUZ"); },
         info, std::nullopt},
        {"info with a letter", "LeagInfo.FUZ", FromText("Name\r\n1996 x\r\n"),
         [] { leagueinfo::ReadLeagueInfo("FUZ"); }, info, rt::InvalidNumber},
        {"info with 30 February", "LeagInfo.FUZ",
         FromText("N\r\n1996 4 3 1 1 1 1 2 1 30 2 1 8 31 5"),
         [] { leagueinfo::ReadLeagueInfo("FUZ"); }, info, rt::RangeCheck},
        {"table one byte short", "LeagTabl.TST", Bytes(4 * 54 - 1, 0), tablefile::ReadLeagueTable,
         table, rt::ReadPastEnd},
        {"settings short", "Settings.REC", Bytes{1, 0, 0, 0, 0, 3, 'P', 'R'},
         settings::ReadSettings, settingsFromBytes, rt::ReadPastEnd},
        {"settings team 25", "Settings.REC", Bytes{25, 0, 0, 0, 0, 3, 'P', 'R', 'M'},
         settings::ReadSettings, settingsFromBytes, rt::RangeCheck},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testsupport::BuildLeague(4);
        WriteBytes(c.file, c.bytes);
        const std::optional<rt::FatalError> fromFile = testsupport::Stops(c.read);
        // A copy, because the rebuild and the second load below change the league that Current
        // returns.
        const league::League afterFile = league::Current();
        testsupport::BuildLeague(4);
        const std::optional<rt::FatalError> fromBytes =
            testsupport::Stops([&] { c.parse(c.bytes); });
        // These have to be assertions that end the test, since the checks below dereference both
        // optionals whenever a code is expected.
        ASSERT_EQ(fromFile.has_value(), c.code.has_value());
        ASSERT_EQ(fromBytes.has_value(), c.code.has_value());
        if (c.code) {
            EXPECT_EQ(fromFile->code, *c.code);
            EXPECT_EQ(fromBytes->code, *c.code);
            EXPECT_EQ(fromBytes->place, fromFile->place);
        }
        // Compared for the stopping cases too: whatever was loaded before the stop must be the
        // same by both routes.
        EXPECT_EQ(league::Current().params.leagueName, afterFile.params.leagueName);
        EXPECT_EQ(league::Current().params.leagueCode, afterFile.params.leagueCode);
        EXPECT_EQ(league::Current().teams, afterFile.teams);
    }

    // Both fixture files: the stop names the file that failed.
    const Bytes dates = FromText("1 8 2 8 3 8 4 8 5 8 6 8 7 8 8 8 9 8 10 8 11 8 12 8");
    // Four teams have 12 cells off the diagonal and so need 24 numbers; this holds 23, while the
    // dates are complete.
    const Bytes shortScores = FromText("1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1");
    WriteBytes("Fixtures.TST", dates);
    WriteBytes("Scores.TST", shortScores);
    const std::optional<rt::FatalError> fromFiles =
        testsupport::Stops(fixturefiles::ReadFixturesAndScores);
    const std::optional<rt::FatalError> fromBytes =
        testsupport::Stops([&] { fixturefiles::ParseFixturesAndScores(dates, shortScores); });
    ASSERT_TRUE(fromFiles && fromBytes);
    EXPECT_EQ(fromBytes->code, rt::ReadPastEnd);
    EXPECT_EQ(fromBytes->place, fromFiles->place);
    EXPECT_EQ(fromBytes->place, (rt::Place{"ReadFixturesAndScores", "Scores.TST"}));
    // Every number before the missing one was read.
    EXPECT_EQ(league::Cell(4, 2).awayGoals, 1);
    // Cells are filled row by row, so (4, 3) comes last: its home goals are the 23rd number and
    // its away goals the missing 24th.
    EXPECT_EQ(league::Cell(4, 3).homeGoals, 1);
}

}  // namespace
