// Inside the file services only: whether the files a save's journal lists are ones that a
// save writes, so that recovery after a crash acts on nothing else.
#pragma once

#include <vector>

#include "platform/dos_file.h"

namespace dosfile::saverecord {

// True when every file is a file of the current directory, or the file behind a link there,
// listed once; its temporary file is ".NAME.XXXXXX" beside it, its backup (when it has one)
// that name with ".old" and a plain file unless already gone, and the journal is not one of
// them. A journal planted or garbled could otherwise rename or remove any file the user may
// write.
bool AreFilesOfASave(const std::vector<Save::Staged>& files);

}  // namespace dosfile::saverecord
