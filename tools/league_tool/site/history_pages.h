// The pages across seasons: a division's seasons kept and its all-time table, and a page
// per club with its seasons in every division.
#pragma once

#include <string>
#include <vector>

#include "season_archive.h"
#include "site/clubs.h"
#include "site/frame.h"
#include "site/season_record.h"

namespace historypages {

inline constexpr const char* DivisionPage = "history.html";
inline constexpr const char* ClubsPage = "clubs.html";

// One line of a division's all-time table: every season the club played in it.
struct AllTime {
    std::string key, name;
    int seasons = 0, titles = 0;
    int won = 0, drawn = 0, lost = 0, goalsFor = 0, goalsAgainst = 0;
    int points = 0;
};

// The all-time table of the division `code` over `seasons` (this one as it stands too),
// its points at `pointsForWin` for a win and 1 for a draw, deductions left out, titles the
// archived seasons finished top; best first.
std::vector<AllTime> AllTimeTable(const std::vector<siterecord::Season>& seasons,
                                  const std::string& code, int pointsForWin);

// history.html of the division `code`, named within its folder.
seasonarchive::File DivisionHistory(const siteframe::Frame& frame,
                                    const std::vector<siterecord::Season>& seasons,
                                    const std::string& code);

// club-SLUG.html for every club and clubs.html listing them, at the site's top.
std::vector<seasonarchive::File> ClubPages(const siteframe::Frame& frame,
                                           const std::vector<siterecord::Season>& seasons,
                                           const std::vector<siteclubs::Club>& clubs);

}  // namespace historypages
