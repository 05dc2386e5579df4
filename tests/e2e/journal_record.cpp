// Writes one result record of the change journal to standard output, as the program appends
// it, so that the end-to-end test can plant a journal the program did not write (one naming a
// team the league lacks, say).
//
// Usage: pk_journal_record HOME AWAY HOME-GOALS AWAY-GOALS
#include <cstdio>
#include <cstdlib>

#include "league/change_records.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fputs("usage: pk_journal_record HOME AWAY HOME-GOALS AWAY-GOALS\n", stderr);
        return 2;
    }
    changerecords::Record record;
    record.kind = changerecords::Kind::Result;
    record.home = std::atoi(argv[1]);
    record.away = std::atoi(argv[2]);
    record.homeGoals = std::atoi(argv[3]);
    record.awayGoals = std::atoi(argv[4]);
    const auto bytes = changerecords::Encode(record);
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() ? 0 : 1;
}
