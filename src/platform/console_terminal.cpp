// The console on a real terminal: ncursesw draws video memory, while keys and mouse reports
// are read raw from fd 0 and decoded by platform/input_decoder. All terminal set-up and
// tear-down lives here, including the signal handlers that give the terminal back.
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <string>
#include <string_view>

#include "platform/cell_style.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/input_decoder.h"
#include "platform/key_buffer.h"
#include "platform/runtime_error.h"
#include "platform/video.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <term.h>  // last: it defines macros such as `lines` and `columns`

namespace console {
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
constexpr std::string_view BellCharacter = "\a";                    // BEL

constexpr int NeededColumns = video::Columns;
constexpr int NeededRows = video::Rows;

// Reports queued beyond this while nobody reads the mouse (a long wait for a key) drop the
// oldest that change no button, so the queue stays small and keeps every press and release.
constexpr std::size_t MaxQueuedReports = 64;

// Leaving: reports the terminal sent before it saw reporting switched off may still be on
// their way. Behind the switch goes a status request (DSR 5); the terminal answers it in
// order, after every report sent before, so input is read and dropped up to its answer: the
// wait is one round trip, however slow the link. Left to us: a terminal that does not answer
// is waited for at most InFlightMaxMs (every terminal with mouse reporting answers DSR 5, so
// this is only a bound, long enough that a slow link's answer does not reach the shell).
constexpr std::string_view StatusRequest = "\x1b[5n";  // DSR 5: "are you there?"
constexpr std::string_view StatusAnswer = "\x1b[0n";   // "ready, no malfunction"
constexpr int InFlightMaxMs = 500;

using cellstyle::Palette;

// --- State -------------------------------------------------------------------------------

struct Terminal {
    bool handlersInstalled = false;
    bool entered = false;
    SCREEN* screen = nullptr;
    termios savedModes{};
    bool savedModesValid = false;
    Palette palette = Palette::Mono;
    int pairOffset = 0;     // colour pair of DOS attribute 0
    bool canBlink = false;  // the terminal has a blink attribute
    bool tooSmall = false;
    bool redrawAll = true;
    video::Memory shown{};  // what the terminal shows, valid unless redrawAll
    video::RoleMap shownRoles{};
    int cursorState = -1;  // curs_set value last sent; -1 before the first
    bool inputClosed = false;
    winsize sizeBefore{};  // the terminal's size before we asked for 80 x 50
    bool sizeBeforeValid = false;
    input::Decoder decoder;
    keybuffer::KeyBuffer keys;
    std::deque<MouseReport> mice;
    // Counted as they come, so a wait can tell new input from input already waiting.
    std::uint64_t keysArrived = 0;
    std::uint64_t miceArrived = 0;
    bool takenLeftDown = false;  // the buttons in the last report taken from `mice`
    bool takenRightDown = false;
};

Terminal& State() {
    static Terminal t;
    return t;
}

// Set by MousePresent(): Enter switches mouse reporting on only for a terminal with a mouse
// (with --keyboard the program also runs on one without).
bool& MouseFound() {
    static bool found = false;
    return found;
}

// Set by the signal handlers; the waits act on them.
volatile std::sig_atomic_t quitSignal = 0;
volatile std::sig_atomic_t hangupSeen = 0;
volatile std::sig_atomic_t resizeSeen = 0;
volatile std::sig_atomic_t continueSeen = 0;
volatile std::sig_atomic_t stopAsked = 0;  // Ctrl-Z, or SIGTSTP from outside
// Self-pipe: a handler writes a byte so that poll() wakes at once.
int wakeRead = -1;
int wakeWrite = -1;
// What the crash handler writes and sets: prepared while entered, so it only calls write().
std::array<char, 256> crashRestore{};
std::size_t crashRestoreLength = 0;
volatile std::sig_atomic_t crashRestoreArmed = 0;
termios crashModes{};

void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return;  // EIO after a hang-up and the like: nobody is there to see it
        }
    }
}

