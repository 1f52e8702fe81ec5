// Export: WriteLogTo from a full log of about 100 MB to a text file in the
// logical-states format (3) and the export format (7), and to another log
// file. Throughput counts the bytes of the source log.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench_support.h"
#include "core/display/telegram_formatter.h"
#include "core/log/log_export.h"
#include "core/log/log_file.h"

namespace vt8::bench {
namespace {

constexpr int32_t kSourceMb = 100;

// The source log, written once per run and removed at its end.
struct Source {
    TempDir dir;
    BenchHost host;
    std::string path = dir / "Source.lg8";
    int64_t bytes = 0;
    Source() {
        WriteFullLog(path, kSourceMb, ReceivedEntries(host, dir / ""));
        bytes = FileBytes(path);
    }
};

Source& TheSource() {
    static Source s;
    return s;
}

void Export(benchmark::State& state, OutputKind kind, int format) {
    Source& src = TheSource();
    auto p = MakeProgram(src.host, 2, src.dir / "");
    p->einst.format = format;
    if (OpenLog(*p, src.path, false) != LogOpenStatus::Opened) state.SkipWithError("cannot open the source");
    const std::string target = src.dir / (kind == OutputKind::LogFile ? "Copy.lg8" : "Copy.txt");
    int64_t written = 0;
    for (auto _ : state) {
        if (WriteLogTo(*p, target, kind) != ExportResult::Done) state.SkipWithError("export failed");
        state.PauseTiming();
        written = FileBytes(target);
        std::remove(target.c_str());
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * src.bytes);
    state.counters["out_MB"] = static_cast<double>(written) / 1e6;
}

void BM_ExportText(benchmark::State& state) {
    Export(state, OutputKind::TextFile, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_ExportText)->ArgName("format")->Arg(kFormatLogisch)->Arg(kFormatExport)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportLog(benchmark::State& state) { Export(state, OutputKind::LogFile, kFormatLogisch); }
BENCHMARK(BM_ExportLog)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vt8::bench
