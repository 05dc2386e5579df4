#include "output_directory.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <stdio.h>
#include <sys/stat.h>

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

// The swap made, its folder's flush failed: the new directory is in place, but a crash before
// the disk has it could bring the earlier one back.
[[noreturn]] void FailAfterSwap(const std::string& what, const fs::path& where, int err) {
    leaguetool::Refuse(leaguetool::IoStatus,
                       "cannot flush the folder of " + what + " \"" +
                           charset::Shown(where.string()) + "\": " + std::strerror(err) +
                           "; the new one is in place, but a crash now could bring back the "
                           "earlier one");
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

bool NameOfKind(const std::string& name, const Kind& kind) {
    return std::any_of(kind.names.begin(), kind.names.end(), [&](const std::string& pattern) {
        return fnmatch(pattern.c_str(), name.c_str(), FNM_PERIOD) == 0;
    });
}

bool FolderOfKind(const std::string& name, const Kind& kind) {
    return !name.empty() && name.size() <= kind.folderLength &&
           name.find_first_not_of(kind.folderCharacters) == std::string::npos;
}

// The entries of `folder` (shown as `shown`) that are the kind's: its files, and at the top
// its folders, whose entries are checked in turn. Counts them into `ours`.
void CheckEntries(const fs::path& folder, const std::string& prefix, const Kind& kind,
                  const std::string& shown, bool top, bool& marked, std::size_t& ours) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        const bool link = entry.is_symlink(error);
        const bool file = entry.is_regular_file(error) && !link;
        if (top && file && name == kind.marker) {
            marked = true;
        } else if (file && NameOfKind(name, kind)) {
            ++ours;
        } else if (top && !link && entry.is_directory(error) && FolderOfKind(name, kind)) {
            ++ours;  // even empty, a folder is a site's only where the marker says so
            CheckEntries(entry.path(), name + "/", kind, shown, false, marked, ours);
        } else {
            Refuse(shown + " holds " + charset::Shown(prefix + name) +
                   ", which is not part of a site: give an empty or new directory");
        }
    }
    if (error) Fail("the site in", folder.string(), error.value());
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
    CheckEntries(where, "", kind, shown, true, marked, ours);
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
    std::vector<std::string> folders{temp}, paths;
    const auto write = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::string path = temp + "/" + name;
        if (const std::size_t slash = name.rfind('/'); slash != std::string::npos) {
            const std::string folder = temp + "/" + name.substr(0, slash);
            if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
                if (::mkdir(folder.c_str(), 0777) != 0) Fail(what, folder, errno);
                folders.push_back(folder);
            }
        }
        if (const int err = wholefile::WriteNewFileUnflushed(path, bytes)) Fail(what, path, err);
        paths.push_back(path);
    };
    for (const seasonarchive::File& file : files) write(file.name, file.bytes);
    write(kind.marker, std::vector<std::uint8_t>(kind.markerText.begin(), kind.markerText.end()));
    // Every file is flushed only once all are written: a flush each as it was written cost a
    // commit of the file system's journal a file. Then the folders, then the swap.
    for (const std::string& path : paths)
        if (const int err = wholefile::FlushFile(path)) Fail(what, path, err);
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder)
        if (const int err = wholefile::SyncDirectory(*folder)) Fail(what, *folder, err);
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
        FailAfterSwap(what, where, err);
}

}  // namespace outputdirectory