void Wake() {
    const int savedErrno = errno;
    if (wakeWrite >= 0) {
        const char b = 1;
        [[maybe_unused]] const ssize_t n = ::write(wakeWrite, &b, 1);
    }
    errno = savedErrno;
}

extern "C" void OnQuitSignal(int sig) {
    if (sig == SIGHUP) hangupSeen = 1;
    quitSignal = sig;
    Wake();
}

extern "C" void OnResize(int) {
    resizeSeen = 1;
    Wake();
}

extern "C" void OnContinue(int) {
    continueSeen = 1;
    Wake();
}

extern "C" void OnStop(int) {
    stopAsked = 1;
    Wake();
}

// Runs with the handler reset to the default (SA_RESETHAND), so the raise ends the process.
extern "C" void OnCrash(int sig) {
    if (crashRestoreArmed != 0) {
        std::size_t done = 0;
        while (done < crashRestoreLength) {
            const ssize_t n =
                ::write(STDOUT_FILENO, crashRestore.data() + done, crashRestoreLength - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::tcsetattr(STDIN_FILENO, TCSANOW, &crashModes);
    }
    ::raise(sig);
}

void Handle(int sig, void (*handler)(int), int flags) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = flags;
    ::sigaction(sig, &sa, nullptr);
}

// Installed before curses starts, so that ncurses leaves these signals to us.
void InstallHandlers() {
    Terminal& t = State();
    if (t.handlersInstalled) return;
    t.handlersInstalled = true;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        wakeRead = fds[0];
        wakeWrite = fds[1];
    }
    // SIGQUIT is treated as SIGTERM: the league is written before the program ends.
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) Handle(sig, OnQuitSignal, SA_RESTART);
    Handle(SIGWINCH, OnResize, SA_RESTART);
    Handle(SIGCONT, OnContinue, SA_RESTART);
    // A stop is taken at the next wait, where the terminal can be given back first.
    Handle(SIGTSTP, OnStop, SA_RESTART);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        Handle(sig, OnCrash, static_cast<int>(SA_RESETHAND | SA_NODEFER));
    }
}

std::int64_t NowMs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

bool Utf8Locale() {
    const char* codeset = ::nl_langinfo(CODESET);
    return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

// A terminfo string capability, or empty when the terminal has none.
std::string_view Capability(const char* name) {
    const char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<const char*>(static_cast<std::intptr_t>(-1))) {
        return {};
    }
    return s;
}

// The request that gives the terminal its old size back; empty when it still has it.
std::string SizeRestore(const Terminal& t) {
    if (!t.sizeBeforeValid) return {};
    winsize now{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &now) != 0) return {};
    if (now.ws_row == t.sizeBefore.ws_row && now.ws_col == t.sizeBefore.ws_col) return {};
    return AskForSize(t.sizeBefore.ws_row, t.sizeBefore.ws_col);
}

// Made again whenever the size changes, since the size to give back depends on it.
void PrepareCrashRestore() {
    Terminal& t = State();
    crashRestoreArmed = 0;  // not used half written
    std::atomic_signal_fence(std::memory_order_seq_cst);
    std::string s(MouseReportingOff);
    s += AllAttributesOff;
    const std::string_view cnorm = Capability("cnorm");
    s += cnorm.empty() ? ShowCursorFallback : cnorm;
    const std::string_view rmcup = Capability("rmcup");
    s += rmcup.empty() ? LeaveAltScreenFallback : rmcup;
    s += SizeRestore(t);
    crashRestoreLength = std::min(s.size(), crashRestore.size());
    std::memcpy(crashRestore.data(), s.data(), crashRestoreLength);
    crashModes = t.savedModes;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    crashRestoreArmed = t.savedModesValid ? 1 : 0;
}

// --- Drawing -----------------------------------------------------------------------------

