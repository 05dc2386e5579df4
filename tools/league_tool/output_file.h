// Where an export goes: standard output, or a file named with -o, which may never be one of
// the files Pitchkeeper keeps.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace outputfile {

// True for a name the league directory keeps for itself, in any letter case: a league's
// files ("LeagInfo.", "LeagTabl.", "Fixtures.", "Scores." and a code), Settings.REC, LPT1,
// the save journal, and the dot-files a save or a journal leaves.
bool IsKeptName(std::string_view name);

// Refuses (73) an output path that is, or links to, a file the current directory (the
// league directory) keeps for itself. `path` is absolute; `shown` is as the user gave it.
void CheckTarget(const std::string& path, const std::string& shown);

// `bytes` to the file at `path` all or nothing; a failure refuses with 74 and leaves an
// earlier file whole.
void Write(const std::string& path, std::string_view bytes);

// `bytes` to standard output; a failed write refuses with 74.
void WriteStandard(std::ostream& out, std::string_view bytes);

// Refuses with 74 unless every write to `out` so far, and its flush, went through.
void CheckFlushed(std::ostream& out);

}  // namespace outputfile
