// Looks at the leagues in a directory as the next start of the program would find them:
// says whether a save was broken off there (its journal, or dot-files it left), makes it good
// as start-up does, and then checks that every league loads and that its table agrees with
// its scores. Prints one word for what it found ("clean", "dotfiles" or "journal") and any
// problem on the error output; the exit status is 1 when there is a problem.
//
// Usage: pk_league_check DIR
#include "support/league_check.h"

#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "platform/dos_file.h"
#include "platform/runtime_error.h"

namespace {

bool DotFilesLeft() {
    return !dosfile::MatchingFiles(".").empty();
}

std::vector<std::string> LeagueCodes() {
    std::vector<std::string> codes;
    for (const std::string& name : dosfile::MatchingFiles("LeagInfo.")) {
        codes.push_back(name.substr(9));
    }
    return codes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || chdir(argv[1]) != 0) {
        std::cerr << "usage: pk_league_check DIR\n";
        return 2;
    }
    const bool journal = dosfile::FindFile(std::string(dosfile::JournalName)).has_value();
    std::cout << (journal ? "journal" : DotFilesLeft() ? "dotfiles" : "clean") << "\n";
    std::vector<std::string> problems;
    try {
        dosfile::RecoverSave();
    } catch (const rt::FatalError& e) {
        problems.push_back("recovery stopped: " + e.Message());
    }
    if (DotFilesLeft()) problems.emplace_back("dot-files left after recovery");
    for (const std::string& code : LeagueCodes()) {
        for (const std::string& p : testsupport::LeagueProblems(code)) problems.push_back(p);
    }
    for (const std::string& p : problems) std::cerr << p << "\n";
    return problems.empty() ? 0 : 1;
}