void SetUpColours(Terminal& t) {
    t.canBlink = !Capability("blink").empty();
    const bool colours = has_colors() && start_color() == OK;
    t.palette = cellstyle::PaletteFor(colours, colours ? COLORS : 0, colours ? COLOR_PAIRS : 0);
    t.pairOffset = cellstyle::PairOffset(t.palette, COLOR_PAIRS);
    if (t.palette == Palette::Mono) return;
    // Pair 0 is the terminal's default colours and cannot be set. Leaving it so lets curses
    // clear the screen with one sequence; our pairs start at 1 when the terminal has room.
    if (t.pairOffset == 1) {
        use_default_colors();
    } else {
        const short black = cellstyle::TerminalColour(t.palette, 0);
        assume_default_colors(black, black);  // pair 0 must be black on black
    }
    for (int bg = 0; bg < 8; ++bg) {
        for (int fg = 0; fg < cellstyle::Foregrounds(t.palette); ++fg) {
            const short pair = cellstyle::PairNumber(t.palette, t.pairOffset, fg, bg);
            if (pair != 0) {
                init_pair(pair, cellstyle::TerminalColour(t.palette, fg),
                          cellstyle::TerminalColour(t.palette, bg));
            }
        }
    }
}

void DrawCell(const Terminal& t, int row, int column, std::uint8_t ch, std::uint8_t attribute,
              video::Role role) {
    const cellstyle::Style style =
        cellstyle::StyleOf(attribute, t.palette, t.pairOffset, t.canBlink, role);
    attr_t attrs = A_NORMAL;
    if (style.bold) attrs |= A_BOLD;
    if (style.reverse) attrs |= A_REVERSE;
    if (style.blink) attrs |= A_BLINK;
    if (style.underline) attrs |= A_UNDERLINE;
    const std::array<wchar_t, 2> text = {static_cast<wchar_t>(cp437::ToUnicode(ch)), L'\0'};
    cchar_t cell{};
    setcchar(&cell, text.data(), attrs, style.pair, nullptr);
    // The bottom-right cell of a terminal exactly 80 x 50 reports ERR but is drawn.
    mvwadd_wch(stdscr, row, column, &cell);
}

void ShowSizeMessage() {
    const int haveRows = getmaxy(stdscr);
    const int haveColumns = getmaxx(stdscr);
    const std::string needed = "Pitchkeeper needs a terminal of " + std::to_string(NeededColumns) +
                               " columns by " + std::to_string(NeededRows) + " rows.";
    const std::string now = "This one has " + std::to_string(haveColumns) + " columns by " +
                            std::to_string(haveRows) + " rows.";
    const std::string_view lines3[] = {needed, now, "Please make it larger."};
    wattrset(stdscr, A_NORMAL);
    werase(stdscr);
    int row = 0;
    for (std::string_view line : lines3) {
        // Broken into pieces as wide as the terminal, so a very narrow one still shows it all.
        while (!line.empty() && row < haveRows) {
            const auto piece =
                std::min<std::size_t>(line.size(), static_cast<std::size_t>(haveColumns));
            mvwaddnstr(stdscr, row++, 0, line.data(), static_cast<int>(piece));
            line.remove_prefix(piece);
        }
    }
    wrefresh(stdscr);
}

// Sends the cells that differ from what the terminal shows, then the cursor. When nothing
// changed (a mouse motion over a waiting screen) curses is not called at all.
void Draw(Terminal& t) {
    bool changed = t.redrawAll;
    if (t.redrawAll) {
        wattrset(stdscr, A_NORMAL);
        werase(stdscr);  // the columns and rows beyond 80 x 50 stay blank
        clearok(curscr, TRUE);
    }
    const video::Memory& memory = video::Screen();
    // Roles change the look only without colours.
    const bool roles = t.palette == Palette::Mono;
    const video::RoleMap& role = video::Roles();
    for (int row = 0; row < NeededRows; ++row) {
        for (int column = 0; column < NeededColumns; ++column) {
            const auto i = static_cast<std::size_t>((row * NeededColumns + column) * 2);
            const video::Role r = roles ? role[i / 2] : video::Role::None;
            if (!t.redrawAll && memory[i] == t.shown[i] && memory[i + 1] == t.shown[i + 1] &&
                r == t.shownRoles[i / 2]) {
                continue;
            }
            DrawCell(t, row, column, memory[i], memory[i + 1], r);
            t.shownRoles[i / 2] = r;
            changed = true;
        }
    }
    t.shown = memory;
    t.redrawAll = false;
    const int cursor = video::CursorVisible() ? 1 : 0;
    if (cursor != t.cursorState) {
        curs_set(cursor);
        t.cursorState = cursor;
    }
    if (cursor != 0) {
        const int row = std::clamp(video::CursorRow(), 1, NeededRows) - 1;
        const int column = std::clamp(video::CursorColumn(), 1, NeededColumns) - 1;
        changed = changed || row != getcury(stdscr) || column != getcurx(stdscr);
        wmove(stdscr, row, column);
    }
    if (changed) wrefresh(stdscr);
}

