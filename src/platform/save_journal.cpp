/*
 * Turns the list of a save's files into the journal's bytes and back, and undoes a save from that
 * list. A failed save rolls back through PutBackOldFiles and then SyncDirectories; recovery gets
 * its list from ParseJournal and takes the same two steps. Both remove the journal only after
 * these, so an undo that is broken off can be run again from it.
 */
#include "platform/save_journal.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/file_calls.h"
#include "platform/runtime_error.h"
#include "platform/save_record.h"

namespace dosfile::savejournal {

using calls::FailErrno;
using calls::Missing;

rt::Place JournalPlace() {
    return {"Save", std::string(JournalName)};
}

std::vector<std::uint8_t> JournalBytes(const std::vector<Save::Staged>& files) {
    std::vector<std::uint8_t> bytes;
    for (const Save::Staged& file : files) {
        for (const std::string* part : {&file.target, &file.backup, &file.temp}) {
            bytes.insert(bytes.end(), part->begin(), part->end());
            bytes.push_back(0);
        }
    }
    return bytes;
}

std::vector<Save::Staged> ParseJournal(const std::vector<std::uint8_t>& bytes,
                                       const rt::Place& place) {
    std::vector<std::string> parts;
    std::string part;
    for (const std::uint8_t b : bytes) {
        if (b == 0) {
            parts.push_back(part);
            part.clear();
        } else {
            part += static_cast<char>(b);
        }
    }
    // Written in full before it got its name, so anything else is not a journal of ours.
    if (!part.empty() || parts.size() % 3 != 0) rt::Fail(rt::ReadPastEnd, place);
    std::vector<Save::Staged> files;
    // Two files give six parts, so i is 0 and then 3.
    for (std::size_t i = 0; i < parts.size(); i += 3) {
        Save::Staged file;
        file.target = parts[i];
        file.backup = parts[i + 1];
        file.temp = parts[i + 2];
        // The journal has no field for this: an empty backup name is what tells that there was no
        // old file.
        file.existed = !file.backup.empty();
        const std::size_t slash = file.target.rfind('/');
        file.directory = slash == std::string::npos ? "."
                         : slash == 0               ? "/"
                                                    : file.target.substr(0, slash);
        file.place = place;
        files.push_back(file);
    }
    // Names that no save of ours writes are refused before anything is put back.
    if (!saverecord::AreFilesOfASave(files)) rt::Fail(rt::ReadPastEnd, place);
    return files;
}

void SyncDirectories(const std::vector<Save::Staged>& files, bool withJournal) {
    std::vector<std::string> synced;
    if (withJournal) {
        calls::SyncDirectory(".", JournalPlace());
        synced.emplace_back(".");
    }
    for (const Save::Staged& file : files) {
        if (std::find(synced.begin(), synced.end(), file.directory) != synced.end()) continue;
        // Several files may share a directory; a failed flush is then reported at the place of the
        // first of them.
        calls::SyncDirectory(file.directory, file.place);
        synced.push_back(file.directory);
    }
}

// What `renamed` says need not be known: a backup renamed over the file it is a second name
// of changes nothing, and is removed.
void PutBackOldFiles(std::vector<Save::Staged>& files) {
    for (Save::Staged& file : files) {
        // A backup that is named but missing can mean that an earlier, interrupted undo already
        // renamed it back, so the target is left alone.
        if (!file.backup.empty() && !Missing(file.backup)) {
            if (calls::RenameAs(file.backup, file.target, file.target) != 0) {
                FailErrno(errno, true, file.place);
            }
            unlink(file.backup.c_str());
        } else if (!file.existed && (file.renamed || Missing(file.temp))) {
            // With no old file to restore, a missing temporary file is the sign that its rename
            // took place, so the target is the new version.
            unlink(file.target.c_str());
        }
        unlink(file.temp.c_str());
        file.renamed = false;
    }
}

}  // namespace dosfile::savejournal
