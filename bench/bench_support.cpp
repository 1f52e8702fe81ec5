/*
 * Builds the shared benchmark fixtures: a temporary folder, a configured program, and logs.
 * MakeProgram sets up a program whose two channels share one configuration. ReceivedTraffic
 * encodes frames with the engine's own builder. ReceivedEntries feeds those bytes back through
 * ReceiveBlock and collects what gets logged. WriteFullLog stores such entries in a new log file
 * until its ring has wrapped, or until a given count is reached.
 */
#include "bench_support.h"

#include <cstdlib>
#include <stdexcept>

#include "core/app/language.h"
#include "core/display/telegram_formatter.h"
#include "core/foundation/protocol_mode.h"
#include "core/link/channel.h"
#include "core/link/check_bits.h"
#include "core/link/frame_builder.h"
#include "core/link/frame_receiver.h"
#include "core/log/log_file.h"
#include "core/log/log_store.h"

namespace vt8::bench {

namespace {

// Frame bytes of a direct-mode long telegram by length class: station byte,
// H1..H3 and the data.
int TelegramBytes(int sl) { return sl <= 3 ? 6 : sl <= 5 ? 9 : 13; }

}  // namespace

TempDir::TempDir() {
    // An unset or empty variable falls back to the system's temporary folder.
    const char* base = std::getenv("VANTOR8_BENCH_DIR");
    std::filesystem::path root = base && *base ? base : std::filesystem::temp_directory_path();
    std::string tmpl = (root / "vantor8-bench-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so tmpl holds the created folder's name afterwards.
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a folder in " + root.string());
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

std::unique_ptr<Program> MakeProgram(BenchHost& host, int prot, const std::string& dataDir) {
    auto p = std::make_unique<Program>();
    p->host = &host;
    p->av.ProgDir = VANTOR8_RUNTIME_DIR "/";
    p->av.DataDir = dataDir + "/";
    // Catalogue 1 must load before the settings below are used; otherwise construction throws.
    if (!LoadLanguage(*p, 1)) throw std::runtime_error("no catalogue in " VANTOR8_RUNTIME_DIR);
    p->einst.sprache = 1;
    p->einst.ausgonl = false;
    p->einst.format = kFormatLogisch;
    p->einst.zeit = true;
    p->ap.prot = prot;
    // Both channels get the same settings: 9600 baud, every stvh entry set to 1, and Hd 6 check
    // bits in slot 2 of each pdm group.
    for (T_BetriebsPar* bp : {&p->com1.bp, &p->com2.bp}) {
        bp->baud = 9600;
        for (int32_t& v : bp->stvh) v = 1;
        for (auto& group : bp->pdm) group[2] = kHammingHd6;
    }
    InitChannel(*p, p->com1);
    InitChannel(*p, p->com2);
    p->com1.se.pdmstrt = 0;
    return p;
}

std::vector<uint8_t> ReceivedTraffic(Program& p, size_t bytes) {
    const bool interface = IsInterfaceMode(p.ap.prot);
    std::vector<uint8_t> out;
    // The loop stops at the first whole frame that reaches `bytes`, so the result can run past it
    // by up to one frame.
    for (uint32_t i = 0; out.size() < bytes; ++i) {
        // sl runs through length classes 0..7 in turn.
        const int sl = static_cast<int>(i % 8);
        T_Telegramm te;
        PrepareFrame(p.com1, te);
        te.ek = 1;
        te.ofs = 0;
        // Spontaneous, sequence numbers 1..31 in turn, telegram numbers 0..1023.
        const uint16_t tnr = static_cast<uint16_t>(i * 37 % 1024);
        uint8_t user[13] = {1, static_cast<uint8_t>(0x40 | (i % 31 + 1)), static_cast<uint8_t>(tnr),
                            static_cast<uint8_t>(tnr >> 8 | sl << 2)};
        for (int k = 4; k < 13; ++k) user[k] = static_cast<uint8_t>(i * 13 + k * 71);
        // The line interface rounds the information bits up to whole bytes. Direct mode uses
        // TelegramBytes: classes 0..3 give 6 bytes, 4..5 give 9 and 6..7 give 13.
        const int n = interface ? (InformationBits(sl, true) + 7) / 8 : TelegramBytes(sl);
        for (int k = 0; k < n; ++k) te.b[p.av.ofs + k] = user[k];
        te.lg = static_cast<int16_t>(p.av.ofs + n);
        FinishFrame(p.av, p.ap, p.com1.bp, te);
        if (interface) {
            te.ger = 1;  // from receiver 1 of the line interface
            CloseVariableFrame(te);
        }
        out.insert(out.end(), te.b, te.b + te.lg);
    }
    return out;
}

std::vector<T_Telegramm> ReceivedEntries(BenchHost& host, const std::string& dataDir) {
    auto p = MakeProgram(host, 2, dataDir);
    std::vector<T_Telegramm> entries;
    p->onLogged = [&](const T_Telegramm& te) { entries.push_back(te); };
    // Both channels in turn, a block each: runs of E1 and E2 entries.
    const std::vector<uint8_t> traffic = ReceivedTraffic(*p, 8192);
    // Each channel receives the same block before the next block starts. The last block may be
    // shorter than kReceiveBlockSize.
    for (size_t at = 0; at < traffic.size(); at += kReceiveBlockSize) {
        for (T_ComVar* c : {&p->com1, &p->com2}) {
            const size_t n = std::min(kReceiveBlockSize, traffic.size() - at);
            // anz and fehl are reset to describe this block before ReceiveBlock reads it.
            c->em.anz = static_cast<uint16_t>(n);
            c->em.fehl = 0;
            ReceiveBlock(*p, *c, traffic.data() + at, n);
        }
    }
    // Only entries with stat 40 are used as samples; any other status stops the run.
    for (const T_Telegramm& te : entries)
        if (te.stat != 40) throw std::runtime_error("the sample traffic is not accepted as sound");
    return entries;
}

void WriteFullLog(const std::string& path, int32_t maxlog, const std::vector<T_Telegramm>& samples,
                  int64_t count) {
    T_AllgPar ap{};
    ap.maxlog = maxlog;
    ap.prot = 2;
    T_BetriebsPar bp{};
    LogStore s;
    if (!CreateLogFile(s, path, ap, bp, bp)) throw std::runtime_error("cannot create " + path);
    // 5 March 2024 08:00, then 20 ms per entry.
    const TDateTime start = 45356.0 + 8.0 / 24;
    // TDateTime counts days, so 20 ms becomes a fraction of a day.
    const double step = 20.0 / kMsPerDay;
    // Without a count, the loop runs until oldestPage passes 1, that is, until the ring has
    // wrapped.
    for (int64_t i = 0; count > 0 ? i < count : s.st.oldestPage <= 1; ++i) {
        T_Telegramm te = samples[static_cast<size_t>(i) % samples.size()];
        te.dt = start + static_cast<double>(i) * step;
        if (!StoreEntry(s, te)) throw std::runtime_error("cannot write " + path);
    }
    if (!FlushLogFile(s, ap, bp, bp)) throw std::runtime_error("cannot close " + path);
}

int64_t FileBytes(const std::string& path) {
    std::error_code ec;
    const auto n = std::filesystem::file_size(path, ec);
    // A size that cannot be read is reported as -1.
    return ec ? -1 : static_cast<int64_t>(n);
}

}  // namespace vt8::bench
