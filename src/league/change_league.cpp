// The League menu's change of league: a pop-up menu of the other leagues in the current
// directory.
#include <string>
#include <vector>

#include "help/help.h"
#include "league/change_journal.h"
#include "league/league_data.h"
#include "league/league_info.h"
#include "platform/dos_file.h"
#include "platform/runtime_error.h"
#include "platform/text_reader.h"
#include "ui/popup_menu.h"
#include "ui/save_failure_box.h"
#include "ui/text.h"

namespace leagueinfo {
namespace {

constexpr std::string_view InfoPrefix = "LeagInfo.";

// The league code of a directory entry "LeagInfo.XXX", or "" when the entry cannot name a
// league: an empty code would make a separator, and a longer one, cut to three characters,
// would name files that do not exist and stop the program after the old league was saved.
std::string CodeOf(const std::string& entry) {
    const std::string ext = entry.substr(InfoPrefix.size());
    if (ext.empty() || ext.size() > 3) return "";
    return ext;
}

// The save before the change, with the save-failure box for a failure: true once saved, false
// when the user went back to the main menu, the league left still open and nothing of the
// chosen one read.
bool SavedBeforeChange() {
    for (;;) {
        try {
            SaveLeagueLeft();
            return true;
        } catch (const rt::FatalError& error) {
            if (savefailure::ShowSaveFailure(error) == savefailure::Choice::ReturnToMainMenu) {
                return false;
            }
        }
    }
}

}  // namespace

void ChangeLeagueMenu() {
    popup::PopupMenu menu;
    popup::InitPopupMenu(25, 10, "Change to a different league", menu);
    // Entries are offered sorted by name: directory order is not stable here. Only readable
    // regular files are listed (MatchingFiles), so a directory called LeagInfo.OLD cannot
    // stop the program and lose the results entered since start-up. Letter case is ignored
    // throughout, as on the file system the leagues were made for.
    for (const std::string& entry : dosfile::MatchingFiles(InfoPrefix)) {
        const std::string code = CodeOf(entry);
        if (code.empty() || text::SameText(code, "BAK") ||
            text::SameText(code, league::Current().params.leagueCode)) {
            continue;
        }
        textfile::Reader reader = textfile::Open(entry, "ChangeLeagueMenu");
        popup::AddMenuItem(code, reader.ReadLine(text::MaxText), menu);
    }
    popup::AddMenuItem("", "", menu);
    popup::AddMenuItem("cancel", "CANCEL", menu);
    const std::string choice = help::RunMenu(menu, "mainscreen");
    popup::FreePopupMenu(menu);
    if (choice == "CANCEL" || !SavedBeforeChange()) return;
    LoadLeague(choice);
    changejournal::OpenSession();
}

}  // namespace leagueinfo
