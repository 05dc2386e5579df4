/*
 * Both searches start from the current directory, so their results change inside an InDirectory
 * scope, and both sort because directory iteration has no fixed order.
 */
#include "league_set.h"

#include <algorithm>
#include <cctype>

namespace leagueset {
namespace {

namespace fs = std::filesystem;

std::string Lower(std::string text) {
    // std::tolower is undefined for negative values other than EOF, hence the unsigned char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::vector<std::string> LeagueCodes() {
    std::vector<std::string> codes;
    for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        // The prefix is 9 characters, so lengths 10 to 12 leave a code of 1 to 3, its case kept.
        if (entry.is_regular_file() && Lower(name).starts_with("leaginfo.") && name.size() > 9 &&
            name.size() <= 12)
            codes.push_back(name.substr(9));
    }
    std::sort(codes.begin(), codes.end());
    return codes;
}

std::vector<fs::path> ArchiveFolders() {
    std::vector<fs::path> folders;
    std::error_code error;
    // Without an archive directory the list is empty; the iterator below would throw.
    if (!fs::is_directory("archive", error)) return folders;
    for (const fs::directory_entry& entry : fs::directory_iterator("archive"))
        if (entry.is_directory() && entry.path().filename().string().find('-') != std::string::npos)
            folders.push_back(entry.path());
    std::sort(folders.begin(), folders.end());
    return folders;
}

}  // namespace leagueset
