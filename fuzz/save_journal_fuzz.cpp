// ".Pitchkeeper.save" from arbitrary bytes, against RecoverSave in a league directory of its
// own where a save was broken off. Every "@" of the input stands for the directory above the
// league's, so that the file behind the league's link can be named as a save names it. Either
// the journal is refused with 100 and nothing changes at all, or recovery runs to its end:
// the journal is gone, no name appears, nothing beside the league directory changes, and
// every file of the league (and the one behind its link) is as it was, put back from a
// backup of its own, or gone (a file the save created).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "fuzz_check.h"
#include "platform/dos_file.h"

namespace {

namespace fs = std::filesystem;
using fuzzcheck::Require;

fs::path& Root() {
    static fs::path root;
    return root;
}

void RemoveRoot() {
    std::error_code ignored;
    fs::current_path(fs::temp_directory_path(), ignored);
    fs::remove_all(Root(), ignored);
}

void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The league as a save broken off in the middle of putting its files in place left it.
void MakeBrokenOffSave() {
    const fs::path& root = Root();
    std::error_code ignored;
    fs::current_path(root);
    for (const char* dir : {"league", "synced"}) fs::remove_all(root / dir, ignored);
    fs::create_directory(root / "league");
    fs::create_directory(root / "synced");
    fs::current_path(root / "league");
    Write(root / "Outside.PRM", "outside");
    Write(root / ".Outside.PRM.o1B2c3.old", "planted outside");
    Write(root / "synced/F", "new f");
    Write(root / "synced/.F.f1B2c3.old", "old f");
    Write("A", "new a");
    Write(".A.a1B2c3.old", "old a");
    Write(".A.a1B2c3", "temp a");
    Write("B", "old b");
    fs::create_hard_link("B", ".B.b1B2c3.old", ignored);
    Write(".B.b1B2c3", "new b");
    Write("C", "new c");
    fs::create_directory(".D.d1B2c3.old");
    fs::create_symlink("../synced/F", "L", ignored);
}

// Every entry under the root: a file's bytes, a link's target, or its kind.
using Tree = std::map<std::string, std::string>;

Tree Snapshot() {
    Tree tree;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(Root(), ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().lexically_relative(Root()).string();
        if (it->is_symlink(ec)) {
            tree[name] = "link " + fs::read_symlink(it->path(), ec).string();
        } else if (it->is_regular_file(ec)) {
            std::ifstream in(it->path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            tree[name] = "file " + bytes.str();
        } else {
            tree[name] = "other";
        }
    }
    return tree;
}

// A backup of `name` in the tree before: ".BASE.XXXXXX.old" in the same directory.
bool IsOwnBackup(const std::string& backup, const std::string& name) {
    const fs::path file(name);
    const std::string prefix =
        (file.parent_path() / ("." + file.filename().string() + ".")).string();
    return backup.size() == prefix.size() + 10 && backup.starts_with(prefix) &&
           backup.ends_with(".old");
}

void CheckRecovered(const Tree& before, const Tree& after) {
    Require(!after.contains("league/" + std::string(dosfile::JournalName)), "journal left");
    for (const auto& [name, what] : after) {
        Require(before.contains(name), "a name appeared");
    }
    for (const auto& [name, what] : before) {
        const bool inLeague = name.starts_with("league/") || name.starts_with("synced/");
        const auto now = after.find(name);
        if (!inLeague) {
            Require(now != after.end() && now->second == what, "a file beside the league changed");
            continue;
        }
        if (now == after.end() || now->second == what) continue;
        bool fromBackup = false;
        for (const auto& [backup, old] : before) {
            fromBackup = fromBackup || (IsOwnBackup(backup, name) && old == now->second);
        }
        Require(fromBackup, "a file changed to something that is not its own backup");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // In memory where there is a tmpfs: recovery flushes every directory it touches.
    std::error_code ec;
    const fs::path base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : fs::temp_directory_path(ec);
    std::string pattern = base / "pk-journal-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) fuzzcheck::Finding("no temporary directory");
    Root() = pattern;
    std::atexit(RemoveRoot);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MakeBrokenOffSave();
    std::string journal(reinterpret_cast<const char*>(data), size);
    for (std::size_t at = 0; (at = journal.find('@', at)) != std::string::npos;) {
        journal.replace(at, 1, Root().string());
        at += Root().string().size();
    }
    Write(std::string(dosfile::JournalName), journal);
    const Tree before = Snapshot();
    if (fuzzcheck::Loads([] { dosfile::RecoverSave(); }, {100})) {
        CheckRecovered(before, Snapshot());
    } else {
        Require(Snapshot() == before, "a refused journal changed a file");
    }
    return 0;
}
