// The archive of finished seasons: archive/CODE-YEAR/ in the league directory, holding the
// season's four league files, its names file, its exports and a Settings.REC naming it, so
// that "pitchkeeper archive/CODE-YEAR" opens the season as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "league/league_data.h"

namespace seasonarchive {

struct File {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

struct Folder {
    std::string path;  // "archive/CODE-YEAR"
    std::vector<File> files;
};

// "archive/" + code + "-" + the season's first year.
std::string FolderName(const league::LeagueCode& code, int seasonStartYear);

// The folder for the league in memory, read from the current directory: its league files
// as they are on disk, its names file and the help file when there are any, the table as
// CSV, printed text (code page 437) and HTML, the fixtures as CSV, and a Settings.REC with
// the directory's display choices naming the league.
Folder FolderOfLeague(bool divisionLines);

// Writes every folder, all or nothing: each is filled and flushed under a hidden name in
// archive/ and renamed into place only when all are; any failure removes what was made and
// stops with the failing operation's code. A folder that holds exactly what it would write
// (left by a run killed before the new season was saved) is taken over; any other folder
// there already is refused (73). Hidden folders a killed run left in archive/ are removed.
void Write(const std::vector<Folder>& folders);

}  // namespace seasonarchive
