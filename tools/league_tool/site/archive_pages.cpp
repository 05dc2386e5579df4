/*
 * Builds the page of one archived season by joining the table, grid and moves sections that other
 * modules render.
 */
#include "site/archive_pages.h"

#include "league_export.h"
#include "season_moves.h"
#include "site/league_pages.h"
#include "site/site_names.h"

namespace archivepages {

seasonarchive::File SeasonPage(const siteframe::Frame& frame, const siterecord::Season& season,
                               const teamnames::Names& names) {
    // One link per team in the record's order, which has to match the order of names, as both go
    // to the same sections.
    std::vector<std::string> clubs;
    for (const siterecord::Team& t : season.teams)
        clubs.push_back(frame.root + sitenames::ClubPage(t.key));
    // Reads the current directory, so the season's archive folder must be current and its league
    // loaded.
    const std::string moves = seasonmoves::SiteSection();
    const std::string body =
        "<p>" + leagueexport::HtmlText(season.title) +
        " as it ended; each team's name leads to its seasons.</p>\n<h3>Final table</h3>\n" +
        leagueexport::TableHtmlSection(names, clubs) + "<h3>Results grid</h3>\n" +
        leaguepages::GridSection(names, clubs) +
        (moves.empty() ? "<p>The archive holds no record of who went up and down.</p>\n" : moves);
    return leaguepages::Text(sitenames::SeasonPage(season.startYear),
                             siteframe::Page(frame, "Season " + season.seasonText, body));
}

}  // namespace archivepages
