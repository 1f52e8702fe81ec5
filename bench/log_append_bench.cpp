// Log append alone: entries into the page ring, full pages written to the file.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "core/log/log_file.h"
#include "core/log/log_store.h"

namespace vt8::bench {
namespace {

void BM_StoreEntry(benchmark::State& state) {
    TempDir dir;
    BenchHost host;
    const std::vector<T_Telegramm> samples = ReceivedEntries(host, dir / "");
    T_AllgPar ap{};
    ap.maxlog = 50;
    T_BetriebsPar bp{};
    LogStore s;
    if (!CreateLogFile(s, dir / "Append.lg8", ap, bp, bp)) state.SkipWithError("cannot create the log");
    size_t i = 0;
    bool ok = true;
    for (auto _ : state) {
        T_Telegramm te = samples[i];
        if (++i == samples.size()) i = 0;
        ok &= StoreEntry(s, te);
    }
    state.SetItemsProcessed(state.iterations());
    if (!ok) state.SkipWithError("page write failed");
    FlushLogFile(s, ap, bp, bp);
}
BENCHMARK(BM_StoreEntry)->UseRealTime();

// As LogTel stores a received telegram: time stamp, filters, counters,
// online buffer, periodic save.
void BM_LogTel(benchmark::State& state) {
    TempDir dir;
    BenchHost host;
    const std::vector<T_Telegramm> samples = ReceivedEntries(host, dir / "");
    auto p = MakeProgram(host, 2, dir / "");
    p->ap.maxlog = 50;
    OpenLog(*p, dir / "LogTel.lg8", false);
    size_t i = 0;
    for (auto _ : state) {
        T_Telegramm te = samples[i];
        if (++i == samples.size()) i = 0;
        LogTel(*p, te);
    }
    state.SetItemsProcessed(state.iterations());
    if (p->av.logerr) state.SkipWithError("log write failed");
    FlushLog(*p);
}
BENCHMARK(BM_LogTel)->UseRealTime();

}  // namespace
}  // namespace vt8::bench
