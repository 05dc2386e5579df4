/*
 * Resets the state that modules keep between tests in one test process, loads leagues into it and
 * reads the screen back as text. Loading starts with the full reset, so anything a test sets up
 * beforehand, such as scripted input or a date, has to be set again after it.
 */
#include "support/program.h"

#include <filesystem>

#include "league/change_journal.h"
#include "league/league_data.h"
#include "league/league_info.h"
#include "league/settings.h"
#include "matches/calendar.h"
#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/video.h"
#include "ui/keys.h"

namespace testsupport {

void FreshProcess() {
    headless::Reset();
    video::ResetForTests();
    league::Current() = league::League{};
    settings::Current() = settings::Settings{};
    changejournal::ResetForTests();
    keys::ResetForTests();
    calendar::ResetCalendarForTests();
    sysclock::SetTodayForTests(sysclock::Today{2026, 12, 19, 6});
}

void LoadLeague(const std::string& code) {
    FreshProcess();
    calendar::InitCalendar();
    leagueinfo::ReadLeague(code);
}

void CopySample() {
    for (auto& entry : std::filesystem::directory_iterator(PK_SOURCE_DIR "/data/sample"))
        std::filesystem::copy_file(entry.path(), entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
}

std::string Cells(int row, int from, int to) {
    std::string s;
    // Both ends are included, and a `from` beyond `to` gives an empty text.
    for (int c = from; c <= to; ++c) s += static_cast<char>(video::CharAt(c, row));
    return s;
}

std::string RowText(int row) {
    std::string s;
    for (int c = 1; c <= video::Columns; ++c) s += static_cast<char>(video::CharAt(c, row));
    return s;
}

}  // namespace testsupport
