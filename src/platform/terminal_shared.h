// Private to the terminal back end (the terminal_*.cpp files behind console.h): what its parts
// share. Each part keeps its own state; the others reach it only through the calls below.
// Nothing here includes terminfo's header, so the other parts stay free of its macros.
#pragma once

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "platform/video.h"

namespace console::terminal {

constexpr int NeededColumns = video::Columns;
constexpr int NeededRows = video::Rows;

// --- terminal_signals.cpp: the handlers and the crash restore ------------------------------

// Set by the signal handlers; the waits act on them. The input sets `quit` and `hangup` too,
// for Ctrl-C and for a terminal that has gone.
struct SignalFlags {
    volatile std::sig_atomic_t quit = 0;  // the signal that asked the program to end
    volatile std::sig_atomic_t hangup = 0;
    volatile std::sig_atomic_t resize = 0;
    volatile std::sig_atomic_t resumed = 0;  // SIGCONT: back from a stop
    volatile std::sig_atomic_t stop = 0;     // Ctrl-Z, or SIGTSTP from outside
};
SignalFlags& Signals();

// Installed when the terminal is first probed or entered; once only.
void InstallHandlers();
// The read end of the self-pipe a handler writes to, so that poll() wakes at once; -1 if none.
int WakeFd();
// Throws QuitRequest when a signal (or Ctrl-C) asked the program to end.
void ThrowIfQuit();
// What a crash writes to the terminal and the modes it sets, before the signal ends the
// process; `modes` null leaves the crash handler disarmed.
void ArmCrashRestore(std::string_view bytes, const termios* modes);
void DisarmCrashRestore();
// Stops the whole process group, as a terminal's Ctrl-Z would, so that a script the program
// runs under stops too and the job's shell takes the terminal; returns at SIGCONT.
void StopProcessGroup();

// --- terminal_session.cpp: entering and leaving the terminal -------------------------------

// Acts on a resize or a return from a stop the handlers saw: takes the new size, restores the
// modes and mouse reporting, and draws everything again.
void ApplyTerminalChanges();

// --- terminal_display.cpp: colours and drawing --------------------------------------------

// Colours and a hidden cursor, for the terminal terminfo has just been set up for, of
// `rows` x `columns`; the next present draws all.
void SetUpDisplay(int rows, int columns);
// The terminal's size now (after a resize); PresentAll then draws for it.
void SetTerminalSize(int rows, int columns);
// Bytes sent ahead of the next frame, in the same write (the set-up, at Enter and after a
// stop); dropped when the screen is left before any frame.
void QueueOutput(std::string_view bytes);
void DropQueuedOutput();
// Someone else wrote to the terminal (a stop gave it to the shell): its attributes, cursor
// position and visibility are unknown.
void ForgetTerminalState();
// Brings the terminal up to date with video memory, or shows why it is too small.
void PresentNow();
// The same, sending every cell (after a resize or a stop, the terminal's content is unknown).
void PresentAll();
// The terminal is smaller than 80 x 50: nothing is on it to click or type into.
bool TooSmall();

// --- terminal_input.cpp: the input pump and queue -----------------------------------------

// A fresh decoder and an open input, at Enter.
void ResetInput();
// The terminal's input ended (end of file or EIO) since the last ResetInput.
bool InputClosed();
void DropMouseReports();
// Keys typed to the shell during a stop are not the program's: the key buffer and the
// decoder start afresh.
void ForgetKeys();

// --- terminal_probe.cpp: what the terminal can do ------------------------------------------

// A terminfo string capability, or empty when the terminal has none.
std::string_view Capability(const char* name);
// terminfo's entry for TERM, for the terminal on the output, made current; false when none.
bool LoadTerminfo();
void UnloadTerminfo();
// A capability string (a parametrised one already filled in) as it is sent: padding such as
// vt100's "$<5>" is dropped, never sent as text.
void AppendPadded(std::string& out, const char* capability);
// The capability `name` so, or `fallback` when the terminal has none.
std::string PaddedCapability(const char* name, std::string_view fallback);
// The last MousePresent() found a mouse: only then is mouse reporting switched on.
bool MouseFound();

// --- Small helpers every part uses ---------------------------------------------------------

inline void WriteAll(int fd, std::string_view bytes) {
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

inline std::int64_t NowMs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace console::terminal
