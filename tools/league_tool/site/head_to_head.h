// A page for every two clubs that met: that shared a season of a division, so that the
// site holds a page for each pair the club and team pages link and for no other. Every
// match between them kept, in the archives and this season, with its date and score, and
// the sum of them: won, drawn, lost and the goals, from the first club's side.
#pragma once

#include <vector>

#include "season_archive.h"
#include "site/clubs.h"
#include "site/frame.h"
#include "site/season_record.h"

namespace headtohead {

// h2h-SLUG--SLUG.html at the site's top, one a pair.
std::vector<seasonarchive::File> Pages(const siteframe::Frame& frame,
                                       const std::vector<siterecord::Season>& seasons,
                                       const std::vector<siteclubs::Club>& clubs);

}  // namespace headtohead
