// The frame of every page of the site: the head with the one style sheet, the header with
// the heading and the navigation, the page's own content in <main>, the footer. Every page
// is built through Page, so that a rule of the frame holds on all of them.
#pragma once

#include <string>
#include <vector>

namespace siteframe {

struct Link {
    std::string href;
    std::string text;  // escaped
};

struct Frame {
    std::string root;         // the way from the page to the site's top: "" or "../"
    std::string heading;      // escaped: the page's <h1>
    std::string subline;      // escaped: the line under it ("Season 2004-05, ..."), or ""
    std::string titleTail;    // escaped: after the page's title in <title>
    std::vector<Link> site;   // the divisions and the clubs, from the top (hrefs from root)
    std::vector<Link> pages;  // the division's own pages (hrefs from the page)
};

// The page: its title (escaped) as <h2> and in <title>, then `body`.
std::string Page(const Frame& frame, const std::string& title, const std::string& body);

// The site's one style sheet: the HTML export's, and the site's rules after it.
std::string Style();

// A table wide enough to scroll inside its own box on a narrow screen.
std::string Wide(const std::string& table);

}  // namespace siteframe
