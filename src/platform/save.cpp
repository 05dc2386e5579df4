// The all-or-nothing save: one file or several, committed through the save journal.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/dos_file.h"
#include "platform/file_calls.h"
#include "platform/runtime_error.h"
#include "platform/save_journal.h"

namespace dosfile {
namespace {

using calls::CloseKeepingErrno;
using calls::FailErrno;
using savejournal::Journal;
using savejournal::JournalPlace;

mode_t CurrentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// The file that a write replaces. A symbolic link (a league kept in a synced folder, say)
// is followed, so that the file it names is replaced and the link stays; a link that names
// nothing is replaced itself.
struct ReplacedFile {
    std::string path;
    std::string directory;
    std::string baseName;
};

ReplacedFile FileBehind(const std::string& entry) {
    ReplacedFile file{entry, ".", entry};
    struct stat st {};
    if (lstat(entry.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return file;
    char* real = realpath(entry.c_str(), nullptr);
    if (real == nullptr) return file;
    file.path = real;
    std::free(real);
    const std::size_t slash = file.path.rfind('/');
    file.directory = slash == 0 ? "/" : file.path.substr(0, slash);
    file.baseName = file.path.substr(slash + 1);
    return file;
}

// The file that replacing `name` writes, after the tests a replacement makes before it
// writes anything. The directory comes first, so that a read-only file system reports 150
// whatever the file's own permissions.
struct Target {
    ReplacedFile file;
    bool exists = false;
    struct stat old {};
};

Target CheckedTarget(std::string_view name, const rt::Place& place) {
    if (!IsSafeName(name)) rt::Fail(rt::FileNotFound, place);
    // A file spelt in another letter case is the same file to the user: replace it in place.
    Target target{FileBehind(FindFile(name).value_or(std::string(name)))};
    if (access(target.file.directory.c_str(), W_OK | X_OK) != 0) FailErrno(errno, true, place);
    target.exists = stat(target.file.path.c_str(), &target.old) == 0;
    if (!target.exists) return target;
    // No write bit at all is the read-only attribute, which stops root as well.
    if (!S_ISREG(target.old.st_mode) || (target.old.st_mode & 0222) == 0) {
        rt::Fail(rt::AccessDenied, place);
    }
    if (access(target.file.path.c_str(), W_OK) != 0) FailErrno(errno, true, place);
    return target;
}

// Link failures that mean the file system has no hard links, not that the disk failed.
bool NoHardLinks(int err) {
    return err == EPERM || err == ENOTSUP || err == EMLINK || err == ENOSYS;
}

// A second name for the old file, so that it can be put back: a hard link, or where the file
// system has none a copy flushed to disk with the old file's permissions.
void KeepOldFile(Save::Staged& file) {
    const std::string backup = file.temp + ".old";
    if (calls::LinkAs(file.target, backup, file.target) == 0) {
        file.backup = backup;
        return;
    }
    if (!NoHardLinks(errno)) FailErrno(errno, true, file.place);
    const std::vector<std::uint8_t> old = calls::ReadPath(file.target, file.place);
    struct stat st {};
    const mode_t mode = stat(file.target.c_str(), &st) == 0 ? st.st_mode & 07777 : 0600;
    const int fd =
        calls::OpenAs(backup, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode, file.target);
    if (fd < 0) FailErrno(errno, true, file.place);
    file.backup = backup;
    calls::FillFile(fd, old, file.target, file.place);
}

void WriteJournal(const std::vector<Save::Staged>& files) {
    std::string temp = "./" + Journal + ".XXXXXX";
    const int fd = calls::MakeTemporary(temp, Journal);
    if (fd < 0) FailErrno(errno, true, JournalPlace());
    try {
        calls::FillFile(fd, savejournal::JournalBytes(files), Journal, JournalPlace());
        if (calls::RenameAs(temp, Journal, Journal) != 0) FailErrno(errno, true, JournalPlace());
    } catch (...) {
        unlink(temp.c_str());
        throw;
    }
}

// After a failure before the commit point: the old files back, flushed, and the journal gone.
// Should this fail as well, the journal stays for RecoverSave at the next start.
void RollBack(std::vector<Save::Staged>& files, bool journalWritten) {
    try {
        savejournal::PutBackOldFiles(files);
        savejournal::SyncDirectories(files, false);
        if (journalWritten) {
            if (calls::RemoveAs(Journal, Journal) != 0) FailErrno(errno, true, JournalPlace());
            calls::SyncDirectory(".", JournalPlace());
        }
    } catch (const rt::FatalError&) {
        // The first failure is the one reported.
    }
}

void DropBackups(std::vector<Save::Staged>& files) {
    for (Save::Staged& file : files) {
        if (!file.backup.empty()) unlink(file.backup.c_str());
        file.backup.clear();
    }
}

}  // namespace

void ReplaceFile(std::string_view name, std::span<const std::uint8_t> bytes,
                 std::string_view operation) {
    Save save;
    save.Stage(name, bytes, operation);
    save.Commit();
}

Save::~Save() {
    // Backups are never removed here: one left over means the old file could not be put
    // back, and the journal keeps it for RecoverSave.
    for (const Staged& file : staged) {
        if (!file.renamed) unlink(file.temp.c_str());
    }
}

void Save::Stage(std::string_view name, std::span<const std::uint8_t> bytes,
                 std::string_view operation) {
    const rt::Place place{std::string(operation), std::string(name)};
    const Target target = CheckedTarget(name, place);
    const ReplacedFile& file = target.file;
    const mode_t mode = target.exists ? target.old.st_mode & 07777 : 0666 & ~CurrentUmask();

    // The leading dot keeps the temporary file out of every league's pattern.
    std::string temp = file.directory + "/." + file.baseName + ".XXXXXX";
    const int fd = calls::MakeTemporary(temp, file.path);
    if (fd < 0) FailErrno(errno, true, place);
    // Owned by the save from here on: any stop below leaves it to the destructor.
    staged.push_back({temp, file.path, file.directory, place, "", target.exists, false});
    // Best effort: only root may give the file back to another owner.
    [[maybe_unused]] const int ownerKept =
        target.exists ? fchown(fd, target.old.st_uid, target.old.st_gid) : 0;
    if (fchmod(fd, mode) != 0) {
        CloseKeepingErrno(fd);
        FailErrno(errno, true, place);
    }
    calls::FillFile(fd, bytes, file.path, place);
}

void Save::Commit() {
    // One rename replaces one file whole: nothing to put back.
    if (staged.size() == 1) {
        Staged& file = staged.front();
        if (calls::RenameAs(file.temp, file.target, file.target) != 0) {
            FailErrno(errno, true, file.place);
        }
        file.renamed = true;
        calls::SyncDirectory(file.directory, file.place);
        return;
    }
    bool journalWritten = false;
    try {
        for (Staged& file : staged) {
            if (file.existed) KeepOldFile(file);
        }
        WriteJournal(staged);
        journalWritten = true;
        savejournal::SyncDirectories(staged, true);
        for (Staged& file : staged) {
            if (calls::RenameAs(file.temp, file.target, file.target) != 0) {
                FailErrno(errno, true, file.place);
            }
            file.renamed = true;
        }
        savejournal::SyncDirectories(staged, false);
        if (calls::RemoveAs(Journal, Journal) != 0) FailErrno(errno, true, JournalPlace());
    } catch (...) {
        RollBack(staged, journalWritten);
        throw;
    }
    // The new files count from here. Should this flush fail, a power cut could still bring
    // the journal back, and RecoverSave would put back the old files from their backups.
    try {
        calls::SyncDirectory(".", JournalPlace());
    } catch (const rt::FatalError&) {
        DropBackups(staged);
        throw;
    }
    DropBackups(staged);
}

void CheckReplaceable(std::string_view name, std::string_view operation) {
    CheckedTarget(name, {std::string(operation), std::string(name)});
}

}  // namespace dosfile
