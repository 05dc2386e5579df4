// The help file's sections and the viewer: markers, section ends, highlights, paging, and the
// messages shown when a section cannot be had.
#include "help/help.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/key_codes.h"
#include "platform/mouse_driver.h"
#include "platform/video.h"
#include "print/printer.h"
#include "support/program.h"
#include "support/temp_dir.h"
#include "ui/mouse.h"
#include "ui/screen.h"

using namespace testsupport;

namespace {

// Clicks and cell reads use 1-based screen positions. The buttons share row 38, four rows below
// the last text row, 34.
constexpr int ExitColumn = 60, ButtonRow = 38;  // "Exit Help~and Return~to Pitchkeeper"
// Each column only has to fall inside its button: Page Down covers columns 20 to 30, so 25 hits
// its middle.
constexpr int PageUpColumn = 12, PageDownColumn = 25, PrintColumn = 44;

// The text of a help window row, from column 6 (after the leading blank), without trailing
// blanks.
std::string HelpRow(int row) {
    // Columns 6 to 75 are the 70 cells right of the window's first column, so a message, which
    // starts in column 5, must be read with Cells directly.
    std::string s = Cells(row, 6, 75);
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole string is
    // erased and the result is empty.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// Numbers start at 1, so the number shown in the top row is also the position of that line in the
// section. A count of 0 gives an empty text.
std::string Numbered(int count, const std::string& prefix = "line ") {
    std::string text;
    for (int i = 1; i <= count; ++i) text += prefix + std::to_string(i) + "\r\n";
    return text;
}

// Several tests call SetUp again between cases. That resets the program state but not the files,
// so anything written to the test's directory stays until the test overwrites or removes it.
class Help : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        video::ResetForTests();
        mouse::MousePresent();
        // The buttons stand on row 38, so the mouse has to cover the 50-row screen and not just
        // the usual 25 rows.
        mouse::SetMouseRows(50);
        screen::ResetScreen();
        help::BindHelpFile();
        printer::BindPrinterChannel();
    }
    // Shows the context's viewer and inspects it while it waits for the script's last click.
    void ShowUntilScriptEnds(const std::string& context) {
        // The viewer asks for input once more when the queue is empty, and the exception ends it
        // there. It has not returned normally, so its window is still on the screen for the checks
        // that follow.
        EXPECT_THROW(help::ShowHelp(context), headless::ScriptExhausted);
    }
    // As a member it lives for the whole test, through every repeated SetUp call.
    TempDir dir;
};

