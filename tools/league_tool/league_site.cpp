#include "league_site.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "charset.h"
#include "league/league_data.h"
#include "league/league_info.h"
#include "league_dir.h"
#include "league_export.h"
#include "league_set.h"
#include "output_directory.h"
#include "platform/dos_file.h"
#include "refusal.h"
#include "site/archive_pages.h"
#include "site/clubs.h"
#include "site/frame.h"
#include "site/head_to_head.h"
#include "site/history_pages.h"
#include "site/league_pages.h"
#include "site/season_record.h"
#include "site/site_index.h"
#include "site/site_names.h"

namespace leaguesite {
namespace {

using seasonarchive::File;
using siterecord::Season;

std::string E(std::string_view utf8) {
    return leagueexport::HtmlText(utf8);
}

// A division of the site: its code, its folder and the name its pages go under.
struct Division {
    std::string code;
    std::string name;  // UTF-8: this season's league name, else the latest archived one's
    bool current = false;
};

// The site as it is put together: one league's (at the top) or the whole competition's.
struct Builder {
    bool whole = false;
    std::vector<Division> divisions;
    std::vector<File> files;
    std::vector<Season> seasons;
    siteclubs::Aliases aliases;

    // The season of the league in memory, its teams known by their clubs.
    Season Take(const teamnames::Names& names, bool archived) const {
        Season season = siterecord::OfLeague(names, archived);
        season.place = Place(season.code);
        for (siterecord::Team& t : season.teams) t.key = siteclubs::ClubOf(aliases, t.key);
        return season;
    }

    std::string Place(const std::string& code) const {
        return whole ? sitenames::DivisionFolder(code) + "/" : "";
    }
    const Division& DivisionOf(const std::string& code) const {
        return *std::find_if(divisions.begin(), divisions.end(),
                             [&](const Division& d) { return d.code == code; });
    }
    std::vector<siteframe::Link> SiteLinks() const {
        std::vector<siteframe::Link> links;
        if (whole) {
            links.push_back({"index.html", "All divisions"});
            for (const Division& d : divisions)
                links.push_back(
                    {Place(d.code) + (d.current ? "index.html" : "history.html"), E(d.name)});
        }
        links.push_back({historypages::ClubsPage, "Clubs"});
        return links;
    }
    // The frame of a division's pages.
    siteframe::Frame DivisionFrame(const Division& d, const std::string& subline,
                                   const std::string& title) const {
        siteframe::Frame frame{whole ? "../" : "", E(d.name), subline, E(title), SiteLinks(), {}};
        frame.pages = leaguepages::Navigation(true);
        if (!d.current) frame.pages = {{historypages::DivisionPage, "Past seasons"}};
        return frame;
    }
    siteframe::Frame TopFrame() const {
        if (!whole) {
            const Division& d = divisions.front();
            siteframe::Frame frame = DivisionFrame(d, "", d.name);
            frame.root = "";
            for (siteframe::Link& l : frame.pages) l.href = Place(d.code) + l.href;
            return frame;
        }
        return {"", "All divisions", "", "All divisions", SiteLinks(), {}};
    }
    void Add(const std::string& code, std::vector<File> pages) {
        for (File& f : pages) {
            f.name = Place(code) + f.name;
            files.push_back(std::move(f));
        }
    }
};

// This season of the league in memory: its pages, and its season for the pages across seasons.
void AddCurrent(Builder& site, const teamnames::Names& names) {
    Season season = site.Take(names, false);
    const siteframe::Frame frame = site.DivisionFrame(site.DivisionOf(season.code),
                                                      E(leagueexport::SeasonLine()), season.title);
    site.Add(season.code, leaguepages::Pages(frame, season, names));
    site.seasons.push_back(std::move(season));
}

// An archived season in memory, read inside its folder.
void AddArchived(Builder& site, const teamnames::Names& names) {
    Season season = site.Take(names, true);
    siteframe::Frame frame =
        site.DivisionFrame(site.DivisionOf(season.code),
                           "Season " + E(season.seasonText) + ", as it ended", season.title);
    frame.heading = E(season.name);  // the league's name that season
    site.Add(season.code, {archivepages::SeasonPage(frame, season, names)});
    site.seasons.push_back(std::move(season));
}

// The pages across seasons, the top page and the style sheet, once every season is in.
std::vector<File> Finish(Builder& site) {
    for (const Division& d : site.divisions)
        site.Add(d.code, {historypages::DivisionHistory(site.DivisionFrame(d, "", d.name),
                                                        site.seasons, d.code)});
    const std::vector<siteclubs::Club> clubs = siteclubs::Clubs(site.seasons);
    const siteframe::Frame top = site.TopFrame();
    for (File& f : historypages::ClubPages(top, site.seasons, clubs)) site.files.push_back(f);
    for (File& f : headtohead::Pages(top, site.seasons, clubs)) site.files.push_back(f);
    if (site.whole) site.files.push_back(siteindex::Page(top, site.seasons));
    site.files.insert(site.files.begin(), leaguepages::Text("style.css", siteframe::Style()));
    return std::move(site.files);
}

std::string LeagueName() {
    return charset::Cp437ToUtf8(charset::Printable(league::Current().params.leagueName));
}

// A season kept in archive/: its folder, its league, and what the navigation and the
// matching of clubs need before it is read whole.
struct Kept {
    std::filesystem::path folder;
    std::string code;
    int year = 0;
    std::string name;
};

// The names file of the league `code` here, if there is one (its faults are check's to tell).
void AddNamesFile(const std::string& code, std::vector<siteclubs::NamesFile>& files) {
    const auto entry = dosfile::FindFile(teamnames::FileName(code));
    if (!entry) return;
    const std::vector<std::uint8_t> bytes = dosfile::ReadFile(*entry, "ReadNames");
    std::vector<std::string> faults;
    files.push_back({teamnames::Parse(std::string(bytes.begin(), bytes.end()), faults)});
}

// The archived seasons of the league `code` (every one without), oldest first, with their
// names files added to `files`.
std::vector<Kept> Archived(const std::optional<league::LeagueCode>& code,
                           std::vector<siteclubs::NamesFile>& files) {
    std::vector<Kept> kept;
    for (const std::filesystem::path& folder : leagueset::ArchiveFolders()) {
        const leagueset::InDirectory inside(folder);
        for (const std::string& c : leagueset::LeagueCodes()) {
            if (code && c != *code) continue;
            leagueinfo::ReadLeagueInfo(c);
            kept.push_back({folder, c, league::Current().params.seasonStartYear, LeagueName()});
        }
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) {
        return a.year != b.year ? a.year < b.year : a.code < b.code;
    });
    for (const Kept& k : kept) {
        const leagueset::InDirectory inside(k.folder);
        AddNamesFile(k.code, files);
    }
    return kept;
}

void OpenLeague(const std::string& code, bool withJournal, std::ostream& said) {
    if (withJournal) {
        leaguedir::OpenCode(code, leaguedir::Access::Read, said);
    } else {
        leagueinfo::ReadLeagueFiles(code);
    }
}

outputdirectory::Kind SiteKind(const std::string& leagues) {
    outputdirectory::Kind kind;
    kind.marker = std::string(Marker);
    kind.markerText = "A web site of the league" +
                      std::string(leagues.find(',') == std::string::npos ? " " : "s ") + leagues +
                      ", written by pitchkeeper-league export site, which replaces it whole.\n";
    kind.names = {"style.css",    "index.html",    "results.html", "fixtures.html", "grid.html",
                  "history.html", "clubs.html",    "calendar.ics", "league.json",   "team-*.html",
                  "team-*.ics",   "season-*.html", "club-*.html",  "h2h-*.html"};
    kind.folderCharacters = std::string(sitenames::FolderCharacters);
    kind.folderLength = sitenames::FolderLength;
    return kind;
}

}  // namespace

