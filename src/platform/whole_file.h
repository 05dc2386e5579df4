// A file outside the league's own set written all or nothing: an export's output file, which
// may live anywhere the user names.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace wholefile {

// Replaces (or creates) the file at `path` with `bytes`: written to a temporary dot-file
// beside it, flushed to disk, renamed over it and the directory flushed, so a failure at any
// step leaves an earlier file whole and no temporary file behind. A symbolic link is
// followed and stays; an existing file keeps its permissions. A path that names a device or
// a pipe (/dev/null, a FIFO) is written straight into, as it cannot be replaced. Gives 0, or
// the errno of the step that failed.
int WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes);

// For a folder filled under a hidden name before it is renamed into place (an archive, a web
// site): a new file at `path`, which must not exist, holding `bytes` in full, flushed to
// disk. Gives 0, or the errno of the step that failed.
int WriteNewFile(const std::string& path, std::span<const std::uint8_t> bytes);

// The same for a folder of many new files (a web site), in two steps: each file written in
// full with its writing to disk begun but not waited for, then, once all are written,
// FlushFile on each. The file system then takes them in a few commits instead of one a
// file, and a folder is renamed into place only after both steps for every file in it.
// Each gives 0, or the errno of the step that failed.
int WriteNewFileUnflushed(const std::string& path, std::span<const std::uint8_t> bytes);
int FlushFile(const std::string& path);

// Flushes a directory's entries to disk. Gives 0, or the errno of the step that failed.
int SyncDirectory(const std::string& directory);

// A new directory made from `pattern` (ending in XXXXXX, which it fills in), with the mode a
// new directory gets under the user's umask (0755 under 022), not mkdtemp's 0700. Gives 0,
// or the errno of the step that failed.
int MakeTemporaryDirectory(std::string& pattern);

// rename(2). Gives 0, or its errno.
int Rename(const std::string& from, const std::string& to);

// These three, WriteNewFile, WriteNewFileUnflushed and FlushFile go through the file services' test
// seam, each step numbered as a save's are, so that a test can stop the program at any of them.

}  // namespace wholefile
