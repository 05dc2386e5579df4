#include "league_dir.h"

#include <filesystem>
#include <string>

#include "charset.h"
#include "cli/option_values.h"
#include "league/change_journal.h"
#include "league/fixture_files.h"
#include "league/league_info.h"
#include "league/league_table_file.h"
#include "league/settings.h"
#include "league_set.h"
#include "match_moves.h"
#include "matches/calendar.h"
#include "platform/dos_file.h"
#include "refusal.h"
#include "shell/command_line.h"
#include "tool_lock.h"

namespace leaguedir {
namespace {

using leaguetool::Refuse;

// The match dates as the league was opened, for counting the moves its save makes.
matchmoves::Record opened;

// Changes a session of Pitchkeeper kept in the league's journal but never saved. A command
// that changes the league puts them back and saves them first, as the program's start does;
// the others read the league as it will be, in memory only, and leave every file alone.
void PutBackChanges(Access access, std::ostream& err) {
    const bool changing = access == Access::Change;
    const changejournal::PutBack outcome = changejournal::PutBackJournal(
        changing ? changejournal::Keep::Saved : changejournal::Keep::InMemory);
    if (!outcome.found) return;
    std::string line = changejournal::PutBackText(outcome);
    if (!changing && outcome.fault.empty()) {
        const int n = outcome.changes;
        const std::string journal = changejournal::FileName(league::Current().params.leagueCode);
        // The journal of a running Pitchkeeper is its session's, not one a crash left.
        const bool running = dosfile::HolderOfLock() == dosfile::LockHolder::Program;
        line = "read with the " + std::to_string(n) + (n == 1 ? " change" : " changes") +
               (running ? " not yet saved by the running Pitchkeeper"
                        : " of a session that ended without saving") +
               " put back, in memory only (" + journal + " is kept until " +
               (running ? "it saves them)." : "pitchkeeper or a changing command saves them).");
    }
    err << cli::ProgramName << ": " << line << '\n';
}

// What a reader compares before and after: the identities of every folder's files, each
// under its folder's name, and whether a save is under way in any. A season folder that goes
// while it is looked at is a change, as is the save of one.
struct Look {
    std::vector<dosfile::FileIdentity> files;
    bool saving = false;
};

// A reader that finds a broken-off save while the directory is held refuses rather than
// read half of it.
void RecoverForReading() {
    if (!dosfile::SaveLeftBehind()) return;
    const toollock::ToolLock lock(toollock::Waiting::ForSave);
    dosfile::RecoverSave();
}

Look LookAt(Folders folders) {
    Look look{dosfile::DirectoryIdentities(), dosfile::SaveLeftBehind()};
    if (folders == Folders::Top) return look;
    try {
        for (const std::filesystem::path& folder : leagueset::ArchiveFolders()) {
            const leagueset::InDirectory inside(folder);
            for (dosfile::FileIdentity& id : dosfile::DirectoryIdentities()) {
                id.name = folder.string() + "/" + id.name;
                look.files.push_back(std::move(id));
            }
            look.saving = look.saving || dosfile::SaveLeftBehind();
        }
    } catch (const std::filesystem::filesystem_error&) {
        look.saving = true;
    }
    return look;
}

}  // namespace

void Enter(const cli::Parsed& parsed) {
    if (const auto dir = parsed.Value("dir")) {
        if (const auto problem = cmdline::ChangeDirectory(*dir))
            Refuse(cmdline::NoDirectoryStatus, *problem);
    }
    calendar::InitCalendar();
}

void Recover(Access access, Folders folders) {
    if (access == Access::Change) {
        dosfile::RecoverSave();
        return;
    }
    RecoverForReading();
    if (folders == Folders::Top) return;
    for (const std::filesystem::path& folder : leagueset::ArchiveFolders()) {
        const leagueset::InDirectory inside(folder);
        RecoverForReading();
    }
}

bool SaveUnderWay(Folders folders) {
    return LookAt(folders).saving;
}

league::LeagueCode CodeOf(const cli::Parsed& parsed) {
    league::LeagueCode code;
    if (parsed.Has("league")) {
        code = cli::CodeOption(parsed, "league");
    } else if (dosfile::FindFile(settings::FileName)) {
        settings::ReadSettings();
        code = league::Current().params.leagueCode;
    } else {
        cli::UsageError(parsed.command, "no league given, and no Settings.REC here to name one");
    }
    if (!dosfile::FindFile(leagueinfo::InfoFileName(code)))
        Refuse(leaguetool::NoInputStatus, "there is no league " + charset::Shown(code) +
                                              " here (no " + leagueinfo::InfoFileName(code) + ")");
    return code;
}

void Open(const cli::Parsed& parsed, Access access, std::ostream& err) {
    const league::LeagueCode code = CodeOf(parsed);
    OpenCode(code, access, err);
}

void OpenCode(const league::LeagueCode& code, Access access, std::ostream& err) {
    leagueinfo::ReadLeagueFiles(code);
    if (access == Access::Change) leagueinfo::CheckSaveFiles();
    PutBackChanges(access, err);
    opened = matchmoves::Snapshot();
}

void OpenAsSaved(const cli::Parsed& parsed) {
    leagueinfo::ReadLeagueFiles(CodeOf(parsed));
}

void PutBackJournalOf(const league::LeagueCode& code, std::ostream& err) {
    if (!dosfile::FindFile(leagueinfo::InfoFileName(code))) return;
    if (!dosfile::FindFile(changejournal::FileName(code))) return;
    leagueinfo::ReadLeagueFiles(code);
    leagueinfo::CheckSaveFiles();
    PutBackChanges(Access::Change, err);
}

void SetAsideOldJournal(const league::LeagueCode& code, std::ostream& err) {
    const std::string aside = changejournal::SetAside(code);
    if (aside.empty()) return;
    err << cli::ProgramName << ": the changes a session of pitchkeeper left unsaved in the "
        << "league replaced are kept in " << aside << ", not put back.\n";
}

Reading::Reading(Folders folders) : folders_(folders), before_(LookAt(folders).files) {}

bool Reading::Settled() {
    Look now = LookAt(folders_);
    if (now.files == before_ && !now.saving) return true;
    if (++tries_ > MostReads)
        Refuse(leaguetool::InUseStatus,
               "the leagues in this directory were saved again while they were read, " +
                   std::to_string(MostReads) + " times; try again in a moment.");
    before_ = std::move(now.files);
    return false;
}

void SaveTableAndScores() {
    dosfile::Save save;
    tablefile::WriteLeagueTable(save);
    fixturefiles::WriteScores(save);
    save.Commit();
}

void SaveFixturesAndInfo() {
    dosfile::Save save;
    fixturefiles::WriteFixtures(save);
    leagueinfo::WriteLeagueInfo(save);
    matchmoves::Stage(save, opened);
    save.Commit();
}

void SaveAll() {
    dosfile::Save save;
    tablefile::WriteLeagueTable(save);
    fixturefiles::WriteScores(save);
    fixturefiles::WriteFixtures(save);
    leagueinfo::WriteLeagueInfo(save);
    save.Commit();
}

void SaveInfoAndTable() {
    dosfile::Save save;
    leagueinfo::WriteLeagueInfo(save);
    tablefile::WriteLeagueTable(save);
    save.Commit();
}

}  // namespace leaguedir
