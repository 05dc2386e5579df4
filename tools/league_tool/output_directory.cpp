#include "output_directory.h"

#include <fcntl.h>
#include <stdio.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "charset.h"
#include "platform/dos_file.h"
#include "platform/runtime_error.h"
#include "platform/whole_file.h"
#include "refusal.h"

namespace outputdirectory {
namespace {

namespace fs = std::filesystem;

// A directory outside the league's own files: a failure is an output that could not be
// written (74), as for an export's file, and the earlier directory is as it was.
[[noreturn]] void Fail(const std::string& what, const std::string& path, int err) {
    leaguetool::Refuse(leaguetool::IoStatus, "cannot write " + what + " \"" + charset::Shown(path) +
                                                 "\": " + std::strerror(err) +
                                                 "; any earlier one there is as it was");
}

[[noreturn]] void Refuse(const std::string& text) {
    leaguetool::Refuse(leaguetool::CannotCreate, text);
}

// "PREFIX" + six characters of mkdtemp, and nothing else.
bool IsLeftover(const std::string& name, const std::string& prefix) {
    if (name.rfind(prefix, 0) != 0) return false;
    std::string rest = name.substr(prefix.size());
    if (rest.size() == 10 && rest.ends_with(".old")) rest.resize(6);
    return rest.size() == 6 && std::all_of(rest.begin(), rest.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c));
           });
}

// The directory the files go to: `target` itself, or where a link at it points.
fs::path Destination(const fs::path& target, const std::string& shown) {
    std::error_code error;
    if (!fs::is_symlink(target, error)) return target;
    const fs::path real = fs::canonical(target, error);
    if (error) Refuse(shown + " is a symbolic link to nothing: give the directory itself");
    return real;
}

// A directory the files may take: missing, empty, or one of the kind, and not the league
// directory itself.
void CheckTarget(const fs::path& where, const Kind& kind, const std::string& shown) {
    std::error_code error;
    if (fs::equivalent(where, fs::current_path(), error))
        Refuse(
            "the site cannot go into the league directory: give a directory of its own, "
            "such as -o site");
    const fs::file_status status = fs::symlink_status(where, error);
    if (!fs::exists(status)) return;
    if (!fs::is_directory(status)) Refuse(shown + " is not a directory");
    bool marked = false;
    std::size_t ours = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(where, error)) {
        const std::string name = entry.path().filename().string();
        const bool file = entry.is_regular_file(error) && !entry.is_symlink(error);
        if (file && name == kind.marker) {
            marked = true;
        } else if (file &&
                   std::find(kind.names.begin(), kind.names.end(), name) != kind.names.end()) {
            ++ours;
        } else {
            Refuse(shown + " holds " + charset::Shown(name) +
                   ", which is not part of a site: give an empty or new directory");
        }
    }
    if (error) Fail("the site in", where.string(), error.value());
    if (ours > 0 && !marked)
        Refuse(shown + " holds no " + kind.marker +
               ", so it is no site this tool wrote: give an empty or new directory");
}

}  // namespace

void RemoveLeftovers(const std::string& parent, const std::string& prefix) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(parent, error)) {
        if (!entry.is_directory(error) || entry.is_symlink(error)) continue;
        if (!IsLeftover(entry.path().filename().string(), prefix)) continue;
        std::error_code ignored;
        fs::remove_all(entry.path(), ignored);
    }
}

void Replace(const std::string& directory, const std::vector<seasonarchive::File>& files,
             const Kind& kind, const std::string& what) {
    if (directory.empty()) Refuse("no directory given for the site");
    const fs::path target = fs::absolute(directory).lexically_normal();
    const fs::path named = target.has_filename() ? target : target.parent_path();
    const fs::path where = Destination(named, charset::Shown(directory));
    CheckTarget(where, kind, charset::Shown(directory));
    const std::string prefix = "." + where.filename().string() + ".new-";
    RemoveLeftovers(where.parent_path().string(), prefix);
    std::string temp = (where.parent_path() / (prefix + "XXXXXX")).string();
    if (const int err = wholefile::MakeTemporaryDirectory(temp)) Fail(what, where, err);
    struct Cleanup {
        std::string path;
        ~Cleanup() {
            std::error_code ignored;
            if (!path.empty()) fs::remove_all(path, ignored);
        }
    } cleanup{temp};
    const auto write = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::string path = temp + "/" + name;
        if (const int err = wholefile::WriteNewFile(path, bytes)) Fail(what, path, err);
    };
    for (const seasonarchive::File& file : files) write(file.name, file.bytes);
    write(kind.marker, std::vector<std::uint8_t>(kind.markerText.begin(), kind.markerText.end()));
    if (const int err = wholefile::SyncDirectory(temp)) Fail(what, temp, err);
    std::error_code error;
    if (fs::exists(fs::symlink_status(where, error))) {
        // One step: the new directory takes the old one's place, and the old goes to be
        // removed. A file system that cannot exchange gets two renames, the old set aside.
        if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, where.c_str(), RENAME_EXCHANGE) != 0) {
            if (errno != EINVAL && errno != ENOSYS) Fail(what, where, errno);
            const std::string aside = temp + ".old";
            if (const int err = wholefile::Rename(where, aside)) Fail(what, where, err);
            if (const int err = wholefile::Rename(temp, where)) {
                ::rename(aside.c_str(), where.c_str());
                Fail(what, where, err);
            }
            cleanup.path = aside;
        }
    } else if (const int err = wholefile::Rename(temp, where)) {
        Fail(what, where, err);
    } else {
        cleanup.path.clear();
    }
    if (const int err = wholefile::SyncDirectory(where.parent_path()))
        Fail(what, where.parent_path(), err);
}

}  // namespace outputdirectory
