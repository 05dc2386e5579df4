#include "help/help.h"

#include <algorithm>
#include <new>

#include "platform/dos_file.h"
#include "platform/runtime_error.h"
#include "platform/speaker.h"
#include "platform/video.h"
#include "print/printer.h"
#include "ui/button_bar.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/text.h"

namespace help {
namespace {

constexpr std::size_t MarkerLength = 12;
constexpr int PageLines = 30;
constexpr int PageStep = 25;
// A notch of the mouse wheel scrolls this many lines, as most programs do, rather than a
// page: a turn of several notches would otherwise leap past the lines it meant to show.
constexpr int WheelLines = 3;
constexpr int Normal = 2;      // green
constexpr int Highlight = 15;  // bright white
constexpr char Tilde = '~';

HelpFile& File() {
    static HelpFile file;
    return file;
}

// Walks the file's lines one at a time, each without its line end (CR LF or a lone LF) and
// cut to 255 characters: only the section asked for is ever held, however large the file.
struct LineReader {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;

    bool Next(std::string& line) {
        if (at >= bytes.size()) return false;
        const auto* begin = bytes.data() + at;
        const auto* end = std::find(begin, bytes.data() + bytes.size(), '\n');
        std::size_t length = static_cast<std::size_t>(end - begin);
        at += length + 1;
        if (length > 0 && begin[length - 1] == '\r') --length;
        line.assign(reinterpret_cast<const char*>(begin), std::min(length, text::MaxText));
        return true;
    }
};

// Empties the section in memory for a new request.
void StartSection(const std::string& context) {
    HelpFile& f = File();
    f.context = text::UpperCase(context);
    f.lines.clear();
    f.lineCount = 0;
    f.missing = false;
}

// A section that cannot be shown: its message stands in the window instead.
int Missing(const std::string& message) {
    HelpFile& f = File();
    f.lines = {message};
    f.lineCount = 0;
    f.missing = true;
    return 0;
}

void Tone() {
    speaker::Sound(220);
    speaker::Delay(200);
    speaker::NoSound();
}

// Writes one section line after a blank, "~" switching the highlight and "~~" standing for a
// "~"; the highlight carries on into the following lines.
void ShowHelpLine(const std::string& line, int& colour) {
    video::TextColor(colour);
    video::Write(" ");
    std::size_t at = 0;
    for (;;) {
        const std::size_t tilde = line.find(Tilde, at);
        if (tilde == std::string::npos) {
            video::Write(std::string_view(line).substr(at));
            break;
        }
        video::Write(std::string_view(line).substr(at, tilde - at));
        at = tilde + 1;
        if (at < line.size() && line[at] == Tilde) {
            video::Write("~");
            ++at;
        } else {
            colour = colour == Normal ? Highlight : Normal;
            video::TextColor(colour);
        }
    }
    video::WriteLn();
}

// The highlight in force at the start of line `top` (1-based): a page always shows the same
// colours however it was reached.
int ColourBefore(int top) {
    int colour = Normal;
    const HelpFile& f = File();
    for (int i = 0; i < top - 1 && i < f.lineCount; ++i) {
        const std::string& line = f.lines[static_cast<std::size_t>(i)];
        for (std::size_t at = 0; at < line.size(); ++at) {
            if (line[at] != Tilde) continue;
            if (at + 1 < line.size() && line[at + 1] == Tilde) {
                ++at;
            } else {
                colour = colour == Normal ? Highlight : Normal;
            }
        }
    }
    return colour;
}

void ShowPage(int top) {
    video::ClrScr();
    const HelpFile& f = File();
    if (f.missing) {
        // From the window's first column, unlike a section's lines.
        video::TextColor(Normal);
        video::Write(f.lines.front());
        return;
    }
    int colour = ColourBefore(top);
    for (int i = top; i < top + PageLines && i <= f.lineCount; ++i)
        ShowHelpLine(f.lines[static_cast<std::size_t>(i - 1)], colour);
    video::TextColor(Normal);
}

std::string PageButtons(int lineCount) {
    buttons::ButtonBar bar;
    buttons::InitButtonBar(bar);
    if (lineCount > PageLines) {
        buttons::AddButton("pageup", 10, 37, -1, -1, "\x1E\x1E\x1E~Page Up", -1, -1, bar);
        buttons::AddButton("pagedown", 20, 37, -1, -1, "\x1F\x1F\x1F~Page Down", -1, -1, bar);
        buttons::AddKey(keys::Scan(keycode::PageUp), "pageup", bar);
        buttons::AddKey(keys::Scan(keycode::PageDown), "pagedown", bar);
        buttons::AddKey(keys::Scan(keycode::WheelUp), "wheelup", bar);
        buttons::AddKey(keys::Scan(keycode::WheelDown), "wheeldown", bar);
        buttons::AddKey(keys::Scan(keycode::Up), "lineup", bar);
        buttons::AddKey(keys::Scan(keycode::Down), "linedown", bar);
        buttons::AddKey(keys::Scan(keycode::Home), "firstpage", bar);
        buttons::AddKey(keys::Scan(keycode::End), "lastpage", bar);
        buttons::SetKeyBar({{"PgUp/PgDn", "page"},
                            {"Up/Down", "line"},
                            {"Home/End", "first/last"},
                            {"P", "print"},
                            {"Esc/Q", "leave"}},
                           bar);
    } else {
        buttons::SetKeyBar({{"P", "print"}, {"Esc/Q", "leave"}}, bar);
    }
    buttons::AddButton("printhelp", 39, 37, -1, -1, "Print~Help Text~on Printer", 4, 7, bar);
    buttons::AddButton("exithelp", 56, 37, -1, -1, "Exit Help~and Return~to Pitchkeeper", -1, 3,
                       bar);
    buttons::AddKey(keys::Char('p'), "printhelp", bar);
    buttons::AddKey(keys::Char('q'), "exithelp", bar);
    buttons::SetEscapeButton("exithelp", bar);
    std::string choice = buttons::WaitForClick(bar);
    buttons::FreeButtonBar(bar);
    return choice;
}

}  // namespace

void BindHelpFile() {
    File().fileName = "LeagHelp.TXT";
}

const std::string& HelpFileName() {
    return File().fileName;
}

const HelpFile& CurrentHelp() {
    return File();
}

bool IsMarker(const std::string& line, const std::string& context) {
    // A shorter name must match the whole line; a name of ten characters leaves the rest of
    // the line free; a longer one can never match.
    return line.substr(0, MarkerLength) == ".." + context;
}

std::string PaperLine(const std::string& line) {
    std::string paper;
    std::copy_if(line.begin(), line.end(), std::back_inserter(paper),
                 [](char c) { return c != Tilde; });
    return paper;
}

int LoadHelpSection(const std::string& context) {
    // The file is read afresh on every request, so a help file edited while the program runs
    // is seen at once. A file that cannot be read is reported in the viewer: ending the
    // program here would lose every result entered since it started.
    std::vector<std::uint8_t> bytes;
    try {
        bytes = dosfile::ReadFile(File().fileName, "LoadHelpSection");
    } catch (const rt::FatalError& error) {
        StartSection(context);
        return Missing("The help file " + File().fileName + " cannot be read (error " +
                       std::to_string(error.code) + ").");
    }
    return ParseHelpSection(bytes, context);
}

int ParseHelpSection(std::span<const std::uint8_t> bytes, const std::string& context) {
    StartSection(context);
    HelpFile& f = File();
    LineReader reader{bytes};
    std::string line;
    bool found = false;
    while (!found && reader.Next(line)) found = IsMarker(line, f.context);
    // A marker on the file's last line counts as not found, as the file ends there.
    if (!found || reader.at >= bytes.size())
        return Missing("Help context " + f.context + " not found in help file " + f.fileName);
    // A section too large for memory is reported like any help file that cannot be used:
    // ending the program here would lose every result entered since it started.
    try {
        while (reader.Next(line) && line.compare(0, 2, "..") != 0) f.lines.push_back(line);
    } catch (const std::bad_alloc&) {
        f.lines.clear();
        f.lines.shrink_to_fit();
        return Missing("The help file " + f.fileName + " cannot be read (error " +
                       std::to_string(rt::HeapOverflow) + ").");
    }
    f.lineCount = static_cast<int>(f.lines.size());
    return f.lineCount;
}

void PrintHelpSection() {
    const HelpFile& f = File();
    printer::OpenPrinterChannel();
    for (int i = 0; i < f.lineCount; ++i)
        printer::WriteLine(PaperLine(f.lines[static_cast<std::size_t>(i)]));
    // The work area a printer message clears stands blue while the message is shown.
    video::TextBackground(1);
    printer::CheckPrinterResult();
    video::TextBackground(0);
    printer::ClosePrinterChannel();
}

void ReleaseHelpSection() {
    HelpFile& f = File();
    f.lines.clear();
    f.lineCount = 0;
    f.missing = false;
}

std::string RunMenu(popup::PopupMenu& menu, const std::string& context) {
    for (;;) {
        const std::string choice = popup::RunPopupMenu(menu);
        if (choice != popup::HelpRequest) return choice;
        ShowHelp(context);
        keys::NoteAnswer(true);  // opened again by a key: its first item highlighted
    }
}

void ShowHelp(const std::string& context) {
    screen::SavedScreen saved = screen::SaveScreen();
    const screen::TextState state = screen::SaveTextState();
    screen::ClearArea(0, 0, 0, 0);
    video::Window(5, 5, 75, 35);
    video::TextColor(Normal);
    video::TextBackground(0);
    const int count = LoadHelpSection(context);
    const int lastTop = std::max(1, count - (PageLines - 1));
    int top = 1;
    for (bool first = true;; first = false) {
        ShowPage(top);
        if (first && CurrentHelp().missing) Tone();
        const std::string choice = PageButtons(count);
        if (choice == "PAGEUP") top -= PageStep;
        if (choice == "PAGEDOWN") top += PageStep;
        if (choice == "WHEELUP") top -= WheelLines;
        if (choice == "WHEELDOWN") top += WheelLines;
        if (choice == "LINEUP") --top;
        if (choice == "LINEDOWN") ++top;
        if (choice == "FIRSTPAGE") top = 1;
        if (choice == "LASTPAGE") top = lastTop;
        if (choice == "PRINTHELP") PrintHelpSection();
        if (choice == "EXITHELP") break;
        top = std::clamp(top, 1, lastTop);
    }
    ReleaseHelpSection();
    screen::RestoreScreen(saved);
    screen::RestoreTextState(state);
}

}  // namespace help
