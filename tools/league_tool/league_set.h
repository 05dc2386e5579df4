// The leagues a directory holds and the seasons archived beside them, for the exports that
// take the whole competition (the JSON document with --all, the web site).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace leagueset {

// The codes of the leagues in the current directory, from their information files, sorted.
std::vector<std::string> LeagueCodes();

// The season folders new-season wrote, archive/CODE-YEAR, in name order.
std::vector<std::filesystem::path> ArchiveFolders();

// Changes the current directory for a scope.
struct InDirectory {
    std::filesystem::path back = std::filesystem::current_path();
    explicit InDirectory(const std::filesystem::path& there) {
        std::filesystem::current_path(there);
    }
    ~InDirectory() { std::filesystem::current_path(back); }
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;
};

}  // namespace leagueset
