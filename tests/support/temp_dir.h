// A fresh temporary directory that is the current directory for the life of the value.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    std::string previous_;
};

void WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes);
void WriteText(const std::string& name, const std::string& text);
std::vector<std::uint8_t> ReadBytes(const std::string& name);  // empty when missing
std::string ReadText(const std::string& name);
bool Exists(const std::string& name);
std::vector<std::string> DirectoryNames();  // sorted entries of the current directory
// Every regular file below the current directory and its bytes: what a refused run must
// leave as it was.
std::map<std::string, std::vector<std::uint8_t>> FilesBelow();

}  // namespace testsupport
