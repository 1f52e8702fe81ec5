// Log view navigation on a full ring: End, Home, 5000 and 50 entries either
// way and a thumb position, without and with the output filter, on a ring of
// 200 MB and one of 2000 MB (the largest maxlog). Each rebuild starts from
// the middle of the log.
#include <benchmark/benchmark.h>

#include <map>

#include "bench_support.h"
#include "core/app/view_rebuild.h"
#include "core/log/filter.h"
#include "core/log/log_file.h"
#include "core/log/log_reader.h"
#include "core/log/program_reader.h"

namespace vt8::bench {
namespace {

struct Ring {
    TempDir dir;
    BenchHost host;
    std::unique_ptr<Program> p;
    ViewArea v;
    ReaderPos middle;

    explicit Ring(int32_t maxlog) {
        const std::string path = dir / "View.lg8";
        WriteFullLog(path, maxlog, ReceivedEntries(host, dir / ""));
        p = MakeProgram(host, 2, dir / "");
        p->ap.maxlog = maxlog;
        if (OpenLog(*p, path, false) != LogOpenStatus::Opened) throw std::runtime_error("cannot open " + path);
        OpenLogReader(*p, p->reader);
        // A window of about 58 lines of 16 pixels.
        LayoutView(p->einst, v, 16, 60, 0, 1000);
        RebuildView(*p, v, kViewRedraw, kScrollRange / 2);
        middle = ReaderTell(p->reader);
    }
};

Ring& TheRing(int32_t maxlog) {
    static std::map<int32_t, std::unique_ptr<Ring>> rings;
    auto& r = rings[maxlog];
    if (!r) r = std::make_unique<Ring>(maxlog);
    return *r;
}

// Shows only direction E2: about half the entries, in runs.
void SetFilter(Program& p, bool on) {
    T_Filter& f = p.ap.aflt;
    f = T_Filter{};
    f.ekmsk = 4;
    NormaliseFilter(f);
    f.aktiv = on;
}

struct Move {
    const char* name;
    int code;
    int32_t pos;
};
const Move kMoves[] = {
    {"End", kViewEnd, kNoThumb},
    {"Home", kViewHome, kNoThumb},
    {"Down5000", kViewShiftCtrlPageDown, kNoThumb},
    {"Up5000", kViewShiftCtrlPageUp, kNoThumb},
    {"Down50", kViewShiftPageDown, kNoThumb},
    {"Up50", kViewShiftPageUp, kNoThumb},
    {"Thumb250", kViewRedraw, 250},
};

void Navigate(benchmark::State& state, int32_t maxlog, bool filter, Move move) {
    Ring& ring = TheRing(maxlog);
    Program& p = *ring.p;
    SetFilter(p, filter);
    for (auto _ : state) {
        state.PauseTiming();
        ReaderRestore(p.reader, ring.middle);
        state.ResumeTiming();
        benchmark::DoNotOptimize(RebuildView(p, ring.v, move.code, move.pos));
    }
    if (ring.v.lines.size() < 3) state.SkipWithError("the view is empty");
    state.counters["entries_M"] = static_cast<double>(LogEntryCount(p.log)) / 1e6;
}

const bool registered = [] {
    for (int32_t maxlog : {200, 2000})
        for (bool filter : {false, true})
            for (const Move& m : kMoves) {
                const std::string name = "View/" + std::to_string(maxlog) + "MB/" +
                                         (filter ? "filter/" : "all/") + m.name;
                benchmark::RegisterBenchmark(name.c_str(), Navigate, maxlog, filter, m)
                    ->Unit(benchmark::kMicrosecond)->UseRealTime();
            }
    return true;
}();

}  // namespace
}  // namespace vt8::bench
