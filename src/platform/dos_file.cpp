// The DOS-coded file operations: error numbers, names, finding and reading files.
#include "platform/dos_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "platform/file_calls.h"
#include "platform/runtime_error.h"

namespace dosfile {
namespace {

// Read and write codes are separate because a few failures differ by direction: EIO gives 100 when
// reading and 101 when writing, while EROFS gives 150 both ways.
struct ErrnoMapping {
    int err;
    int readCode;
    int writeCode;
};

// The size must match the number of rows: a larger one would add zero-filled rows that map errno 0
// to code 0.
constexpr std::array<ErrnoMapping, 26> ErrnoTable{{
    {ENOENT, 2, 2},     {ENOTDIR, 3, 3},       {ENAMETOOLONG, 3, 3}, {ELOOP, 3, 3},
    {EMFILE, 4, 4},     {ENFILE, 4, 4},        {EACCES, 5, 5},       {EPERM, 5, 5},
    {EISDIR, 5, 5},     {EEXIST, 5, 5},        {ETXTBSY, 5, 5},      {EBUSY, 5, 5},
    {EAGAIN, 5, 5},     {EBADF, 6, 6},         {ENOMEM, 8, 8},       {EINVAL, 12, 12},
    {EXDEV, 17, 17},    {EIO, 100, 101},       {ENOSPC, 100, 101},   {EFBIG, 100, 101},
    {EDQUOT, 100, 101}, {EOVERFLOW, 100, 101}, {EROFS, 150, 150},    {ENXIO, 152, 152},
    {ENODEV, 152, 152}, {ESPIPE, 156, 156},
}};

char FoldCase(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Letter case is folded for a..z only, as DOS does without a country table.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // The size test must come first, since std::equal takes its length from a alone and would run
    // past a shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return FoldCase(x) == FoldCase(y);
           });
}

// An empty prefix matches every name.
bool StartsIgnoringCase(std::string_view name, std::string_view prefix) {
    return name.size() >= prefix.size() && SameIgnoringCase(name.substr(0, prefix.size()), prefix);
}

bool EntryExists(const std::string& name) {
    struct stat st {};
    // lstat does not follow symbolic links, so a link whose target is gone still counts as an
    // entry.
    return lstat(name.c_str(), &st) == 0;
}

}  // namespace

int DosErrorFromErrno(int err, bool writing) {
    for (const ErrnoMapping& m : ErrnoTable) {
        if (m.err == err) return writing ? m.writeCode : m.readCode;
    }
    // Anything else is a failure of the device itself.
    return writing ? rt::WriteFailed : rt::ReadPastEnd;
}

bool IsSafeName(std::string_view name) {
    if (name.empty()) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Where char is signed, bytes from 128 up are negative and would fall below 32; the cast
        // keeps such names usable.
        const auto u = static_cast<unsigned char>(c);
        return c == '/' || u < 32 || u == 127;
    });
}

std::optional<std::string> FindFile(std::string_view name) {
    if (!IsSafeName(name)) return std::nullopt;
    std::string exact(name);
    // With both DATA and data present, a request for data must get data; the scan alone would
    // return DATA, which sorts first.
    if (EntryExists(exact)) return exact;
    for (const std::string& entry : calls::DirectoryEntries()) {
        if (SameIgnoringCase(entry, name)) return entry;
    }
    return std::nullopt;
}

std::vector<std::uint8_t> ReadFile(std::string_view name, std::string_view operation) {
    const std::string place = calls::Place(operation, name);
    // The exact spelling is opened straight away, with no look first: a league's reading is
    // four of these. Only when it cannot be opened and no entry has that spelling does the
    // search by letter case follow, as FindFile's; an entry that exists but cannot be opened
    // is reported with its open's errno, as before.
    if (IsSafeName(name)) {
        const std::string exact(name);
        const int fd = calls::OpenAs(exact, calls::ReadFlags, 0, exact);
        if (fd >= 0) return calls::ReadOpenFile(fd, exact, place);
        const int err = errno;
        if (EntryExists(exact)) calls::FailErrno(err, false, place);
    }
    const std::optional<std::string> found = FindFile(name);
    if (!found) rt::Fail(rt::FileNotFound, place);
    return calls::ReadPath(*found, place);
}

std::vector<FileIdentity> DirectoryIdentities() {
    std::vector<FileIdentity> identities;
    for (const std::string& entry : calls::DirectoryEntries()) {
        if (entry.rfind(".Pitchkeeper.", 0) == 0 && entry != JournalName) continue;
        struct stat st {};
        FileIdentity id{entry};
        if (lstat(entry.c_str(), &st) == 0) {
            id.device = static_cast<std::uint64_t>(st.st_dev);
            id.inode = static_cast<std::uint64_t>(st.st_ino);
            id.size = static_cast<std::uint64_t>(st.st_size);
            id.changedSeconds = static_cast<std::int64_t>(st.st_ctim.tv_sec);
            id.changedNanoseconds = static_cast<std::int64_t>(st.st_ctim.tv_nsec);
        }
        identities.push_back(std::move(id));
    }
    return identities;
}

// Nothing is sorted here: the result keeps the order in which DirectoryEntries delivers the names.
std::vector<std::string> MatchingFiles(std::string_view prefix) {
    std::vector<std::string> names;
    for (const std::string& entry : calls::DirectoryEntries()) {
        if (!IsSafeName(entry) || !StartsIgnoringCase(entry, prefix)) continue;
        struct stat st {};
        // stat follows links, so a link to a regular file is listed, and a broken link or a
        // directory is skipped.
        if (stat(entry.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (access(entry.c_str(), R_OK) != 0) continue;
        names.push_back(entry);
    }
    return names;
}

}  // namespace dosfile
