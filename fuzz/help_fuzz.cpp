// "LeagHelp.TXT" from arbitrary bytes. The input's first line names the context asked for and
// the rest is the file. The section found holds only lines of at most 255 characters up to
// the next line beginning with "..", and the viewer pages through it, closes on its exit
// button and leaves the screen and the text state exactly as it found them.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_check.h"
#include "help/help.h"
#include "platform/headless.h"
#include "platform/video.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace {

using fuzzcheck::Require;

// Where the viewer's buttons stand: row 37 and the row below it hold their captions.
constexpr int ButtonRow = 38;
constexpr int PageUpColumn = 12;
constexpr int PageDownColumn = 25;
constexpr int ExitColumn = 60;

std::filesystem::path& WorkDir() {
    static std::filesystem::path dir;
    return dir;
}

void RemoveWorkDir() {
    std::error_code ignored;
    std::filesystem::remove_all(WorkDir(), ignored);
}

void CheckSection(fuzzcheck::Bytes file, const std::string& context) {
    const int count = help::ParseHelpSection(file, context);
    const help::HelpFile& f = help::CurrentHelp();
    Require(count == f.lineCount, "line count not the one returned");
    if (f.missing) {
        Require(count == 0 && f.lines.size() == 1, "a missing section holds lines");
    } else {
        Require(f.lines.size() == static_cast<std::size_t>(count), "lines not counted");
        for (const std::string& line : f.lines) {
            Require(line.size() <= 255, "a line over 255 characters");
            Require(line.compare(0, 2, "..") != 0, "a section runs past its end line");
        }
    }
    help::ReleaseHelpSection();
}

void ShowAndLeave(fuzzcheck::Bytes file, const std::string& context) {
    std::ofstream(WorkDir() / "LeagHelp.TXT", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<long>(file.size()));
    headless::Reset();
    video::ResetForTests();
    mouse::MousePresent();
    mouse::SetMouseRows(50);
    screen::ResetScreen();
    help::BindHelpFile();
    for (const int column : {PageDownColumn, PageDownColumn, PageUpColumn, ExitColumn})
        headless::QueueClick(column, ButtonRow);

    const video::Memory before = video::Screen();
    const screen::TextState state = screen::SaveTextState();
    try {
        fuzzcheck::Loads([&] { help::ShowHelp(context); }, {});
    } catch (const headless::ScriptExhausted&) {
        fuzzcheck::Finding("the viewer did not close on its exit button");
    }
    Require(video::Screen() == before, "the screen was not put back");
    const screen::TextState after = screen::SaveTextState();
    Require(after.windowTopLeft == state.windowTopLeft &&
                after.windowBottomRight == state.windowBottomRight &&
                after.attribute == state.attribute,
            "the text state was not put back");
    Require(help::CurrentHelp().lines.empty(), "the section outlived its viewer");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (std::filesystem::temp_directory_path() / "pk-help-fuzz-XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr) fuzzcheck::Finding("no temporary directory");
    WorkDir() = pattern;
    std::filesystem::current_path(WorkDir());
    std::atexit(RemoveWorkDir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzzcheck::Bytes input(data, size);
    const auto newline = std::find(input.begin(), input.end(), '\n');
    const std::string context(input.begin(), newline);
    const fuzzcheck::Bytes file =
        newline == input.end()
            ? input.subspan(size)
            : input.subspan(static_cast<std::size_t>(newline - input.begin()) + 1);
    CheckSection(file, context);
    ShowAndLeave(file, context);
    return 0;
}
