// The help file "LeagHelp.TXT" and its viewer: one section of the file, thirty lines to a
// page, with page, print and exit buttons.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ui/popup_menu.h"

namespace help {

// The section in memory while a viewer is open.
struct HelpFile {
    std::string fileName;            // "LeagHelp.TXT"
    std::string context;             // upper case
    std::vector<std::string> lines;  // the section's text lines, each at most 255 characters
    int lineCount = 0;
    // Set when the section could not be loaded; lines then hold the message shown instead,
    // and nothing is printed.
    bool missing = false;
};

void BindHelpFile();  // records "LeagHelp.TXT"; opens nothing
const std::string& HelpFileName();
const HelpFile& CurrentHelp();

// The whole viewer for a screen's context; the screen and text state are as before on return.
void ShowHelp(const std::string& context);
// Runs a pop-up menu over the screen of `context`: F1 there shows that screen's help, and
// the menu opens again. The menu's answer.
std::string RunMenu(popup::PopupMenu& menu, const std::string& context);

// Reads the context's section into memory and returns its line count. A help file that is
// missing or unreadable, or a context it does not hold, gives 0 lines with `missing` set and
// the message in `lines`.
int LoadHelpSection(const std::string& context);
// The same from the help file's bytes: the section of `context`, or 0 lines with `missing`
// set when the bytes do not hold it.
int ParseHelpSection(std::span<const std::uint8_t> bytes, const std::string& context);
void PrintHelpSection();
void ReleaseHelpSection();

// The marker rule: `line` starts the section of `context` (upper case) when its first 12
// characters are ".." and the context.
bool IsMarker(const std::string& line, const std::string& context);
// A section line as it goes to paper: every "~" dropped.
std::string PaperLine(const std::string& line);

}  // namespace help
