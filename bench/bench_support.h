#pragma once
// What the benchmarks share: a host on the real clock that drops what the
// engine posts, a program with the real catalogue, received traffic built
// with the engine's own frame builder, and log files of a chosen size in a
// temporary folder that is removed at the end.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/app/program.h"
#include "core/foundation/host.h"
#include "platform/system_clock.h"

namespace vt8::bench {

class BenchHost : public Host {
public:
    uint32_t msCounter() override { return clock_.msCounter(); }
    SystemTime localTime() override { return clock_.localTime(); }
    void sleepMs(uint32_t ms) override { clock_.sleepMs(ms); }
    void post(HostMessage, intptr_t, intptr_t) override { ++posted; }
    void processMessages() override {}
    uint32_t startOneShot(uint32_t, intptr_t) override { return 1; }
    void killOneShot(uint32_t) override {}
    NoticeAnswer notice(const std::string&, NoticeSymbol, NoticeButtons) override {
        ++notices;
        return NoticeAnswer::Ok;
    }
    uint64_t posted = 0;
    int notices = 0;

private:
    platform::SystemClock clock_;
};

// A folder under $VANTOR8_BENCH_DIR (else the system's temporary folder),
// removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// A program in protocol mode prot with the English catalogue, data directory
// dataDir, log view, format 3 with time column. Channel 1 receives: station
// byte in every direction, Hd 6 check bits for every direction of the line
// interface.
std::unique_ptr<Program> MakeProgram(BenchHost& host, int prot, const std::string& dataDir);

// Received bytes as a station (mode 2) or the line interface (mode 1) sends
// them: sound long telegrams of every length class, about `bytes` long, made
// of whole frames.
std::vector<uint8_t> ReceivedTraffic(Program& p, size_t bytes);

// Entries as the receive path logs them in mode 2: the traffic above run
// through receiver and acceptance of both channels (E1 and E2).
std::vector<T_Telegramm> ReceivedEntries(BenchHost& host, const std::string& dataDir);

// Writes a log of maxlog MB at path whose ring is full (every page in use,
// the oldest ones already overwritten), entries from `samples` in turn, 20 ms
// apart; or, with a count, that many entries. Pages go through the store's
// own writer; nothing else is kept.
void WriteFullLog(const std::string& path, int32_t maxlog, const std::vector<T_Telegramm>& samples,
                  int64_t count = 0);

// Size of a file in bytes.
int64_t FileBytes(const std::string& path);

}  // namespace vt8::bench
