#include "platform/printer_port.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/dos_file.h"
#include "platform/runtime_error.h"

namespace printerport {

namespace testseam {
Seam seam;
}

namespace {

int stallLimitMs = 5000;

// Numbers and logs one operation while the test seam is on; true, with errno set, when the
// seam fails it.
bool Injected(testseam::Operation operation) {
    testseam::Seam& seam = testseam::seam;
    if (!seam.active) return false;
    seam.log.push_back(operation);
    ++seam.count;
    const bool fails = seam.failAt != 0 && (seam.count == seam.failAt ||
                                            (seam.staysFailed && seam.count > seam.failAt));
    if (fails) errno = seam.failErrno;
    return fails;
}

using Clock = std::chrono::steady_clock;

// Holds back SIGPIPE (a pipe whose reader has gone) and SIGXFSZ (the file-size limit) while
// the port is written, so that both come back as errors of the write instead of ending the
// program; a signal raised meanwhile is taken off again.
struct WriteSignalsHeld {
    sigset_t held{};
    sigset_t previous{};
    WriteSignalsHeld() {
        sigemptyset(&held);
        sigaddset(&held, SIGPIPE);
        sigaddset(&held, SIGXFSZ);
        pthread_sigmask(SIG_BLOCK, &held, &previous);
    }
    ~WriteSignalsHeld() {
        sigset_t pending{};
        const timespec now{0, 0};
        while (sigpending(&pending) == 0 &&
               (sigismember(&pending, SIGPIPE) == 1 || sigismember(&pending, SIGXFSZ) == 1)) {
            if (sigtimedwait(&held, nullptr, &now) < 0) break;
        }
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }
    WriteSignalsHeld(const WriteSignalsHeld&) = delete;
    WriteSignalsHeld& operator=(const WriteSignalsHeld&) = delete;
};

int DosCode(int err) {
    return dosfile::DosErrorFromErrno(err, true);
}

// Waits until the port can take bytes or the deadline passes; false when it passed.
bool WaitUntilWritable(int fd, Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, POLLOUT, 0};
    poll(&p, 1, static_cast<int>(left));  // a signal or an error: the write tells
    return true;
}

}  // namespace

int Open(Port& port, const std::string& name) {
    if (Injected(testseam::Operation::Open)) return DosCode(errno);
    for (;;) {
        const int fd = open(
            name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0) {
            port.fd = fd;
            return 0;
        }
        if (errno != EINTR) return DosCode(errno);
    }
}

int Write(Port& port, std::string_view bytes) {
    if (!port.IsOpen()) return DosCode(EBADF);
    if (bytes.empty()) return 0;
    if (Injected(testseam::Operation::Write)) return DosCode(errno);
    const WriteSignalsHeld guard;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(stallLimitMs);
    for (;;) {
        const ssize_t n = write(port.fd, bytes.data(), bytes.size());
        if (n >= 0) {
            // Part of a line on the printer is a fault as much as none of it.
            return static_cast<std::size_t>(n) == bytes.size() ? 0 : rt::WriteFailed;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return DosCode(errno);
        if (!WaitUntilWritable(port.fd, deadline)) return DeviceWriteFault;
    }
}

int Close(Port& port) {
    if (!port.IsOpen()) return 0;
    const int fd = port.fd;
    port.fd = -1;
    if (Injected(testseam::Operation::Close)) {
        const int err = errno;
        close(fd);
        return DosCode(err);
    }
    // On Linux the descriptor is gone even when close is interrupted.
    if (close(fd) != 0 && errno != EINTR) return DosCode(errno);
    return 0;
}

void SetStallLimitMs(int ms) {
    stallLimitMs = ms;
}

}  // namespace printerport
