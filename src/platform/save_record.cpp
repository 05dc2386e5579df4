#include "platform/save_record.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

namespace dosfile::saverecord {
namespace {

// `path` is the file behind one of the current directory's links, which a save replaces
// through the link.
bool IsBehindALinkHere(const std::string& path) {
    DIR* dir = opendir(".");
    if (dir == nullptr) return false;
    bool found = false;
    while (const dirent* entry = readdir(dir)) {
        struct stat st {};
        if (found || lstat(entry->d_name, &st) != 0 || !S_ISLNK(st.st_mode)) continue;
        char* real = realpath(entry->d_name, nullptr);
        found = real != nullptr && path == real;
        std::free(real);
    }
    closedir(dir);
    return found;
}

// Missing, or of a kind that `wanted` accepts; anything that cannot be looked at is refused.
template <typename Wanted>
bool MissingOr(const std::string& path, Wanted wanted) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    return wanted(st.st_mode);
}

// mkstemp's six letters and digits after the file's own name.
bool IsTemporaryName(std::string_view temp, const std::string& prefix) {
    if (temp.size() != prefix.size() + 6 || !temp.starts_with(prefix)) return false;
    return std::all_of(temp.begin() + static_cast<long>(prefix.size()), temp.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

std::string_view WithoutDotSlash(std::string_view path) {
    return path.starts_with("./") ? path.substr(2) : path;
}

bool IsFileOfASave(const Save::Staged& file) {
    const std::size_t slash = file.target.rfind('/');
    const std::string base =
        slash == std::string::npos ? file.target : file.target.substr(slash + 1);
    if (!IsSafeName(base)) return false;
    if (slash == std::string::npos ? base == JournalName : !IsBehindALinkHere(file.target)) {
        return false;
    }
    // The current directory's files are named with and without "./" alike.
    const std::string prefix =
        (slash == std::string::npos ? "" : file.directory + "/") + "." + base + ".";
    const std::string_view temp = WithoutDotSlash(file.temp);
    if (!IsTemporaryName(temp, prefix)) return false;
    if (!file.backup.empty() && WithoutDotSlash(file.backup) != std::string(temp) + ".old") {
        return false;
    }
    const auto notDirectory = [](mode_t mode) { return !S_ISDIR(mode); };
    const auto plainFile = [](mode_t mode) { return S_ISREG(mode); };
    return MissingOr(file.target, notDirectory) &&
           (file.backup.empty() || MissingOr(file.backup, plainFile));
}

}  // namespace

bool AreFilesOfASave(const std::vector<Save::Staged>& files) {
    for (auto it = files.begin(); it != files.end(); ++it) {
        if (!IsFileOfASave(*it)) return false;
        const auto same = [&](const Save::Staged& other) { return other.target == it->target; };
        if (std::any_of(files.begin(), it, same)) return false;
    }
    return true;
}

}  // namespace dosfile::saverecord
