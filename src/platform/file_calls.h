// Inside the file services only: the system calls of reads and saves, each through the test
// seam, and the small steps the file operations, the save, its recovery and the change journal
// share. Failures either come back with errno set or stop the program at `place`.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dosfile::calls {

std::string Place(std::string_view operation, std::string_view name);
[[noreturn]] void FailErrno(int err, bool writing, const std::string& place);
void CloseKeepingErrno(int fd);

// The entries of the current directory but "." and "..", sorted by name (byte order).
std::vector<std::string> DirectoryEntries();
bool Missing(const std::string& path);

// `file` names the file for the seam's log (the file being saved, not its temporary name).
int OpenAs(const std::string& path, int flags, mode_t mode, const std::string& file);
int MakeTemporary(std::string& path, const std::string& file);
bool MakeTemporaryDirectoryAs(std::string& pattern, const std::string& file);  // mkdtemp
ssize_t ReadAs(int fd, std::span<std::uint8_t> into, const std::string& file);
ssize_t WriteAs(int fd, std::span<const std::uint8_t> bytes, const std::string& file);
int CloseAs(int fd, const std::string& file);  // a refused close still gives the fd back
int RenameAs(const std::string& from, const std::string& to, const std::string& file);
int LinkAs(const std::string& from, const std::string& to, const std::string& file);
int RemoveAs(const std::string& path, const std::string& file);

// Writes all of `bytes`; false with errno set on failure. A write that makes no progress
// counts as a full disk.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes, const std::string& file);
// fsync, where the file system can do it: some (FUSE, virtual ones) refuse with EINVAL or
// ENOTSUP, which is no failure of the write itself.
bool Sync(int fd, const std::string& file);
void SyncDirectory(const std::string& directory, const std::string& place);

// Writes `bytes` to the new file open at `fd`, flushes it to disk and closes it; on failure
// the descriptor is closed and the program stops at `place`.
void FillFile(int fd, std::span<const std::uint8_t> bytes, const std::string& file,
              const std::string& place);
// Non-blocking so that a FIFO or device of a file's name cannot hang the program.
inline constexpr int ReadFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
// The whole content of the regular file at `path`.
std::vector<std::uint8_t> ReadPath(const std::string& path, const std::string& place);
// The same of a file already open at `fd`, which it closes.
std::vector<std::uint8_t> ReadOpenFile(int fd, const std::string& path, const std::string& place);
// The same of a file already open at `fd`, which it closes: at most `most` bytes, `tooLong`
// set (and nothing kept) when the file holds more.
std::vector<std::uint8_t> ReadOpenFile(int fd, const std::string& path, const std::string& place,
                                       std::size_t most, bool& tooLong);

// Holds back SIGXFSZ while a file is written, so that going past the file-size limit fails
// the write (EFBIG, reported as 101) instead of killing the program; a signal raised
// meanwhile is taken off again.
struct FileSizeSignalHeld {
    sigset_t held{};
    sigset_t previous{};
    FileSizeSignalHeld();
    ~FileSizeSignalHeld();
    FileSizeSignalHeld(const FileSizeSignalHeld&) = delete;
    FileSizeSignalHeld& operator=(const FileSizeSignalHeld&) = delete;
};

}  // namespace dosfile::calls
