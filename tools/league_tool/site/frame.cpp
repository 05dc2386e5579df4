/*
 * Builds the HTML shell that the site's pages share, as plain string joining. Page sets the given
 * title, body and frame fields into one document and calls Nav twice, once for the links counted
 * from the site's top and once for those beside the page. Style gives the text of the style sheet
 * that the head links as style.css under the frame's root. No text is escaped here, so callers
 * must hand over names and titles that already are.
 */
#include "site/frame.h"

#include "league_export.h"

namespace siteframe {
namespace {

// Every rule the site adds to the export's style sheet is here.
const char* const SiteStyle =
    "nav{margin:1em 0}\n"
    "nav a{margin-right:1em;display:inline-block;padding:.2em 0}\n"
    "nav.site{margin-bottom:0}\n"
    "h2{margin-top:1.5em;font-size:1.1em}\n"
    "td.score{text-align:center;white-space:nowrap}\n"
    // A day's date heads its latest results from their first row.
    "table.latest tbody th{text-align:left;vertical-align:top}\n"
    "table.grid td,table.grid th{text-align:center}\n"
    "table.grid td.self{background:#ccc}\n"
    // The grid's home teams stay in view while it scrolls across.
    "table.grid tbody th,table.grid thead th:first-child{position:sticky;left:0}\n"
    "span.form{font-family:monospace;font-size:1.2em;letter-spacing:.2em}\n"
    "caption{text-align:left;font-weight:bold;padding:.25em 0}\n"
    "section.division{margin-bottom:2em}\n"
    "footer{margin-top:3em;color:#555;font-size:.9em}\n"
    // Shown only when the keyboard reaches it.
    "a.skip{position:absolute;left:-100em}\n"
    "a.skip:focus{position:static}\n"
    "@media (prefers-color-scheme:dark){table.grid td.self{background:#3a3d44}"
    "footer{color:#b4b4b4}}\n"
    // On paper the grid takes a page across, small enough for every column.
    "@media print{table.grid td.self{background:#ccc}footer{color:#000}"
    "table.grid tbody th,table.grid thead th:first-child{position:static}"
    "body:has(table.grid){page:across}table.grid{font-size:7pt}table.grid td,table.grid "
    "th{padding:.15em .25em}@page across{size:landscape}}\n";

// The links come in the order given, each href behind `prefix`; label, href and text go in as they
// stand.
std::string Nav(const char* cls, const char* label, const std::string& prefix,
                const std::vector<Link>& links) {
    // No links give no <nav> at all, so a page without division pages gets no empty landmark. The
    // early return also keeps pop_back below from cutting into the opening tag.
    if (links.empty()) return "";
    std::string nav = "<nav class=\"" + std::string(cls) + "\" aria-label=\"" + label + "\">";
    for (const Link& l : links) nav += "<a href=\"" + prefix + l.href + "\">" + l.text + "</a> ";
    // Drops the space written after the last link.
    nav.pop_back();
    return nav + "</nav>\n";
}

}  // namespace

// An empty subline leaves its paragraph out. The site links take frame.root in front, the
// division's pages take nothing, as they lie in the page's own folder.
std::string Page(const Frame& frame, const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<title>" +
           title + " - " + frame.titleTail + "</title>\n<link rel=\"stylesheet\" href=\"" +
           frame.root +
           "style.css\">\n</head>\n<body>\n<a class=\"skip\" href=\"#main\">Skip to the page's "
           "content</a>\n<header>\n<h1>" +
           frame.heading + "</h1>\n" +
           (frame.subline.empty() ? "" : "<p class=\"season\">" + frame.subline + "</p>\n") +
           Nav("site", "The competition", frame.root, frame.site) +
           Nav("pages", "This division", "", frame.pages) + "</header>\n<main id=\"main\">\n<h2>" +
           title + "</h2>\n" + body +
           "</main>\n<footer>\n<p>Written by pitchkeeper-league.</p>\n</footer>\n</body>\n"
           "</html>\n";
}

std::string Style() {
    // The site's rules must come second: between rules of equal weight the later one wins in CSS.
    return leagueexport::Style() + SiteStyle;
}

std::string Wide(const std::string& table) {
    return "<div class=\"wide\">\n" + table + "</div>\n";
}

}  // namespace siteframe
