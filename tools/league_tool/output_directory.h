// A directory the tool writes whole, as a web site: filled under a hidden name beside it and
// put in its place in one step. A directory is replaced only when it is empty or holds the
// kind's marker file and nothing but the names that kind writes, so that a user's own files
// are never swapped out and removed.
#pragma once

#include <string>
#include <vector>

#include "season_archive.h"

namespace outputdirectory {

// What a directory of one kind holds: its marker (written into every such directory, its
// text naming what wrote it), every name it may hold besides, exact or a pattern of
// fnmatch(3) ("team-*.html"), and the folders it may hold: each named by folderCharacters
// alone, at most folderLength of them, and holding only files of those names.
struct Kind {
    std::string marker;  // ".pitchkeeper-site"
    std::string markerText;
    std::vector<std::string> names;
    std::string folderCharacters;
    std::size_t folderLength = 0;
};

// Writes `files` (a name "FOLDER/NAME" in a folder of its own) and the marker into `directory`
// (absolute, or relative to the current directory), all or nothing, an earlier directory of the
// kind there swapped out and removed. A symbolic link is followed and stays. Refuses (73) the
// league directory, a file, a link to nothing, and a directory holding anything that is not the
// kind's; a failing step refuses with 74, naming `what` ("the site") and the path. Folders a killed
// run left beside it are removed first. The files and folders get the modes the user's umask gives
// new ones.
void Replace(const std::string& directory, const std::vector<seasonarchive::File>& files,
             const Kind& kind, const std::string& what);

// Removes the folders "PREFIX" + six characters (and the same + ".old") in `parent` that a
// killed run left, with what they hold.
void RemoveLeftovers(const std::string& parent, const std::string& prefix);

}  // namespace outputdirectory