void PresentNow() {
    Terminal& t = State();
    if (!t.entered) return;
    const bool small = getmaxy(stdscr) < NeededRows || getmaxx(stdscr) < NeededColumns;
    if (small) {
        if (!t.tooSmall || t.redrawAll) {
            curs_set(0);
            t.cursorState = 0;
            ShowSizeMessage();
        }
        t.tooSmall = true;
        t.redrawAll = false;
        return;
    }
    if (t.tooSmall) {
        t.tooSmall = false;
        t.redrawAll = true;
        clearok(curscr, TRUE);
    }
    Draw(t);
}

// --- Input and signals -------------------------------------------------------------------

// Makes room for one more report: drops the oldest whose buttons are those of the report
// before it (or of the last one taken), so only part of the pointer's path is lost. With
// nothing but presses and releases queued, the oldest goes, as a polled driver would lose it.
void DropOneReport(Terminal& t) {
    bool left = t.takenLeftDown;
    bool right = t.takenRightDown;
    for (auto it = t.mice.begin(); it != t.mice.end(); ++it) {
        if (it->leftDown == left && it->rightDown == right) {
            t.mice.erase(it);
            return;
        }
        left = it->leftDown;
        right = it->rightDown;
    }
    t.mice.pop_front();
}

void Queue(Terminal& t, const std::vector<input::Event>& events) {
    // Nothing is on a screen too small to click or type into.
    if (!t.tooSmall) t.keysArrived += keybuffer::Add(t.keys, events);
    for (const input::Event& e : events) {
        if (e.kind == input::Event::Kind::Suspend) {
            stopAsked = 1;  // Ctrl-Z in raw mode: the same as SIGTSTP
        } else if (e.kind == input::Event::Kind::Interrupt) {
            quitSignal = SIGINT;  // Ctrl-C in raw mode: the same as SIGINT
        } else if (!t.tooSmall && e.kind == input::Event::Kind::Mouse) {
            MouseReport m = e.mouse;
            m.column = std::min(m.column, NeededColumns);
            m.row = std::min(m.row, NeededRows);
            if (t.mice.size() >= MaxQueuedReports) DropOneReport(t);
            t.mice.push_back(m);
            ++t.miceArrived;
        }
    }
}

// Tells curses the terminal's size now (no signal of curses' own reaches it).
void TakeSize() {
    winsize ws{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        resize_term(ws.ws_row, ws.ws_col);
    }
}

// A terminal without an alternate screen keeps the program's last screen when it is left:
// it is cleared instead, the cursor home, so the shell starts on a fresh line.
std::string& PaddedOutput() {
    static std::string out;
    return out;
}

extern "C" int AppendPadded(int c) {
    PaddedOutput() += static_cast<char>(c);
    return c;
}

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

// Reads and drops what is still arriving up to the answer to a status request; defined below.
void DiscardInFlightInput();

