#include "shell/startup.h"

#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "help/help.h"
#include "league/change_journal.h"
#include "league/fixture_files.h"
#include "league/league_data.h"
#include "league/league_info.h"
#include "league/league_table_file.h"
#include "league/settings.h"
#include "matches/calendar.h"
#include "platform/dos_file.h"
#include "platform/error_words.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/runtime_error.h"
#include "print/printer.h"
#include "shell/main_menu.h"
#include "shell/menus.h"
#include "ui/mouse.h"
#include "ui/save_failure_box.h"
#include "ui/screen.h"

namespace shell {
namespace {

constexpr std::string_view AlreadyRunning =
    "Pitchkeeper is already running on the leagues in this directory.";
constexpr std::string_view ToolWorking =
    "pitchkeeper-league is working on the leagues in this directory.";

// The terminal is at least 80 columns wide; a line that stops short of the last column
// cannot leave the cursor in the margin.
constexpr std::size_t MessageWidth = 79;

// Gives the terminal back and shows the fatal error line on the normal screen, then what it
// means in plain words, broken at blanks.
int ReportFatal(const rt::FatalError& error) {
    machine::RestoreNormalScreen();
    machine::WriteMessage(error.Message());
    const std::string plain = errorwords::PlainLine(error.code, error.place, error.detail);
    for (const std::string& line : errorwords::WrapAtWords(plain, MessageWidth)) {
        machine::WriteMessage(line);
    }
    return error.code;
}

// Shut-down steps 4 and 5, once the files are saved.
void LeaveScreen() {
    screen::RestoreScreenMode();
    keyboard::FlushKeys();
}

}  // namespace

void StartUp() {
    help::BindHelpFile();                                             // 5
    leagueinfo::ReadLeagueInfo(league::Current().params.leagueCode);  // 6
    leagueinfo::CheckLeagueShape();
    screen::SetUpScreen();                  // 7
    league::ResetTeamRecords();             // 8
    tablefile::ReadLeagueTable();           // 9
    fixturefiles::ReadFixturesAndScores();  // 10
    // Found now rather than at the first save, when the session's work would be lost.
    leagueinfo::CheckSaveFiles();
}

void SaveSession() {
    // All three files or none: a table ahead of its scores would count results twice.
    dosfile::Save save;
    tablefile::WriteLeagueTable(save);
    fixturefiles::WriteScores(save);
    settings::WriteSettings(save);
    save.Commit();
    changejournal::Discard();
}

bool SaveBeforeExit() {
    for (;;) {
        try {
            SaveSession();
            return true;
        } catch (const rt::FatalError& error) {
            // The save put every old file back; the session is still whole in memory.
            if (savefailure::ShowSaveFailure(error) == savefailure::Choice::ReturnToMainMenu) {
                return false;
            }
        }
    }
}

void ShutDown() {
    SaveSession();
    LeaveScreen();
}

int Run(bool keyboardAlone) {
    // Set once the league is wholly in memory: only then may a signal's shut-down write it.
    bool leagueLoaded = false;
    // Outside the try: a signal's shut-down still writes under the lock.
    std::optional<dosfile::DirectoryLock> lock;
    try {
        mouse::CheckMouse(keyboardAlone);  // 1
        lock.emplace();
        // A save that a crash broke off is made good before any file is read.
        dosfile::RecoverSave();
        settings::ReadSettings();       // 2
        printer::BindPrinterChannel();  // 3
        calendar::InitCalendar();       // 4
        StartUp();                      // 5 to 10
        leagueLoaded = true;
        changejournal::OpenSession();
        AboutBox();  // 11
        do {
            MainMenuBar();  // 12
        } while (!SaveBeforeExit());
        LeaveScreen();
        return 0;
    } catch (const mouse::MouseMissing&) {
        return 0;
    } catch (const dosfile::DirectoryInUse&) {
        machine::WriteMessage(
            dosfile::HolderOfLock() == dosfile::LockHolder::Tool ? ToolWorking : AlreadyRunning);
        return rt::AccessDenied;
    } catch (const rt::FatalError& error) {
        return ReportFatal(error);
    } catch (const std::bad_alloc&) {
        return ReportFatal(rt::FatalError{rt::HeapOverflow, {"memory"}});
    } catch (const machine::QuitRequest&) {
        // SIGTERM, SIGHUP, SIGINT or Ctrl-C: end as the exit button does, so the results
        // entered since start-up are written. Before the league is loaded there is nothing
        // of the user's to save, and writing a half-read league would lose data. The save is
        // tried once: nobody may be there to answer a box, so a failure stops with the report.
        if (!leagueLoaded) {
            machine::RestoreNormalScreen();
            return 0;
        }
        try {
            ShutDown();
        } catch (const rt::FatalError& error) {
            return ReportFatal(error);
        }
        return 0;
    }
}

}  // namespace shell
