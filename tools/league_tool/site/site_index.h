// The top page of a site of the whole competition: each division with its name, its
// leader, its last results and its next matches, and the divisions kept only in the
// archive.
#pragma once

#include <vector>

#include "season_archive.h"
#include "site/frame.h"
#include "site/season_record.h"

namespace siteindex {

// index.html at the site's top, from every season read (this season's of each league first
// in code order, then the archived).
seasonarchive::File Page(const siteframe::Frame& frame,
                         const std::vector<siterecord::Season>& seasons);

}  // namespace siteindex
