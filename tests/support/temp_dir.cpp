/*
 * Gives each test a directory of its own to work in, and helpers that read and write files there
 * by relative name. The current directory belongs to the whole process, so values that overlap
 * must end in the reverse order of their making.
 */
#include "support/temp_dir.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

TempDir::TempDir() {
    previous_ = std::filesystem::current_path().string();
    std::string pattern = (std::filesystem::temp_directory_path() / "pktest.XXXXXX").string();
    // mkdtemp writes the name it chose over the X's, so it needs the string's own buffer, which
    // then holds the real path.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // Leaves the directory before deleting it. The error code keeps a failure of this call from
    // throwing out of the destructor.
    std::filesystem::current_path(previous_, ec);
    // Give back write permission first so a read-only fixture can be removed.
    for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ec)) {
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    }
    // The loop visits only what lies below path_, so the directory itself needs its own call.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

void WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    // Binary mode keeps the bytes exactly as given, with no line ending conversion, and an
    // existing file is replaced.
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const std::string& name, const std::string& text) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << text;
}

std::vector<std::uint8_t> ReadBytes(const std::string& name) {
    const std::string text = ReadText(name);
    return {text.begin(), text.end()};
}

std::string ReadText(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream out;
    // A file that can't be opened reads as empty text, so use Exists to tell it from an empty
    // file.
    if (in) out << in.rdbuf();
    return out.str();
}

bool Exists(const std::string& name) {
    return std::filesystem::exists(name);
}

std::vector<std::string> DirectoryNames() {
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator("."))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no set order, so sorting lets tests compare the list directly.
    std::sort(names.begin(), names.end());
    return names;
}

std::map<std::string, std::vector<std::uint8_t>> FilesBelow() {
    std::map<std::string, std::vector<std::uint8_t>> files;
    // Keys keep the leading dot, as in "./site/index.html".
    for (const auto& entry : std::filesystem::recursive_directory_iterator(".")) {
        if (entry.is_regular_file())
            files[entry.path().string()] = ReadBytes(entry.path().string());
    }
    return files;
}

}  // namespace testsupport
