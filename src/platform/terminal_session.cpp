// The terminal's lifetime: entering the program's screen (curses, raw modes, the 80 x 50 size
// request, mouse reporting on), coming back after a stop or a resize, and leaving it exactly
// as it was found (mouse reporting off, the reports still in flight dropped, the old size).
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/runtime_error.h"
#include "platform/terminal_shared.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

namespace console {

using namespace terminal;

namespace {

// --- Escape sequences written directly, not through curses -------------------------------

// xterm mouse: report presses and releases (1000), motion with a button held (1002), all
// motion (1003), in the SGR form with plain decimal cells (1006). ncurses is not asked:
// it turns on fewer modes under some TERM values and never 1003.
constexpr std::string_view MouseReportingOn = "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";
// The same modes off, in the reverse order.
constexpr std::string_view MouseReportingOff = "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l";
// xterm window operation 8: resize the text area to 50 rows by 80 columns. Many terminals
// (tmux among them) ignore it; the size is then taken as it comes.
constexpr std::string_view AskFor80By50 = "\x1b[8;50;80t";
// The same operation with the size the terminal had before, to give it back.
std::string AskForSize(int height, int width) {
    return "\x1b[8;" + std::to_string(height) + ";" + std::to_string(width) + "t";
}
// Used by the crash handler when terminfo has no entry of its own.
constexpr std::string_view AllAttributesOff = "\x1b[0m";            // SGR 0
constexpr std::string_view ShowCursorFallback = "\x1b[?25h";        // DECTCEM on
constexpr std::string_view LeaveAltScreenFallback = "\x1b[?1049l";  // xterm alternate screen off

// Leaving: reports the terminal sent before it saw reporting switched off may still be on
// their way. Behind the switch goes a status request (DSR 5); the terminal answers it in
// order, after every report sent before, so input is read and dropped up to its answer: the
// wait is one round trip, however slow the link. Left to us: a terminal that does not answer
// is waited for at most InFlightMaxMs (every terminal with mouse reporting answers DSR 5, so
// this is only a bound, long enough that a slow link's answer does not reach the shell).
constexpr std::string_view StatusRequest = "\x1b[5n";  // DSR 5: "are you there?"
constexpr std::string_view StatusAnswer = "\x1b[0n";   // "ready, no malfunction"
constexpr int InFlightMaxMs = 500;

// --- State -------------------------------------------------------------------------------

struct Session {
    bool entered = false;
    SCREEN* screen = nullptr;
    termios savedModes{};
    bool savedModesValid = false;
    winsize sizeBefore{};  // the terminal's size before we asked for 80 x 50
    bool sizeBeforeValid = false;
};

Session& State() {
    static Session s;
    return s;
}

bool Utf8Locale() {
    const char* codeset = ::nl_langinfo(CODESET);
    return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

// The request that gives the terminal its old size back; empty when it still has it.
std::string SizeRestore(const Session& s) {
    if (!s.sizeBeforeValid) return {};
    winsize now{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &now) != 0) return {};
    if (now.ws_row == s.sizeBefore.ws_row && now.ws_col == s.sizeBefore.ws_col) return {};
    return AskForSize(s.sizeBefore.ws_row, s.sizeBefore.ws_col);
}

// Made again whenever the size changes, since the size to give back depends on it.
void PrepareCrashRestore() {
    const Session& s = State();
    std::string bytes(MouseReportingOff);
    bytes += AllAttributesOff;
    const std::string_view cnorm = Capability("cnorm");
    bytes += cnorm.empty() ? ShowCursorFallback : cnorm;
    const std::string_view rmcup = Capability("rmcup");
    bytes += rmcup.empty() ? LeaveAltScreenFallback : rmcup;
    bytes += SizeRestore(s);
    ArmCrashRestore(bytes, s.savedModesValid ? &s.savedModes : nullptr);
}

// Tells curses the terminal's size now (no signal of curses' own reaches it).
void TakeSize() {
    winsize ws{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        resize_term(ws.ws_row, ws.ws_col);
    }
}

// Reads and drops what is still arriving, up to the answer to the status request written
// just before (see StatusRequest), then flushes the rest of the input queue. Keys among it
// go too: once read they cannot be given back to the shell, and a normal end empties the
// keyboard buffer anyway.
void DiscardInFlightInput() {
    const std::int64_t end = NowMs() + InFlightMaxMs;
    std::array<char, 4096> buffer{};
    std::string tail;  // the last bytes read, so an answer split between reads is found
    for (;;) {
        const std::int64_t left = end - NowMs();
        if (left <= 0) break;
        pollfd fd{STDIN_FILENO, POLLIN, 0};
        if (::poll(&fd, 1, static_cast<int>(left)) <= 0) break;
        const ssize_t n = ::read(STDIN_FILENO, buffer.data(), buffer.size());
        if (n <= 0) break;
        tail.append(buffer.data(), static_cast<std::size_t>(n));
        if (tail.find(StatusAnswer) != std::string::npos) break;
        tail.erase(0, tail.size() - std::min(tail.size(), StatusAnswer.size() - 1));
    }
    ::tcflush(STDIN_FILENO, TCIFLUSH);
}

std::string& PaddedOutput() {
    static std::string out;
    return out;
}

extern "C" int AppendPadded(int c) {
    PaddedOutput() += static_cast<char>(c);
    return c;
}

// A terminal without an alternate screen keeps the program's last screen when it is left:
// it is cleared instead, the cursor home, so the shell starts on a fresh line.
void ClearIfNoAlternateScreen() {
    if (!Capability("rmcup").empty()) return;
    const std::string clear(Capability("clear"));
    if (clear.empty()) {
        WriteAll(STDOUT_FILENO, "\x1b[H\x1b[J");
        return;
    }
    // Through tputs: a capability such as vt100's holds padding ("$<50>") to be sent as
    // delay, never as text.
    PaddedOutput().clear();
    tputs(clear.c_str(), 1, AppendPadded);
    WriteAll(STDOUT_FILENO, PaddedOutput());
}

// Ctrl-Z or SIGTSTP: the terminal given back as at Leave (mouse reporting off, the normal
// screen, its modes and size), then the process group stops; at SIGCONT the set-up is made
// again and the screen redrawn (ApplyTerminalChanges).
void StopForTheShell() {
    Session& s = State();
    Signals().stop = 0;
    if (s.entered) {
        DisarmCrashRestore();
        WriteAll(STDOUT_FILENO, std::string(MouseReportingOff) + std::string(StatusRequest));
        DiscardInFlightInput();
        endwin();
        ClearIfNoAlternateScreen();
        WriteAll(STDOUT_FILENO, SizeRestore(s));
        if (s.savedModesValid) ::tcsetattr(STDIN_FILENO, TCSANOW, &s.savedModes);
    }
    StopProcessGroup();
    Signals().resumed = 1;
    if (s.entered) {
        ForgetKeys();
        WriteAll(STDOUT_FILENO, AskFor80By50);
    }
}

}  // namespace

void terminal::ApplyTerminalChanges() {
    SignalFlags& flags = Signals();
    if (flags.stop != 0 && flags.hangup == 0) StopForTheShell();
    if (flags.hangup != 0) {
        flags.resumed = 0;  // no terminal left to draw on
        flags.resize = 0;
        return;
    }
    if (flags.resumed != 0) {
        // Back from a stop: the shell may have reset the modes meanwhile.
        flags.resumed = 0;
        flags.resize = 1;
        if (State().entered) {
            reset_prog_mode();
            if (MouseFound()) WriteAll(STDOUT_FILENO, MouseReportingOn);
        }
    }
    if (flags.resize == 0) return;
    flags.resize = 0;
    if (!State().entered) return;
    TakeSize();
    PrepareCrashRestore();
    PresentAll();
}

void Enter() {
    Session& s = State();
    if (s.entered) return;
    InstallHandlers();
    s.savedModesValid = ::tcgetattr(STDIN_FILENO, &s.savedModes) == 0;
    s.sizeBeforeValid = ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &s.sizeBefore) == 0 &&
                        s.sizeBefore.ws_row > 0 && s.sizeBefore.ws_col > 0;
    // The glyphs need a UTF-8 locale; today's terminals are UTF-8 even when LANG is unset.
    std::setlocale(LC_CTYPE, "");
    if (!Utf8Locale()) std::setlocale(LC_CTYPE, "C.UTF-8");
    s.screen = newterm(nullptr, stdout, stdin);
    if (s.screen == nullptr) rt::Fail(rt::AccessDenied, "Enter terminal");
    set_term(s.screen);
    raw();  // Ctrl-C arrives as byte 3 and is read as a quit request
    noecho();
    nonl();
    typeahead(-1);  // curses must never read fd 0: the input is ours
    keypad(stdscr, FALSE);
    intrflush(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    SetUpDisplay();
    // Until its first endwin() ncurses flushes its output at every cursor move, so a frame
    // would go out as tens of small writes. Leaving that state at once, before anything is
    // drawn, makes a frame one write(2): the terminal gets the alternate screen switched on,
    // off and on again in one go, and shows nothing of it.
    endwin();
    wrefresh(stdscr);  // sends curses' own set-up, the alternate screen, before ours
    // One write: the size request and, when a mouse was found, its reporting switched on.
    WriteAll(STDOUT_FILENO, std::string(AskFor80By50) +
                                (MouseFound() ? std::string(MouseReportingOn) : std::string()));
    PrepareCrashRestore();
    s.entered = true;
    ResetInput();
    // The first Present draws the screen: drawing here would send the whole screen twice.
    Signals().resize = 0;
    TakeSize();
}

void Leave() {
    Session& s = State();
    if (!s.entered) return;
    s.entered = false;
    DisarmCrashRestore();
    // After a hang-up the terminal may be gone: then every call fails at once with EIO and
    // there is nothing to restore, so the program goes on to end normally.
    termios probe{};
    const bool alive = Signals().hangup == 0 || ::tcgetattr(STDOUT_FILENO, &probe) == 0;
    if (alive) {
        // Still in raw mode here, so each byte is readable as it comes.
        if (InputClosed()) {
            WriteAll(STDOUT_FILENO, MouseReportingOff);
        } else {
            WriteAll(STDOUT_FILENO, std::string(MouseReportingOff) + std::string(StatusRequest));
            DiscardInFlightInput();
        }
        endwin();  // cursor on, attributes off, alternate screen left, modes restored
        ClearIfNoAlternateScreen();
        WriteAll(STDOUT_FILENO, SizeRestore(s));
    }
    if (s.savedModesValid) ::tcsetattr(STDIN_FILENO, TCSANOW, &s.savedModes);
    if (alive) {
        delscreen(s.screen);
        s.screen = nullptr;
    }
    DropMouseReports();
}

bool Entered() {
    return State().entered;
}

}  // namespace console