// Ctrl-Z or SIGTSTP: the terminal given back as at Leave (mouse reporting off, the normal
// screen, its modes and size), then the process stops as the default action would; at
// SIGCONT the set-up is made again and the screen redrawn (ApplyTerminalChanges).
void StopForTheShell(Terminal& t) {
    stopAsked = 0;
    if (t.entered) {
        crashRestoreArmed = 0;
        WriteAll(STDOUT_FILENO, std::string(MouseReportingOff) + std::string(StatusRequest));
        DiscardInFlightInput();
        endwin();
        ClearIfNoAlternateScreen();
        WriteAll(STDOUT_FILENO, SizeRestore(t));
        if (t.savedModesValid) ::tcsetattr(STDIN_FILENO, TCSANOW, &t.savedModes);
    }
    // The whole process group stops, as a terminal's Ctrl-Z would stop it, so that a shell
    // script the program runs under stops too and the job's shell takes the terminal.
    Handle(SIGTSTP, SIG_DFL, 0);
    ::kill(0, SIGTSTP);  // stops here until SIGCONT
    Handle(SIGTSTP, OnStop, SA_RESTART);
    continueSeen = 1;
    if (t.entered) {
        t.keys = keybuffer::KeyBuffer{};  // keys typed to the shell are not ours
        t.decoder = input::Decoder{};
        t.cursorState = -1;  // endwin showed the cursor
        WriteAll(STDOUT_FILENO, AskFor80By50);
    }
}

void ApplyTerminalChanges(Terminal& t) {
    if (stopAsked != 0 && hangupSeen == 0) StopForTheShell(t);
    if (hangupSeen != 0) {
        continueSeen = 0;  // no terminal left to draw on
        resizeSeen = 0;
        return;
    }
    if (continueSeen != 0) {
        // Back from a stop: the shell may have reset the modes meanwhile.
        continueSeen = 0;
        resizeSeen = 1;
        if (t.entered) {
            reset_prog_mode();
            if (MouseFound()) WriteAll(STDOUT_FILENO, MouseReportingOn);
        }
    }
    if (resizeSeen == 0) return;
    resizeSeen = 0;
    if (!t.entered) return;
    TakeSize();
    PrepareCrashRestore();
    t.redrawAll = true;
    PresentNow();
}

// One poll for at most `timeoutMs` (< 0: no limit): reads what came, acts on signals. True
// when input bytes were read.
bool Service(int timeoutMs) {
    Terminal& t = State();
    const int decoderMs = input::MillisecondsUntilTimeout(t.decoder, NowMs());
    if (decoderMs >= 0 && (timeoutMs < 0 || decoderMs < timeoutMs)) timeoutMs = decoderMs;
    std::array<pollfd, 2> fds = {{
        {t.entered && !t.inputClosed ? STDIN_FILENO : -1, POLLIN, 0},
        {wakeRead, POLLIN, 0},
    }};
    const int ready = ::poll(fds.data(), fds.size(), timeoutMs);
    if (ready > 0 && (fds[1].revents & POLLIN) != 0) {
        std::array<char, 64> drain{};
        while (::read(wakeRead, drain.data(), drain.size()) > 0) {
        }
    }
    bool read = false;
    if (ready > 0 && fds[0].fd >= 0 && fds[0].revents != 0) {
        std::array<char, 4096> buffer{};
        const ssize_t n = ::read(STDIN_FILENO, buffer.data(), buffer.size());
        read = n > 0;
        if (n > 0) {
            Queue(t, input::Feed(t.decoder,
                                 std::string_view(buffer.data(), static_cast<std::size_t>(n)),
                                 NowMs()));
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
            // End of input or EIO: the terminal has gone, as after SIGHUP.
            t.inputClosed = true;
            hangupSeen = 1;
            quitSignal = SIGHUP;
        }
    }
    Queue(t, input::Timeout(t.decoder, NowMs()));
    ApplyTerminalChanges(t);
    return read;
}

void ThrowIfQuit() {
    const int sig = quitSignal;
    if (sig != 0) {
        quitSignal = 0;
        throw QuitRequest{sig};
    }
}

