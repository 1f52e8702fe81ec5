// The receive path: received blocks through the frame receiver, acceptance
// and LogTel into the page ring of a real log file.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "core/link/frame_receiver.h"
#include "core/log/log_file.h"

namespace vt8::bench {
namespace {

// Mode 2 (direct) and mode 1 (line interface, Hd 6 check bits).
void BM_Receive(benchmark::State& state) {
    const int prot = static_cast<int>(state.range(0));
    TempDir dir;
    BenchHost host;
    auto p = MakeProgram(host, prot, dir / "");
    p->ap.maxlog = 50;  // the ring wraps during a long run; disk use stays bounded
    OpenLog(*p, dir / "Receive.lg8", false);
    const std::vector<uint8_t> traffic = ReceivedTraffic(*p, 1 << 20);
    uint64_t logged = 0;
    p->onLogged = [&](const T_Telegramm& te) { logged += te.stat == 40; };

    T_ComVar& c = p->com1;
    for (auto _ : state) {
        for (size_t at = 0; at < traffic.size(); at += kReceiveBlockSize) {
            const size_t n = std::min(kReceiveBlockSize, traffic.size() - at);
            c.em.anz = static_cast<uint16_t>(n);
            c.em.fehl = 0;
            ReceiveBlock(*p, c, traffic.data() + at, n);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * traffic.size()));
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(logged), benchmark::Counter::kIsRate);
    if (p->av.logerr) state.SkipWithError("log write failed");
    if (logged == 0) state.SkipWithError("no sound telegram logged");
    FlushLog(*p);
}
BENCHMARK(BM_Receive)->ArgName("mode")->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vt8::bench
