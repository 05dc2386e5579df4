// pitchkeeper-league: makes leagues for pitchkeeper and exchanges their results and tables.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "tool_cli.h"

int main(int argc, char** argv) {
    std::vector<std::string_view> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    // Where the program lies, to find the data installed beside it; argv[0] may be a bare name.
    std::error_code error;
    std::string programPath = std::filesystem::read_symlink("/proc/self/exe", error).string();
    if (error && argc > 0) programPath = argv[0];
    const int status = toolcli::Run(arguments, std::cin, std::cout, std::cerr, programPath);
    // What the C library still holds for standard output must reach it too.
    if (status != 74 && (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)) {
        std::cerr << "pitchkeeper-league: cannot write to standard output\n";
        return 74;
    }
    return status;
}
