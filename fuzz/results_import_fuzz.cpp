// pitchkeeper-league's import from arbitrary bytes against a small league of four teams. The
// first byte chooses the layout (auto, plain, football-data) and whether any date will do;
// the rest is the results file. Reading leaves the league as it was; a refusal lists faults
// by lines the file has; a file read without fault posts results whose table agrees with
// the scores.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "civil_date.h"
#include "fuzz_check.h"
#include "league/league_data.h"
#include "league_check.h"
#include "matches/calendar.h"
#include "new_league.h"
#include "results_import.h"

namespace {

using fuzzcheck::Require;

const league::League& Base() {
    static const league::League base = [] {
        calendar::InitCalendar();
        newleague::Plan plan;
        plan.leagueName = "Fuzz League";
        plan.code = "FUZ";
        plan.teams = {"Ashby", "Brook", "Cole", "Dene"};
        plan.firstMatchDay = {2026, 8, 8};
        newleague::CheckPlan(plan);
        newleague::BuildLeague(plan);
        return league::Current();
    }();
    return base;
}

bool SameLeague(const league::League& a, const league::League& b) {
    const int n = a.params.teamCount;
    for (int i = 1; i <= n; ++i) {
        const auto ui = static_cast<std::size_t>(i);
        if (!(a.teams[ui] == b.teams[ui])) return false;
        for (int j = 1; j <= n; ++j) {
            const auto& x = a.fixtures[ui][static_cast<std::size_t>(j)];
            const auto& y = b.fixtures[ui][static_cast<std::size_t>(j)];
            if (x.homeGoals != y.homeGoals || x.awayGoals != y.awayGoals) return false;
        }
    }
    return true;
}

// A fault on a line of the file, which has `lines` lines, that says what is wrong.
void CheckFault(const leaguetool::LineFault& fault, long lines) {
    Require(fault.line >= 1 && fault.line <= lines, "a fault on a line the file does not have");
    Require(!fault.text.empty(), "a fault that says nothing");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    league::Current() = Base();
    const resultsimport::Layout layout = data[0] % 3 == 0   ? resultsimport::Layout::Auto
                                         : data[0] % 3 == 1 ? resultsimport::Layout::Plain
                                                            : resultsimport::Layout::FootballData;
    const bool anyDate = (data[0] & 4) != 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    // A lone CR, a LF and a CR LF each end a line.
    long lines = 1;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++lines;

    resultsimport::Reading reading;
    fuzzcheck::Loads([&] { reading = resultsimport::ReadResults(text, layout, anyDate); }, {});
    Require(SameLeague(league::Current(), Base()), "reading changed the league");
    for (const leaguetool::LineFault& fault : reading.faults) CheckFault(fault, lines);
    if (!reading.faults.empty()) return 0;
    for (const resultsimport::Result& r : reading.results) {
        Require(r.line >= 1 && r.line <= lines, "a result on a line the file does not have");
        Require(r.home != r.away && r.home >= 1 && r.away >= 1 && r.home <= 4 && r.away <= 4,
                "a result for a match the league does not have");
    }
    fuzzcheck::Loads([&] { resultsimport::PostResults(reading.results); }, {});
    Require(leaguecheck::Compare().empty(), "the table disagrees with the scores");
    return 0;
}