// Waits until `deadlineMs` (< 0: for ever), or, when `untilInput`, until a key or a mouse
// report has come since the call. Input already waiting does not end the wait: a button bar
// waiting for the mouse would otherwise spin while a typed key sits unread, and a wait for a
// key while mouse reports sit unread.
bool Pump(std::int64_t deadlineMs, bool untilInput) {
    Terminal& t = State();
    const std::uint64_t keysBefore = t.keysArrived;
    const std::uint64_t miceBefore = t.miceArrived;
    for (;;) {
        ThrowIfQuit();
        if (untilInput && (t.keysArrived != keysBefore || t.miceArrived != miceBefore)) {
            return true;
        }
        int timeoutMs = -1;
        if (deadlineMs >= 0) {
            const std::int64_t left = deadlineMs - NowMs();
            if (left <= 0) return false;
            timeoutMs = static_cast<int>(std::min<std::int64_t>(left, 1 << 30));
        }
        Service(timeoutMs);
    }
}

// Picks up input that has come without waiting for more.
void ServiceNow() {
    if (State().entered) Service(0);
}

// Reads everything the terminal has sent so far, in as many reads as it takes (up to a
// limit, so a flood of input cannot hold the program here).
void ServiceAllCome() {
    if (!State().entered) return;
    for (int reads = 0; reads < 64 && Service(0); ++reads) {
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

std::string& MissingReason() {
    static std::string reason;
    return reason;
}

// Why the terminal cannot show the screen at all; empty when it can. terminfo only, as in
// WhyNoMouse: nothing is written.
std::string WhyNoScreen() {
    const char* type = std::getenv("TERM");
    if (type == nullptr || *type == '\0') return "TERM is not set.";
    const std::string named = "Terminal type \"" + std::string(type) + "\"";
    int error = 0;
    if (setupterm(type, STDOUT_FILENO, &error) != OK) return named + " has no terminfo entry.";
    const bool addressable = !Capability("cup").empty();
    del_curterm(cur_term);
    if (!addressable) return named + " cannot move its cursor.";
    if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
        return "Standard input and output are not both a terminal.";
    }
    return {};
}

// Why this terminal cannot give the program a mouse; empty when it can. The terminal type is
// looked at first, so that its message names the type even when the output is redirected.
std::string WhyNoMouse() {
    const char* type = std::getenv("TERM");
    if (type == nullptr || *type == '\0') return "TERM is not set.";
    const std::string named = "Terminal type \"" + std::string(type) + "\"";
    // terminfo only: no curses screen is started and nothing is written.
    int error = 0;
    if (setupterm(type, STDOUT_FILENO, &error) != OK) return named + " has no terminfo entry.";
    const bool mouse = !Capability("kmous").empty();
    del_curterm(cur_term);
    // The Linux console's terminfo lists kmous, but the console sends mouse reports only
    // through gpm, and never in the SGR form or for motion: it counts as having no mouse.
    const std::string_view name = type;
    if (name == "linux" || name.starts_with("linux-")) {
        return named + " (the Linux console) sends no mouse reports.";
    }
    if (!mouse) return named + " has no mouse.";
    if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
        return "Standard input and output are not both a terminal.";
    }
    return {};
}

}  // namespace

bool MousePresent() {
    InstallHandlers();
    std::string& reason = MissingReason();
    reason = WhyNoMouse();
    MouseFound() = reason.empty();
    return MouseFound();
}

std::string ScreenMissingReason() {
    return WhyNoScreen();
}

std::string MouseMissingReason() {
    return MissingReason();
}

void Enter() {
    Terminal& t = State();
    if (t.entered) return;
    InstallHandlers();
    t.savedModesValid = ::tcgetattr(STDIN_FILENO, &t.savedModes) == 0;
    t.sizeBeforeValid = ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &t.sizeBefore) == 0 &&
                        t.sizeBefore.ws_row > 0 && t.sizeBefore.ws_col > 0;
    // The glyphs need a UTF-8 locale; today's terminals are UTF-8 even when LANG is unset.
    std::setlocale(LC_CTYPE, "");
    if (!Utf8Locale()) std::setlocale(LC_CTYPE, "C.UTF-8");
    t.screen = newterm(nullptr, stdout, stdin);
    if (t.screen == nullptr) rt::Fail(rt::AccessDenied, "Enter terminal");
    set_term(t.screen);
    raw();  // Ctrl-C arrives as byte 3 and is read as a quit request
    noecho();
    nonl();
    typeahead(-1);  // curses must never read fd 0: the input is ours
    keypad(stdscr, FALSE);
    intrflush(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    SetUpColours(t);
    curs_set(0);
    t.cursorState = 0;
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
    t.entered = true;
    t.tooSmall = false;
    t.redrawAll = true;
    t.inputClosed = false;
    t.decoder = input::Decoder{};
    // The first Present draws the screen: drawing here would send the whole screen twice.
    resizeSeen = 0;
    TakeSize();
}

