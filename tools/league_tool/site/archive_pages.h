// The page of a season kept in the archive: its final table with its marks, its results
// grid and who went up and down (the archive's Moves file), from the archived league in
// memory, read inside its folder.
#pragma once

#include "season_archive.h"
#include "site/frame.h"
#include "site/season_record.h"
#include "team_names.h"

namespace archivepages {

// "season-YEAR.html", named within the division's folder; each team a link to its club's
// page.
seasonarchive::File SeasonPage(const siteframe::Frame& frame, const siterecord::Season& season,
                               const teamnames::Names& names);

}  // namespace archivepages
