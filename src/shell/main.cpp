#include <iostream>
#include <string_view>
#include <vector>

#include "shell/command_line.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    std::vector<std::string_view> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    const cmdline::Request request = cmdline::Parse(arguments);
    if (const auto status = cmdline::Settle(request, std::cout, std::cerr)) return *status;
    return shell::Run(request.keyboard);
}