void Leave() {
    Terminal& t = State();
    if (!t.entered) return;
    t.entered = false;
    crashRestoreArmed = 0;
    // After a hang-up the terminal may be gone: then every call fails at once with EIO and
    // there is nothing to restore, so the program goes on to end normally.
    termios probe{};
    const bool alive = hangupSeen == 0 || ::tcgetattr(STDOUT_FILENO, &probe) == 0;
    if (alive) {
        // Still in raw mode here, so each byte is readable as it comes.
        if (t.inputClosed) {
            WriteAll(STDOUT_FILENO, MouseReportingOff);
        } else {
            WriteAll(STDOUT_FILENO, std::string(MouseReportingOff) + std::string(StatusRequest));
            DiscardInFlightInput();
        }
        endwin();  // cursor on, attributes off, alternate screen left, modes restored
        ClearIfNoAlternateScreen();
        WriteAll(STDOUT_FILENO, SizeRestore(t));
    }
    if (t.savedModesValid) ::tcsetattr(STDIN_FILENO, TCSANOW, &t.savedModes);
    if (alive) {
        delscreen(t.screen);
        t.screen = nullptr;
    }
    t.mice.clear();
}

bool Entered() {
    return State().entered;
}

bool Colourless() {
    return State().palette == Palette::Mono;
}

void Present() {
    PresentNow();
}

bool WaitForInput(int timeoutMs) {
    PresentNow();
    return Pump(timeoutMs < 0 ? -1 : NowMs() + timeoutMs, true);
}

std::optional<MouseReport> NextMouseReport() {
    Terminal& t = State();
    if (t.mice.empty()) ServiceNow();
    if (t.mice.empty()) return std::nullopt;
    const MouseReport m = t.mice.front();
    t.mice.pop_front();
    t.takenLeftDown = m.leftDown;
    t.takenRightDown = m.rightDown;
    return m;
}

bool KeyWaiting() {
    Terminal& t = State();
    if (t.keys.keys.empty()) ServiceNow();
    return !t.keys.keys.empty();
}

std::uint8_t NextKey() {
    return keybuffer::Take(State().keys);
}

bool KeysLostBeforeNext() {
    Terminal& t = State();
    if (t.keys.keys.empty()) ServiceNow();
    return keybuffer::TakeGap(t.keys);
}

// Keys typed but not yet read are waiting too, so what has come is read first. The mouse
// reports among it stay queued: flushing the terminal's input would lose the release of a
// click on its way, and the driver would then take the next movement for a drag.
void FlushKeys() {
    Terminal& t = State();
    ServiceAllCome();
    keybuffer::Clear(t.keys);
    input::DiscardPendingKeys(t.decoder);
}

// Rung only on a terminal: in a pipe or a file the byte would trail the messages written
// there. With the output redirected, a terminal on the error output still rings.
void Bell() {
    PresentNow();
    for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        if (::isatty(fd) != 0) {
            WriteAll(fd, BellCharacter);
            return;
        }
    }
}

void Pause(int milliseconds) {
    PresentNow();
    Pump(NowMs() + std::max(milliseconds, 0), false);
}

void WriteLine(std::string_view text) {
    std::string line;
    for (char c : text) line += cp437::ToUtf8(static_cast<std::uint8_t>(c));
    line += State().entered ? "\r\n" : "\n";
    WriteAll(STDOUT_FILENO, line);
}

}  // namespace console
