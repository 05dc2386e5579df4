// The terminal's lifetime: entering the program's screen (terminfo, raw modes, the 80 x 50 size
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

namespace console {

using namespace terminal;

namespace {

// --- Escape sequences written directly, not through terminfo -----------------------------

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

// Tells the display the terminal's size now.
void TakeSize() {
    winsize ws{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        SetTerminalSize(ws.ws_row, ws.ws_col);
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

// The program's modes: raw (Ctrl-C arrives as byte 3 and is read as a quit request, Ctrl-Z
// as byte 26), no echo, a typed Return as CR; output as the shell had it.
void SetProgramModes(const Session& s) {
    if (!s.savedModesValid) return;
    termios modes = s.savedModes;
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | BRKINT | PARMRK | ICRNL | INLCR | IGNCR);
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    ::tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
}

// Into the program's screen: the alternate screen, the size request and, when a mouse was
// found, its reporting switched on; sent with the first frame, in one write.
std::string EnteringBytes() {
    return PaddedCapability("smcup", "") + std::string(AskFor80By50) +
           (MouseFound() ? std::string(MouseReportingOn) : std::string());
}

// Out of it: attributes off, the cursor shown, the normal screen back (a terminal without
// one is cleared, the cursor home, so the shell starts on a fresh line), the old size.
std::string LeavingBytes(const Session& s) {
    std::string bytes =
        PaddedCapability("sgr0", AllAttributesOff) + PaddedCapability("cnorm", ShowCursorFallback);
    bytes += Capability("rmcup").empty() ? PaddedCapability("clear", "\x1b[H\x1b[J")
                                         : PaddedCapability("rmcup", "");
    return bytes + SizeRestore(s);
}

// Ctrl-Z or SIGTSTP: the terminal given back as at Leave (mouse reporting off, the normal
// screen, its modes and size), then the process group stops; at SIGCONT the set-up is made
// again and the screen redrawn (ApplyTerminalChanges).
void StopForTheShell() {
    Session& s = State();
    Signals().stop = 0;
    if (s.entered) {
        DisarmCrashRestore();
        DropQueuedOutput();
        WriteAll(STDOUT_FILENO,
                 std::string(MouseReportingOff) + LeavingBytes(s) + std::string(StatusRequest));
        DiscardInFlightInput();
        if (s.savedModesValid) ::tcsetattr(STDIN_FILENO, TCSANOW, &s.savedModes);
    }
    StopProcessGroup();
    Signals().resumed = 1;
    if (s.entered) {
        ForgetKeys();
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
            SetProgramModes(State());
            ForgetTerminalState();
            QueueOutput(EnteringBytes());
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
    if (!LoadTerminfo()) rt::Fail(rt::AccessDenied, {"Enter terminal"});
    SetProgramModes(s);
    SetUpDisplay(NeededRows, NeededColumns);
    // Nothing is written yet: the set-up goes out with the first frame, in one write.
    QueueOutput(EnteringBytes());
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
            WriteAll(STDOUT_FILENO, std::string(MouseReportingOff) + LeavingBytes(s));
        } else {
            // One write: the terminal as it was, and the request whose answer ends the wait.
            WriteAll(STDOUT_FILENO,
                     std::string(MouseReportingOff) + LeavingBytes(s) + std::string(StatusRequest));
            DiscardInFlightInput();
        }
    }
    DropQueuedOutput();
    if (s.savedModesValid) ::tcsetattr(STDIN_FILENO, TCSANOW, &s.savedModes);
    UnloadTerminfo();
    DropMouseReports();
}

bool Entered() {
    return State().entered;
}

}  // namespace console
