// Making good a save that a crash or power cut broke off.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos_file.h"
#include "platform/file_calls.h"
#include "platform/save_journal.h"

namespace dosfile {
namespace {

using savejournal::Journal;

bool IsTemporarySuffix(std::string_view suffix) {
    return suffix.size() == 6 && std::all_of(suffix.begin(), suffix.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

// ".NAME.XXXXXX" or ".NAME.XXXXXX.old" beside a regular file NAME, or a temporary journal.
bool IsLeftBySave(std::string_view entry) {
    if (entry.size() < 2 || entry[0] != '.') return false;
    // ".A.DAT.x1Y2z3.old" loses its ending here, and the last dot then parts "A.DAT" from
    // "x1Y2z3". An entry that is just ".old" becomes empty and is refused because no dot is found.
    if (entry.ends_with(".old")) entry.remove_suffix(4);
    const std::size_t dot = entry.rfind('.');
    if (dot == 0 || dot == std::string_view::npos || !IsTemporarySuffix(entry.substr(dot + 1))) {
        return false;
    }
    const std::string name(entry.substr(1, dot - 1));
    struct stat st {};
    // The journal's own name starts with a dot, which `name` has already lost.
    return name == Journal.substr(1) || (stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode));
}

}  // namespace

// The journal comes before the sweep, because the sweep also matches the ".old" backups that
// PutBackOldFiles needs. A stop thrown by ParseJournal skips the sweep and leaves them in place.
void RecoverSave() {
    if (!calls::Missing(Journal)) {
        const rt::Place place{"RecoverSave", std::string(JournalName)};
        std::vector<Save::Staged> files =
            savejournal::ParseJournal(calls::ReadPath(Journal, place), place);
        savejournal::PutBackOldFiles(files);
        savejournal::SyncDirectories(files, false);
        // Broken off before this point, the next run finds the journal and repeats the undo.
        if (calls::RemoveAs(Journal, Journal) != 0) calls::FailErrno(errno, true, place);
        calls::SyncDirectory(".", place);
    }
    for (const std::string& entry : calls::DirectoryEntries()) {
        if (IsLeftBySave(entry)) unlink(entry.c_str());
    }
}

// Looks for the same leftovers that RecoverSave acts on, but changes nothing.
bool SaveLeftBehind() {
    if (!calls::Missing(Journal)) return true;
    const std::vector<std::string> entries = calls::DirectoryEntries();
    return std::any_of(entries.begin(), entries.end(), IsLeftBySave);
}

}  // namespace dosfile