std::vector<File> Pages(const teamnames::Names& names) {
    Builder site;
    site.aliases = siteclubs::AliasesOf({{names}});
    site.divisions.push_back({league::Current().params.leagueCode, LeagueName(), true});
    AddCurrent(site, names);
    return Finish(site);
}

std::vector<File> Read(const std::optional<league::LeagueCode>& code, bool withJournal,
                       std::ostream& said) {
    Builder site;
    site.whole = !code;
    const std::vector<std::string> codes =
        code ? std::vector<std::string>{*code} : leagueset::LeagueCodes();
    if (codes.empty())
        leaguetool::Refuse(leaguetool::NoInputStatus,
                           "there is no league here (no LeagInfo file) to make a site of");
    // First what every page needs: the divisions' names for the navigation, the names files
    // for the clubs.
    std::vector<siteclubs::NamesFile> namesFiles;
    const std::vector<Kept> archived = Archived(code, namesFiles);
    for (const std::string& c : codes) {
        leagueinfo::ReadLeagueInfo(c);
        site.divisions.push_back({c, LeagueName(), true});
        AddNamesFile(c, namesFiles);
    }
    site.aliases = siteclubs::AliasesOf(namesFiles);
    for (auto k = archived.rbegin(); k != archived.rend(); ++k)
        if (std::none_of(site.divisions.begin(), site.divisions.end(),
                         [&](const Division& d) { return d.code == k->code; }))
            site.divisions.push_back({k->code, k->name, false});
    for (const Kept& k : archived) {
        const leagueset::InDirectory inside(k.folder);
        OpenLeague(k.code, withJournal, said);
        AddArchived(site, teamnames::ForLeague(teamnames::Use::Showing));
    }
    // The leagues last, so that the league in memory after is the (last) league's.
    for (const std::string& c : codes) {
        OpenLeague(c, withJournal, said);
        AddCurrent(site, teamnames::ForLeague(teamnames::Use::Showing));
    }
    return Finish(site);
}

void Write(const std::string& directory, const std::vector<File>& pages,
           const std::string& leagues) {
    outputdirectory::Replace(directory, pages, SiteKind(leagues), "the site");
}

void Write(const std::string& directory, const std::vector<File>& pages) {
    Write(directory, pages, league::Current().params.leagueCode);
}

}  // namespace leaguesite
