// The terminal back end's signal handlers: the requests to end (SIGTERM, SIGHUP, SIGINT,
// SIGQUIT), the window-size signal, the return from a stop, and the crash handler that gives
// the terminal back before the process dies. The handlers only set flags and wake the input
// pump; the pump acts on them.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstring>

#include "platform/console.h"
#include "platform/terminal_shared.h"

namespace console::terminal {
namespace {

// Installed once. Self-pipe: a handler writes a byte so that poll() wakes at once.
struct Handlers {
    bool installed = false;
    int wakeRead = -1;
    int wakeWrite = -1;
};

// What the crash handler writes and sets: prepared while entered, so it only calls write().
struct CrashRestore {
    std::array<char, 256> bytes{};
    std::size_t length = 0;
    volatile std::sig_atomic_t armed = 0;
    termios modes{};
};

SignalFlags flags;
Handlers handlers;
CrashRestore crash;

void Wake() {
    const int savedErrno = errno;
    if (handlers.wakeWrite >= 0) {
        const char b = 1;
        [[maybe_unused]] const ssize_t n = ::write(handlers.wakeWrite, &b, 1);
    }
    errno = savedErrno;
}

extern "C" void OnQuitSignal(int sig) {
    if (sig == SIGHUP) flags.hangup = 1;
    flags.quit = sig;
    Wake();
}

extern "C" void OnResize(int) {
    flags.resize = 1;
    Wake();
}

extern "C" void OnContinue(int) {
    flags.resumed = 1;
    Wake();
}

extern "C" void OnStop(int) {
    flags.stop = 1;
    Wake();
}

// Runs with the handler reset to the default (SA_RESETHAND), so the raise ends the process.
extern "C" void OnCrash(int sig) {
    if (crash.armed != 0) {
        std::size_t done = 0;
        while (done < crash.length) {
            const ssize_t n =
                ::write(STDOUT_FILENO, crash.bytes.data() + done, crash.length - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::tcsetattr(STDIN_FILENO, TCSANOW, &crash.modes);
    }
    ::raise(sig);
}

void Handle(int sig, void (*handler)(int), int flagBits) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = flagBits;
    ::sigaction(sig, &sa, nullptr);
}

}  // namespace

SignalFlags& Signals() {
    return flags;
}

void InstallHandlers() {
    if (handlers.installed) return;
    handlers.installed = true;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        handlers.wakeRead = fds[0];
        handlers.wakeWrite = fds[1];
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

int WakeFd() {
    return handlers.wakeRead;
}

void ThrowIfQuit() {
    const int sig = flags.quit;
    if (sig != 0) {
        flags.quit = 0;
        throw QuitRequest{sig};
    }
}

void ArmCrashRestore(std::string_view bytes, const termios* modes) {
    crash.armed = 0;  // not used half written
    std::atomic_signal_fence(std::memory_order_seq_cst);
    crash.length = std::min(bytes.size(), crash.bytes.size());
    std::memcpy(crash.bytes.data(), bytes.data(), crash.length);
    if (modes != nullptr) crash.modes = *modes;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    crash.armed = modes != nullptr ? 1 : 0;
}

void DisarmCrashRestore() {
    crash.armed = 0;
}

void StopProcessGroup() {
    Handle(SIGTSTP, SIG_DFL, 0);
    ::kill(0, SIGTSTP);  // stops here until SIGCONT
    Handle(SIGTSTP, OnStop, SA_RESTART);
}

}  // namespace console::terminal
