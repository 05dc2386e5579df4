// Inside the file services only: the journal of a save of several files, shared by the save
// that writes it and the recovery that reads it after a crash.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos_file.h"

namespace dosfile::savejournal {

inline const std::string Journal(JournalName);

rt::Place JournalPlace();  // "Save .Pitchkeeper.save"

// For each file its name, its backup (empty when there was no old file) and its temporary
// file, each ended by a NUL, which no path contains.
std::vector<std::uint8_t> JournalBytes(const std::vector<Save::Staged>& files);
// The files of a journal; anything but a whole journal stops the program with 100 at `place`.
std::vector<Save::Staged> ParseJournal(const std::vector<std::uint8_t>& bytes,
                                       const rt::Place& place);

// Each directory of the files once, the current one (the journal's) first when
// `withJournal`.
void SyncDirectories(const std::vector<Save::Staged>& files, bool withJournal);
// Every file of the save back to its old version, from its backup; a file that had none is
// removed again once its new version is in place.
void PutBackOldFiles(std::vector<Save::Staged>& files);

}  // namespace dosfile::savejournal
