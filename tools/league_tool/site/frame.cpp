#include "site/frame.h"

#include "league_export.h"

namespace siteframe {
namespace {

// Every rule the site adds to the export's style sheet is here.
const char* const SiteStyle =
    "nav{margin:1em 0}\n"
    "nav a{margin-right:1em}\n"
    "nav.site{margin-bottom:0}\n"
    "th a,th a:visited{color:#fff}\n"
    "h2{margin-top:1.5em;font-size:1.1em}\n"
    "td.score{text-align:center;white-space:nowrap}\n"
    "table.grid td,table.grid th{text-align:center}\n"
    "table.grid td.self{background:#ccc}\n"
    "span.form{font-family:monospace;font-size:1.2em;letter-spacing:.2em}\n"
    "caption{text-align:left;font-weight:bold;padding:.25em 0}\n"
    "div.wide{overflow-x:auto}\n"
    "section.division{margin-bottom:2em}\n"
    "footer{margin-top:3em;color:#555;font-size:.9em}\n";

std::string Nav(const char* cls, const char* label, const std::string& prefix,
                const std::vector<Link>& links) {
    if (links.empty()) return "";
    std::string nav = "<nav class=\"" + std::string(cls) + "\" aria-label=\"" + label + "\">";
    for (const Link& l : links) nav += "<a href=\"" + prefix + l.href + "\">" + l.text + "</a> ";
    nav.pop_back();
    return nav + "</nav>\n";
}

}  // namespace

std::string Page(const Frame& frame, const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<title>" +
           title + " - " + frame.titleTail + "</title>\n<link rel=\"stylesheet\" href=\"" +
           frame.root + "style.css\">\n</head>\n<body>\n<header>\n<h1>" + frame.heading +
           "</h1>\n" +
           (frame.subline.empty() ? "" : "<p class=\"season\">" + frame.subline + "</p>\n") +
           Nav("site", "The competition", frame.root, frame.site) +
           Nav("pages", "This division", "", frame.pages) + "</header>\n<main>\n<h2>" + title +
           "</h2>\n" + body +
           "</main>\n<footer>\n<p>Written by pitchkeeper-league.</p>\n</footer>\n</body>\n"
           "</html>\n";
}

std::string Style() {
    return leagueexport::Style() + SiteStyle;
}

std::string Wide(const std::string& table) {
    return "<div class=\"wide\">\n" + table + "</div>\n";
}

}  // namespace siteframe
