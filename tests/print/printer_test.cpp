// The printer channel: faults of the file that stands in for the printer come back as the
// "Information" box, once a report, with the screen as it was afterwards.
#include "print/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "help/help.h"
#include "platform/headless.h"
#include "platform/printer_port.h"
#include "platform/video.h"
#include "print/reports.h"
#include "support/league_builder.h"
#include "support/program.h"
#include "support/temp_dir.h"
#include "ui/mouse.h"
#include "ui/screen.h"

using namespace testsupport;

namespace {

void ClickContinue() {
    headless::QueueClick(40, 26);
}

class Printer : public ::testing::Test {
  protected:
    void SetUp() override {
        FreshProcess();
        mouse::MousePresent();
        mouse::SetMouseRows(50);
        BuildLeague(4);
        printer::BindPrinterChannel();
        screen::ResetScreen();
        // Something on the screen for the box to cover and give back.
        video::GotoXY(3, 10);
        video::Write("A screen that asked for a report");
    }
    void TearDown() override {
        printerport::testseam::seam = {};
        for (int fd : held) close(fd);
        printerport::SetStallLimitMs(5000);
        // The link to a device goes before the directory is cleared, so the device is not.
        std::error_code ec;
        std::filesystem::remove_all("LPT1", ec);
    }
    std::vector<int> held;  // pipe ends the test keeps open
    TempDir dir;
};

// What a report prints to a printer that takes everything.
std::string WellPrintedTable() {
    std::filesystem::remove("LPT1");
    reports::PrintLeagueTable(true);
    const std::string bytes = ReadText("LPT1");
    std::filesystem::remove("LPT1");
    return bytes;
}

TEST_F(Printer, TheInformationBoxSaysThePrinterIsNotResponding) {
    std::filesystem::create_symlink("/dev/full", "LPT1");
    // No click queued: the box is left waiting on the screen.
    EXPECT_THROW(reports::PrintLeagueTable(false), headless::ScriptExhausted);
    const std::string blank(33, ' ');
    EXPECT_EQ(Cells(15, 24, 56), blank);
    EXPECT_EQ(Cells(16, 24, 56), "   Information                   ");
    EXPECT_EQ(Cells(17, 24, 56), "   " + std::string(11, '\xC4') + std::string(19, ' '));
    EXPECT_EQ(Cells(18, 24, 56), blank);
    EXPECT_EQ(Cells(19, 24, 56), " The Printer is not Responding.  ");
    EXPECT_EQ(Cells(21, 24, 56), " Please make sure it is switched ");
    EXPECT_EQ(Cells(22, 24, 56), " on and on-line, then try again. ");
    EXPECT_EQ(Cells(26, 36, 45), " Continue ");
    EXPECT_EQ(video::AttributeAt(27, 16), 0x34);  // red on cyan
    EXPECT_EQ(video::AttributeAt(25, 19), 0x38);  // dark grey on cyan
    EXPECT_EQ(video::AttributeAt(36, 26), 0x20);  // the button: black on green
    // The rest of the work area is cleared in the screen's colours; the title line stays.
    EXPECT_EQ(Cells(10, 1, 80), std::string(80, ' '));
    EXPECT_EQ(video::AttributeAt(3, 10), 0x17);
    EXPECT_NE(RowText(1).find("Test League"), std::string::npos);
}

TEST_F(Printer, AFaultShowsTheBoxOnceAndPrintingAgainPrintsEverything) {
    const std::string whole = WellPrintedTable();
    struct Fault {
        const char* label;
        std::function<void(std::vector<int>&)> make;
    };
    const Fault faults[] = {
        {"a full disk: LPT1 linked to /dev/full",
         [](std::vector<int>&) { std::filesystem::create_symlink("/dev/full", "LPT1"); }},
        {"a named pipe with no reader", [](std::vector<int>&) { mkfifo("LPT1", 0600); }},
        {"a directory named LPT1", [](std::vector<int>&) { mkdir("LPT1", 0700); }},
        {"a pipe whose reader takes nothing",
         [](std::vector<int>& fds) {
             mkfifo("LPT1", 0600);
             fds.push_back(open("LPT1", O_RDONLY | O_NONBLOCK));
             const int w = open("LPT1", O_WRONLY | O_NONBLOCK);
             fds.push_back(w);
             const std::string chunk(4096, 'x');
             while (write(w, chunk.data(), chunk.size()) > 0) {
             }
             printerport::SetStallLimitMs(100);
         }},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.label);
        f.make(held);
        const video::Memory screenBefore = video::Screen();
        const std::uint8_t attributeBefore = video::TextAttr();
        const std::uint16_t windowBefore = video::WindMin();
        ClickContinue();  // one click: a second box would find the script empty
        const auto start = std::chrono::steady_clock::now();
        reports::PrintLeagueTable(true);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        EXPECT_EQ(headless::PendingEvents(), 0);
        EXPECT_TRUE(video::Screen() == screenBefore);
        EXPECT_EQ(video::TextAttr(), attributeBefore);
        EXPECT_EQ(video::WindMin(), windowBefore);

        // The printer is ready again: the whole report, and no box (no click is queued).
        for (int fd : held) close(fd);
        held.clear();
        std::filesystem::remove("LPT1");
        reports::PrintLeagueTable(true);
        EXPECT_EQ(ReadText("LPT1"), whole);
        std::filesystem::remove("LPT1");
    }
}

