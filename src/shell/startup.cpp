#include "shell/startup.h"

#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "fixtures/calendar.h"
#include "help/help.h"
#include "league/change_journal.h"
#include "league/fixture_files.h"
#include "league/league_data.h"
#include "league/league_info.h"
#include "league/league_table_file.h"
#include "league/settings.h"
#include "platform/dos_file.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/runtime_error.h"
#include "print/printer.h"
#include "shell/main_menu.h"
#include "shell/menus.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace shell {
namespace {

constexpr std::string_view AlreadyRunning =
    "Pitchkeeper is already running on the leagues in this directory.";

constexpr std::string_view MakeLeagueHint =
    "There is no league here yet: make one with \"pitchkeeper-league new\" "
    "(see pitchkeeper-league new --help).";

// A directory without Settings.REC holds no league the program can open; the report stays as
// it is, and one line more says how a league is made.
bool SettingsMissing(const rt::FatalError& error) {
    return error.code == rt::FileNotFound &&
           error.place == std::string("ReadSettings ") + settings::FileName;
}

// Gives the terminal back and shows the fatal error line on the normal screen.
int ReportFatal(const rt::FatalError& error) {
    machine::RestoreNormalScreen();
    machine::WriteMessage(error.Message());
    if (SettingsMissing(error)) machine::WriteMessage(MakeLeagueHint);
    return error.code;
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

void ShutDown() {
    // All three files or none: a table ahead of its scores would count results twice.
    dosfile::Save save;
    tablefile::WriteLeagueTable(save);
    fixturefiles::WriteScores(save);
    settings::WriteSettings(save);
    save.Commit();
    changejournal::Discard();
    screen::RestoreScreenMode();
    keyboard::FlushKeys();
}

int Run() {
    // Set once the league is wholly in memory: only then may a signal's shut-down write it.
    bool leagueLoaded = false;
    // Outside the try: a signal's shut-down still writes under the lock.
    std::optional<dosfile::DirectoryLock> lock;
    try {
        mouse::CheckMouse();  // 1
        lock.emplace();
        // A save that a crash broke off is made good before any file is read.
        dosfile::RecoverSave();
        settings::ReadSettings();       // 2
        printer::BindPrinterChannel();  // 3
        calendar::InitCalendar();       // 4
        StartUp();                      // 5 to 10
        leagueLoaded = true;
        changejournal::OpenSession();
        AboutBox();     // 11
        MainMenuBar();  // 12
        ShutDown();
        return 0;
    } catch (const mouse::MouseMissing&) {
        return 0;
    } catch (const dosfile::DirectoryInUse&) {
        machine::WriteMessage(AlreadyRunning);
        return rt::AccessDenied;
    } catch (const rt::FatalError& error) {
        return ReportFatal(error);
    } catch (const std::bad_alloc&) {
        return ReportFatal(rt::FatalError{rt::HeapOverflow, "memory"});
    } catch (const machine::QuitRequest&) {
        // SIGTERM, SIGHUP, SIGINT or Ctrl-C: end as the exit button does, so the results
        // entered since start-up are written. Before the league is loaded there is nothing
        // of the user's to save, and writing a half-read league would lose data.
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
