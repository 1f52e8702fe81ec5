// Writes a full log of a given size for measurements outside the benchmarks
// (the peak memory of an export): vantor8_make_log FILE MAXLOG_MB; or a log
// of that size holding a given number of entries: ... MAXLOG_MB ENTRIES.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "bench_support.h"

int main(int argc, char** argv) {
    using namespace vt8::bench;
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: vantor8_make_log FILE MAXLOG_MB [ENTRIES]\n");
        return 2;
    }
    TempDir dir;
    BenchHost host;
    WriteFullLog(std::filesystem::absolute(argv[1]).string(), std::atoi(argv[2]), ReceivedEntries(host, dir / ""),
                 argc == 4 ? std::atoll(argv[3]) : 0);
    return 0;
}
