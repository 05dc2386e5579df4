#include <cstdio>
#include <ext/stdio_filebuf.h>
#include <ostream>
#include <string_view>
#include <vector>

#include "shell/command_line.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    std::vector<std::string_view> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    // Streams over stdio made here rather than std::cout and std::cerr: <iostream> sets up
    // the standard streams and their locale before main, about 0.2 ms of the time to the
    // first screen, for output that only --help, --version and a bad command line give.
    __gnu_cxx::stdio_filebuf<char> outBuffer(stdout, std::ios::out);
    __gnu_cxx::stdio_filebuf<char> errBuffer(stderr, std::ios::out);
    std::ostream out(&outBuffer);
    std::ostream err(&errBuffer);
    const cmdline::Request request = cmdline::Parse(arguments);
    if (const auto status = cmdline::Settle(request, out, err)) return *status;
    return shell::Run(request.keyboard);
}
