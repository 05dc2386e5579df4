// Files outside the league directory that a command reads: the ones named on its command
// line (or standard input, "-"), and the help file installed beside the program.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace inputfiles {

inline constexpr const char* HelpFileName = "LeagHelp.TXT";

// The whole of an input file, or of standard input for "-". A directory or a file that is
// not there is missing input (66); a file that cannot be read is too. `shown` is the name
// as the user gave it.
std::string Read(const std::string& path, const std::string& shown, std::istream& in);

// The same for a text file that must be UTF-8: one saved as UTF-16 is refused (65) as such.
std::string ReadUtf8(const std::string& path, const std::string& shown, std::istream& in);

// How a message names the input: "standard input" for "-", else as the user gave it.
std::string Shown(const std::string& path, const std::string& given);

// The help file beside the installed program, or the one of the source tree it was built
// from: a new league's directory gets a copy, so the help buttons work there.
std::optional<std::vector<std::uint8_t>> HelpFileToCopy(const std::string& programPath);

}  // namespace inputfiles
