// A log file as it may lie on the disk after a power cut, a full disk or
// another program: opened (and recovered) as the program opens it, then
// walked by the reader from end to end, forwards and back, with and without
// the output filter, and written to once more.
//
// Input: a flag byte (bit 0: the output filter on, bit 1: daily log), then
// the file's bytes.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/app/program.h"
#include "core/log/log_file.h"
#include "core/log/log_reader.h"
#include "core/log/program_reader.h"
#include "core/log/log_store.h"
#include "fuzz_support.h"

using namespace vt8;

namespace {

// Enough to cross several pages; a reader that never reaches an end must not
// hold up the run.
constexpr int kStepCap = 5000;

void Walk(Program& p) {
    ReaderToFirst(p.reader);
    for (int i = 0; i < kStepCap && ReaderNext(p.reader); ++i) ReaderEntry(p.reader);
    for (int i = 0; i < kStepCap && ReaderPrev(p.reader); ++i) ReaderEntry(p.reader);
    ReaderToLast(p.reader);
    for (int i = 0; i < kStepCap && ReaderPrevPassing(p.reader); ++i) ReaderEntryPasses(p.reader);
    for (int i = 0; i < kStepCap && ReaderNextPassing(p.reader); ++i) ReaderEntryPasses(p.reader);
    ReaderMove(p.reader, -20);
    ReaderMove(p.reader, 6000);
    LogEntryCount(p.log);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader in(data, size);
    const uint8_t flags = in.byte();
    const std::string path = fuzz::WriteScratchFile("Vt8Log.lg8", in.rest());

    fuzz::QuietHost host;
    auto p = std::make_unique<Program>();
    p->host = &host;
    p->ap.maxlog = 1;
    p->av.TxtList.resize(1300);
    // Bit 2: opened for the user to look at, who is told what a damaged log lost.
    const LogAccess access = (flags & 4) != 0 ? LogAccess::Viewing : LogAccess::ReadWrite;
    const LogOpenStatus status = OpenLog(*p, path, (flags & 2) != 0, access);
    if (status == LogOpenStatus::Refused) return 0;
    if (p->log.lostEntries < 0) std::abort();
    p->ap.aflt.aktiv = flags & 1;
    OpenLogReader(*p, p->reader);
    Walk(*p);
    // The log goes on: entries on top of what was found, which can wrap the ring.
    T_Telegramm te{};
    te.lg = 200;
    te.ek = 1;
    te.stat = 40;
    for (int i = 0; i < 200; ++i) LogTel(*p, te);
    // What a log that takes over after a failed write would get: at most
    // the write page's entries.
    if (TakeUnwrittenEntries(p->log).size() > kPageSize / kMinEntrySize) std::abort();
    Walk(*p);
    CloseLog(*p, path);
    return 0;
}