// A marker is two stops and at most ten characters of the context's name, compared exactly. The
// comparison does not change letter case, so the caller must pass the name in capitals, as
// LoadHelpSection does when it turns "one" into "ONE".
TEST_F(Help, MarkerLinesFollowTheTwelveCharacterRule) {
    struct Case {
        const char* line;
        const char* context;
        bool marker;
    };
    // "..FIXSFRTEAMS" is cut to "..FIXSFRTEAM" and matches, while "..PPNDFIXS " has only 11
    // characters, so its blank survives the cut and spoils the match. A 12-letter name can never
    // match, because its marker is 14 characters long and the line is cut to 12.
    const Case cases[] = {
        {"..PPNDFIXS", "PPNDFIXS", true},
        {"..PPNDFIXS ", "PPNDFIXS", false},  // a trailing blank makes another line
        {"..PPNDFIX", "PPNDFIXS", false},
        {"..FIXSFRTEAM", "FIXSFRTEAM", true},
        {"..FIXSFRTEAM and any words after it", "FIXSFRTEAM", true},
        {"..FIXSFRTEAMS", "FIXSFRTEAM", true},  // only the first 12 characters count
        {"..TOOLONGNAMEX", "TOOLONGNAMEX", false},
        {"..ppndfixs", "PPNDFIXS", false},
        {" ..PPNDFIXS", "PPNDFIXS", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(help::IsMarker(c.line, c.context), c.marker);
    }
}

// The line that ends a section is not part of it, whether it is a marker, a bare ".." or ordinary
// text. Empty lines inside the section count, and a last line without a line end is kept.
TEST_F(Help, ASectionRunsToTheNextLineBeginningWithTwoStops) {
    struct Case {
        const char* label;
        std::string file;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"CR LF", "..ONE\r\nfirst\r\n\r\n..TWO\r\nnot this\r\n..\r\n", {"first", ""}},
        {"LF only", "..ONE\nfirst\nsecond\n..\n", {"first", "second"}},
        {"a text line beginning with two stops", "..ONE\r\nfirst\r\n..etc\r\nlater\r\n", {"first"}},
        {"the last section runs to the end", "..TWO\r\nx\r\n..ONE\r\na\r\nb", {"a", "b"}},
        {"an empty section", "..ONE\r\n..TWO\r\nx\r\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WriteText("LeagHelp.TXT", c.file);
        // The return value is the number of lines, so an empty section gives 0. That is not an
        // error: missing stays false.
        EXPECT_EQ(help::LoadHelpSection("one"), static_cast<int>(c.lines.size()));
        EXPECT_FALSE(help::CurrentHelp().missing);
        EXPECT_EQ(help::CurrentHelp().lines, c.lines);
        EXPECT_EQ(help::CurrentHelp().context, "ONE");
        help::ReleaseHelpSection();
    }
}

// The second load follows without a release in between, so it must replace the first section and
// not reuse it.
TEST_F(Help, TheFileIsFoundInAnyLetterCaseAndReadAfreshEachTime) {
    WriteText("leaghelp.txt", "..ONE\r\nold\r\n..\r\n");
    EXPECT_EQ(help::LoadHelpSection("one"), 1);
    EXPECT_EQ(help::CurrentHelp().lines.front(), "old");
    WriteText("leaghelp.txt", "..ONE\r\nnew\r\n..\r\n");
    EXPECT_EQ(help::LoadHelpSection("one"), 1);
    EXPECT_EQ(help::CurrentHelp().lines.front(), "new");
}

// The window shows 30 lines, rows 5 to 34, so the last possible top line is the count minus 29.
// With 31 lines that is 2, and a page down from 1 stops there instead of going to 26. With 80
// lines the tops are 1, 26 and 51, and 51 is already the last.
TEST_F(Help, PageButtonsOnlyAboveThirtyLinesAndPagesStepByTwentyFive) {
    struct Case {
        const char* label;
        int lines;
        std::vector<int> clicks;  // columns of the page buttons clicked, in order
        int top;                  // the first line shown afterwards
    };
    const Case cases[] = {
        {"31 lines, page down", 31, {PageDownColumn}, 2},
        {"31 lines, page down twice", 31, {PageDownColumn, PageDownColumn}, 2},
        {"31 lines, page up on the first page", 31, {PageUpColumn}, 1},
        {"80 lines, down, down", 80, {PageDownColumn, PageDownColumn}, 51},
        {"80 lines, down, down, up", 80, {PageDownColumn, PageDownColumn, PageUpColumn}, 26},
        {"80 lines, three downs stop at the last page",
         80,
         {PageDownColumn, PageDownColumn, PageDownColumn},
         51},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case needs an empty event queue and a fresh screen, or it would see what the case
        // before left behind.
        SetUp();
        WriteText("LeagHelp.TXT", "..ONE\r\n" + Numbered(c.lines) + "..\r\n");
        for (int column : c.clicks) headless::QueueClick(column, ButtonRow);
        ShowUntilScriptEnds("one");
        EXPECT_EQ(HelpRow(5), "line " + std::to_string(c.top));
        // Checking the bottom row as well proves that the last page is full and does not run past
        // the end of the section.
        EXPECT_EQ(HelpRow(34), "line " + std::to_string(c.top + 29));
        EXPECT_EQ(Cells(38, 20, 30), " Page Down ");
    }

    // Thirty lines fit one page: no page buttons, and a click where they would be does nothing.
    SetUp();
    WriteText("LeagHelp.TXT", "..ONE\r\n" + Numbered(30) + "..\r\n");
    headless::QueueClick(PageDownColumn, ButtonRow);
    ShowUntilScriptEnds("one");
    EXPECT_EQ(HelpRow(5), "line 1");
    EXPECT_EQ(HelpRow(34), "line 30");
    // The eleven cells that hold " Page Down " in a longer section must be blank here.
    EXPECT_EQ(Cells(38, 20, 30), std::string(11, ' '));
}

TEST_F(Help, PageKeysAndTheWheelMoveTheViewAndEscapeLeaves) {
    // An extended key arrives as a zero byte and then its scan code. The braces build a string of
    // exactly two characters; a string made from a C literal would end at the zero.
    const auto scan = [](std::uint8_t code) { return std::string{'\0', static_cast<char>(code)}; };
    struct Case {
        const char* label;
        int lines;
        std::vector<std::string> keys;  // each arrives at one wait
        int top;
    };
    // A notch moves three lines within the same limits as the page keys. Two down and one up go 1,
    // 4, 7, 4. With 33 lines the last top is 4, so the second notch changes nothing.
    const Case cases[] = {
        {"Page Down", 80, {scan(keycode::PageDown)}, 26},
        {"Page Down, Page Up", 80, {scan(keycode::PageDown), scan(keycode::PageUp)}, 1},
        {"a wheel notch down is three lines", 80, {scan(keycode::WheelDown)}, 4},
        {"two notches down, one up",
         80,
         {scan(keycode::WheelDown), scan(keycode::WheelDown), scan(keycode::WheelUp)},
         4},
        {"the wheel stops at the last page",
         33,
         {scan(keycode::WheelDown), scan(keycode::WheelDown)},
         4},
        {"no paging in thirty lines", 30, {scan(keycode::WheelDown), scan(keycode::PageDown)}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        WriteText("LeagHelp.TXT", "..ONE\r\n" + Numbered(c.lines) + "..\r\n");
        // Both bytes of a key must be there at the same wait, so that the zero is read as the
        // start of an extended key.
        for (const std::string& k : c.keys) headless::QueueKeysTogether(k);
        ShowUntilScriptEnds("one");
        EXPECT_EQ(HelpRow(5), "line " + std::to_string(c.top));
    }
    // Escape makes the viewer return normally, so ShowHelp is called directly here and no
    // exception is expected.
    SetUp();
    WriteText("LeagHelp.TXT", "..ONE\r\n" + Numbered(80) + "..\r\n");
    const video::Memory before = video::Screen();
    headless::QueueKeys("\x1b");
    help::ShowHelp("one");
    EXPECT_EQ(video::Screen(), before);
    // Nothing left in the queue shows that the viewer really read the key before it returned.
    EXPECT_EQ(headless::PendingEvents(), 0);
}

// The highlight state carries over from line to line, and a double tilde is one printed character
// that leaves the state alone. The markers take no cells: "plain " fills columns 6 to 11, so
// "bright" starts in column 12.
TEST_F(Help, TildesHighlightAcrossLinesAndADoubleTildeShowsOne) {
    WriteText("LeagHelp.TXT", "..ONE\r\nplain ~bright\r\nstill~ plain ~~ here\r\n..\r\n");
    ShowUntilScriptEnds("one");
    EXPECT_EQ(HelpRow(5), "plain bright");
    EXPECT_EQ(HelpRow(6), "still plain ~ here");
    EXPECT_EQ(video::CharAt(5, 5), ' ');         // one leading blank in the window's first column
    // AttributeAt and CharAt take the column first, whereas Cells takes the row first.
    EXPECT_EQ(video::AttributeAt(6, 5), 0x02);   // green on black
    EXPECT_EQ(video::AttributeAt(12, 5), 0x0F);  // "bright" in white
    EXPECT_EQ(video::AttributeAt(6, 6), 0x0F);   // the highlight carries on to the next line
    EXPECT_EQ(video::AttributeAt(12, 6), 0x02);
    EXPECT_EQ(video::AttributeAt(18, 6), 0x02);  // the literal tilde switches nothing
}

TEST_F(Help, ALongLineWrapsInsideTheWindowAndPushesTheNextDown) {
    // The window is 71 columns wide, 5 to 75. With the leading blank, 69 characters leave one
    // column free. 70 fill the row, the cursor moves to the next one, and the line break then
    // leaves that row empty.
    WriteText("LeagHelp.TXT", "..ONE\r\n" + std::string(69, 'a') + "\r\n" + std::string(70, 'b') +
                                  "\r\nc\r\n..\r\n");
    ShowUntilScriptEnds("one");
    EXPECT_EQ(HelpRow(5), std::string(69, 'a'));  // 69 characters and the blank: one row
    EXPECT_EQ(HelpRow(6), std::string(70, 'b'));  // 70 fill the window's row exactly...
    EXPECT_EQ(HelpRow(7), "");                    // ...and the line break starts another
    EXPECT_EQ(HelpRow(8), "c");
}

// Each case runs twice: once with a click on Exit, to see that the viewer returns and restores the
// screen, and once without, to read the message while it is still shown.
TEST_F(Help, AMissingContextOrFileIsShownAndTheViewerReturns) {
    struct Case {
        const char* label;
        const char* file;  // nullptr: no help file at all
        const char* message;
    };
    // A marker with no line after it counts as not found, unlike a marker followed at once by
    // another, which gives an empty section.
    const Case cases[] = {
        {"no such context", "..OTHER\r\nx\r\n..\r\n",
         "Help context WHATSNEW not found in help file LeagHelp.TXT"},
        {"the marker on the file's last line", "..OTHER\r\nx\r\n..WHATSNEW",
         "Help context WHATSNEW not found in help file LeagHelp.TXT"},
        {"no help file", nullptr, "The help file LeagHelp.TXT cannot be read (error 2)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        // The file of the case before must go, or the case without a help file would find it.
        // Removing a file that does not exist is no error.
        std::filesystem::remove("LeagHelp.TXT");
        if (c.file != nullptr) WriteText("LeagHelp.TXT", c.file);
        // Taken before the viewer opens, so that the cells, the attribute and the window bounds
        // can all be compared after it returns.
        const video::Memory before = video::Screen();
        const screen::TextState state = screen::SaveTextState();
        headless::QueueClick(ExitColumn, ButtonRow);
        help::ShowHelp("whatsnew");
        // The message stood in the window with the tone; the viewer returned to its caller.
        EXPECT_EQ(headless::BellCount(), 1);
        EXPECT_EQ(headless::PendingEvents(), 0);
        EXPECT_TRUE(video::Screen() == before);
        EXPECT_EQ(video::TextAttr(), state.attribute);
        EXPECT_EQ(video::WindMin(), state.windowTopLeft);
        EXPECT_EQ(video::WindMax(), state.windowBottomRight);

        // The second run starts from a reset screen and an empty queue. Without a click the viewer
        // stays open, and a case with no file still has none.
        SetUp();
        if (c.file != nullptr) WriteText("LeagHelp.TXT", c.file);
        ShowUntilScriptEnds("whatsnew");
        // From the window's first column: section lines have a blank there, messages not.
        std::string shown = Cells(5, 5, 75);
        shown.erase(shown.find_last_not_of(' ') + 1);
        EXPECT_EQ(shown, c.message);
    }
}

#if defined(__SANITIZE_ADDRESS__)
// GCC defines this macro in a build with the address sanitizer.
constexpr bool AddressSanitizer = true;
#elif defined(__has_feature)
// Clang answers the same question through __has_feature.
constexpr bool AddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool AddressSanitizer = false;
#endif

// A section of 24 million empty lines needs far more memory than the child may have: the
// viewer says the help file cannot be read instead of ending the program.
TEST_F(Help, ASectionTooLargeForMemoryIsReportedInTheViewer) {
    if (AddressSanitizer) GTEST_SKIP() << "the sanitizer's allocator ignores the memory limit";
    // Built before the fork, so the text is already part of the size the child measures and does
    // not use up its allowance.
    std::string file = "..WHATSNEW\n" + std::string(24'000'000, '\n') + "..\n";
    // The span only refers to the string's bytes, so file must stay alive and unchanged while it
    // is parsed.
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(file.data()),
                                              file.size());
    // A memory limit set here would hold for all later tests too, so only a child process gets it.
    const pid_t pid = fork();
    if (pid == 0) {
        long pages = 0;
        // The first number in statm is the size of the whole address space in pages, which is what
        // RLIMIT_AS limits.
        std::ifstream("/proc/self/statm") >> pages;
        const auto now = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
        // 256u << 20 is 268,435,456 bytes on top of the present size. With strings of 32 bytes, 24
        // million lines would need 768,000,000 bytes for the string objects alone.
        const rlimit limit{now + (256u << 20), now + (256u << 20)};
        setrlimit(RLIMIT_AS, &limit);
        // The code starts as "not reported" and becomes 0 only when the expected message is found.
        int code = 1;
        try {
            help::ParseHelpSection(bytes, "whatsnew");
            const help::HelpFile& f = help::CurrentHelp();
            if (f.missing &&
                f.lines.front() == "The help file LeagHelp.TXT cannot be read (error 203).")
                code = 0;
        } catch (...) {
            code = 2;
        }
        // _exit skips destructors and exit handlers, so the child neither removes the parent's
        // test directory nor reports results of its own.
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal has no exit status to read, so the test stops here in that case.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not reported, 2: the failure escaped the viewer";
}

TEST_F(Help, TheViewerLeavesTheScreenAndTextStateAsTheyWere) {
    WriteText("LeagHelp.TXT", "..ONE\r\n" + Numbered(40) + "..\r\n");
    // A window and an attribute the viewer does not use itself, so a state that was not restored
    // shows up.
    video::Window(10, 10, 30, 20);
    video::SetTextAttr(0x4E);
    const video::Memory before = video::Screen();
    // The view is paged first, so the restored screen is checked after the viewer has redrawn its
    // text.
    headless::QueueClick(PageDownColumn, ButtonRow);
    headless::QueueClick(ExitColumn, ButtonRow);
    help::ShowHelp("one");
    EXPECT_TRUE(video::Screen() == before);
    EXPECT_EQ(video::TextAttr(), 0x4E);
    // WindMin keeps the corner counted from zero, row in the high byte and column in the low one,
    // so Window(10, 10, ...) gives 9 and 9.
    EXPECT_EQ(video::WindMin(), (9 << 8) | 9);
    EXPECT_EQ(help::CurrentHelp().lineCount, 0);  // the section is released
    EXPECT_EQ(mousedrv::ShowCount(), 0);
}

// The help file that ships with the program: every section a screen asks for, in the format
// the viewer reads, fitting its window.
TEST_F(Help, TheBundledHelpFileHoldsEverySectionTheScreensAskFor) {
    const std::vector<std::uint8_t> bytes = ReadBytes(PK_SOURCE_DIR "/data/sample/LeagHelp.TXT");
    // An empty file would pass the byte and line checks below without testing anything.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes, ReadBytes(PK_SOURCE_DIR "/data/LeagHelp.TXT"));
    const std::string text(bytes.begin(), bytes.end());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Looking one past the last byte is allowed: a string gives a zero character there, so a
        // final CR fails the test.
        ASSERT_TRUE((c >= 32 && c < 127) || (c == '\r' && text[i + 1] == '\n') ||
                    (c == '\n' && text[i - 1] == '\r'))
            << "byte " << i;
    }
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        // The loop must stop here if no line end is found, because npos + 2 would wrap round and
        // start the search again near the beginning.
        ASSERT_NE(end, std::string::npos) << "every line ends with CR LF";
        // 69 is the longest line that leaves a column free after the leading blank; one of 70
        // would be followed by an empty row.
        EXPECT_LE(end - start, 69u) << text.substr(start, end - start);
        start = end + 2;
    }
    EXPECT_TRUE(text.ends_with("\r\n..\r\n"));

    WriteBytes("LeagHelp.TXT", bytes);
    int longest = 0;
    for (const char* context : {"mainscreen", "whatsnew", "viewleague", "pointdeduc", "surereset",
                                "fixsfrdate", "PPNDFIXS", "fixsfrteam", "changeind"}) {
        SCOPED_TRACE(context);
        const int lines = help::LoadHelpSection(context);
        EXPECT_FALSE(help::CurrentHelp().missing);
        EXPECT_GT(lines, 10);
        longest = std::max(longest, lines);
        int tildes = 0;
        for (const std::string& line : help::CurrentHelp().lines) {
            // Pairs are removed from a copy, because a double tilde is a printed character and
            // switches nothing. Three tildes in a row leave one that counts.
            std::string single = line;
            for (std::size_t at; (at = single.find("~~")) != std::string::npos;)
                single.erase(at, 2);
            // The sum is taken over the section and not line by line, since a highlight may begin
            // on one line and end on another.
            tildes += static_cast<int>(std::count(single.begin(), single.end(), '~'));
        }
        EXPECT_EQ(tildes % 2, 0) << "every highlight is closed within its section";
    }
    EXPECT_GT(longest, 30);  // at least one section pages
}

// Printing starts at the section's first line whatever page is shown, and it does not move the
// view.
TEST_F(Help, PrintingFromAnyPagePrintsTheWholeSectionWithoutTildes) {
    WriteText("LeagHelp.TXT", "..ONE\r\n~Title~\r\n" + Numbered(60) + "a ~~ b\r\n..\r\n");
    headless::QueueClick(PageDownColumn, ButtonRow);
    headless::QueueClick(PageDownColumn, ButtonRow);  // the last page
    headless::QueueClick(PrintColumn, ButtonRow);
    ShowUntilScriptEnds("one");
    EXPECT_EQ(HelpRow(5), "line 32");  // the last page stays in view after printing
    // On paper a double tilde vanishes completely, leaving the two blanks that stood around it,
    // while the screen shows one tilde.
    EXPECT_EQ(ReadText("LPT1"), "Title\r\n" + Numbered(60) + "a  b\r\n");
    EXPECT_EQ(headless::PendingEvents(), 0);
}

TEST_F(Help, APrinterFaultIsShownOverABlueWorkAreaAndTheViewerGoesOn) {
    WriteText("LeagHelp.TXT", "..ONE\r\n" + Numbered(3) + "..\r\n");
    // Opening a directory for writing fails, which stands for a printer fault without any
    // hardware.
    std::filesystem::create_directory("LPT1");  // a printer that cannot be written to
    headless::QueueClick(PrintColumn, ButtonRow);
    ShowUntilScriptEnds("one");  // the Information box waits for its Continue
    EXPECT_NE(Cells(16, 24, 56).find("Information"), std::string::npos);
    // The high digit of 0x12 is the blue background and the low one the green text; the viewer's
    // own text is 0x02, on black.
    EXPECT_EQ(video::AttributeAt(3, 10), 0x12);  // the cleared work area: blue
    // The help file and the directory named LPT1 are still there, so the same fault occurs again,
    // and this time the box is answered.
    SetUp();
    headless::QueueClick(PrintColumn, ButtonRow);
    headless::QueueClick(40, 26);  // Continue
    ShowUntilScriptEnds("one");
    EXPECT_EQ(HelpRow(5), "line 1");  // back in the viewer, which still waits
    EXPECT_EQ(video::AttributeAt(6, 5), 0x02);
}

// PaperLine works on a single string, so no fixture, screen or file is needed.
TEST(HelpPaper, EveryTildeIsDropped) {
    EXPECT_EQ(help::PaperLine("a ~word~ and ~~ tilde"), "a word and  tilde");
    EXPECT_EQ(help::PaperLine("plain"), "plain");
}

}  // namespace