TEST_F(Printer, TheFirstFailedWriteDropsTheRestOfTheReport) {
    mkfifo("LPT1", 0600);
    int reader = open("LPT1", O_RDONLY | O_NONBLOCK);
    printer::OpenPrinterChannel();
    printer::WriteLine("one");
    char buffer[64] = {};
    EXPECT_EQ(read(reader, buffer, sizeof buffer), 5);
    close(reader);  // the printer goes away: the next write fails (and does not kill us)
    printer::WriteLine("two");
    reader = open("LPT1", O_RDONLY | O_NONBLOCK);  // and comes back
    held.push_back(reader);
    printer::WriteLine("three");
    printer::WriteChar('4');
    EXPECT_EQ(read(reader, buffer, sizeof buffer), -1);  // nothing after the fault
    ClickContinue();
    printer::CheckPrinterResult();
    EXPECT_EQ(headless::PendingEvents(), 0);
    printer::CheckPrinterResult();  // the error was cleared by the first check: no box
    printer::ClosePrinterChannel();
}

TEST_F(Printer, AWriteThatGoesInOnlyInPartIsAFault) {
    const std::size_t whole = WellPrintedTable().size();
    const rlimit saved = [] {
        rlimit r{};
        getrlimit(RLIMIT_FSIZE, &r);
        return r;
    }();
    rlimit small = saved;
    small.rlim_cur = whole - 1;  // the closing empty line goes in only in part
    setrlimit(RLIMIT_FSIZE, &small);
    ClickContinue();
    reports::PrintLeagueTable(true);
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(headless::PendingEvents(), 0);
    EXPECT_EQ(ReadText("LPT1").size(), whole - 1);
}

// Faults put in through the port's seam, for a report and for the printed help text, which
// ends on its own: whatever of its operations fails, and however many would, the report
// shows the box once and sends nothing after the first failure; the channel then works as
// before. A box too many would find no click left for it.
TEST_F(Printer, ABoxOnceAReportWhicheverOfItsOperationsFail) {
    using printerport::testseam::Operation;
    printerport::testseam::Seam& seam = printerport::testseam::seam;
    WriteText("LeagHelp.TXT", "..PRINTED\r\nline one\r\nline two\r\n..\r\n");
    help::BindHelpFile();
    const std::pair<const char*, std::function<void()>> printouts[] = {
        {"the league table", [] { reports::PrintLeagueTable(true); }},
        {"the help text",
         [] {
             help::LoadHelpSection("PRINTED");
             help::PrintHelpSection();
             help::ReleaseHelpSection();
         }},
    };
    for (const auto& [printout, print] : printouts) {
        SCOPED_TRACE(printout);
        seam = {true, 0, 0, false, 0, {}};
        print();
        const std::vector<Operation> whole = seam.log;
        ASSERT_GE(whole.size(), 4u);
        ASSERT_EQ(whole.front(), Operation::Open);
        ASSERT_EQ(whole.back(), Operation::Close);
        const long close = static_cast<long>(whole.size());
        struct Fault {
            const char* label;
            long failAt;
            bool staysFailed;
            long operations;  // those tried: none after a failed write but the close
        };
        const Fault faults[] = {
            {"a write fails, then the close", 3, true, 4},
            {"the printer off from the first write on", 2, true, 3},
            {"a write fails, the close does not", 3, false, 4},
            {"the last write fails, then the close", close - 1, true, close},
            {"only the close fails", close, false, close},
            {"the open fails", 1, true, 1},
        };
        for (const Fault& f : faults) {
            SCOPED_TRACE(f.label);
            const video::Memory screenBefore = video::Screen();
            seam = {true, f.failAt, EIO, f.staysFailed, 0, {}};
            ClickContinue();
            try {
                print();
            } catch (const headless::ScriptExhausted&) {
                ADD_FAILURE() << "a second box, with no click left for it";
            }
            seam.active = false;
            EXPECT_EQ(headless::PendingEvents(), 0);
            EXPECT_EQ(seam.log.size(), static_cast<std::size_t>(f.operations));
            EXPECT_TRUE(video::Screen() == screenBefore);
            // Ready again: the whole printout and no box.
            seam = {true, 0, 0, false, 0, {}};
            print();
            EXPECT_EQ(seam.log, whole);
        }
    }
}

}  // namespace
