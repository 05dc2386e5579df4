// The printer port: the file that stands in for the parallel printer. It is opened for
// appending (created when missing) and written with one system call per write, so a fault
// is known at the write that meets it. A FIFO or device behind the name is opened and
// written without blocking: a printer that takes nothing for a while counts as a fault.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace printerport {

// DOS codes given back for printer faults that have no errno of their own.
inline constexpr int DeviceWriteFault = 160;  // the device took nothing for too long

struct Port {
    int fd = -1;
    bool IsOpen() const { return fd >= 0; }
};

// 0, or the DOS code of the failure (the port stays closed).
int Open(Port& port, const std::string& name);
// Writes all of `bytes` in one system write: 0, or the DOS code of the failure. A write
// that takes only part of the bytes is a failure too.
int Write(Port& port, std::string_view bytes);
// 0, or the DOS code of the failure; the port is closed either way.
int Close(Port& port);

// How long a write may wait for a device or pipe that is not ready (5 s unless changed).
void SetStallLimitMs(int ms);

// For tests only: a seam in every open, write and close of the port. While `active`, each
// is numbered from 1 and logged, and operation number `failAt` fails with errno `failErrno`
// as though the system had refused it; with `staysFailed` every later one fails too, as a
// printer switched off stays off. A close that fails still gives the descriptor back. Off,
// it costs one test per operation.
namespace testseam {

enum class Operation : std::uint8_t { Open, Write, Close };

struct Seam {
    bool active = false;
    long failAt = 0;  // 0: nothing fails
    int failErrno = 0;
    bool staysFailed = false;
    long count = 0;
    std::vector<Operation> log;
};

extern Seam seam;

}  // namespace testseam

}  // namespace printerport
