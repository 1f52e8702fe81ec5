// A day of recording at line speed on both channels, on the fake clock: the
// smallest ring of pages wraps again and again across midnight. Memory must
// stay flat, and counters, numbers and the walk through the ring must agree
// with what the line delivered.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/app/log_commands.h"
#include "core/foundation/status_codes.h"
#include "fault_fixture.h"

namespace vt8::test {
namespace {

// Resident memory of this process in kB.
long ResidentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// A folder in memory where there is one: a day of regular saves forces
// tens of thousands of pages to the disk.
class ScratchDir {
public:
    ScratchDir() {
        const bool shm = ::access("/dev/shm", W_OK) == 0;
        std::string pattern = (shm ? std::filesystem::path("/dev/shm")
                                   : std::filesystem::temp_directory_path()) / "vt8-day-XXXXXX";
        path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// One monitored direction: telegrams at the pace a 1200-baud line (11 bits
// a character) carries them, every 40th with a wrong checksum.
struct Line {
    T_ComVar* channel;
    int sent = 0;
    int damaged = 0;
    double credit = 0;  // characters the line could have carried by now

    Bytes Next() {
        Bytes frame = NumberedTelegram(static_cast<uint16_t>(sent));
        if (sent % 65536 % 40 == 39) {
            frame[frame.size() - 2] ^= 0x55;
            ++damaged;
        }
        ++sent;
        return frame;
    }
};

class DayOfTraffic : public FaultTest {
protected:
    void Expect(const Line& line, int ek) {
        const T_RiZaehler& c = *p->Counter(ek);
        EXPECT_EQ(c.anz, line.sent) << "direction " << ek;
        EXPECT_EQ(c.fehl, line.damaged) << "direction " << ek;
    }
};

// Within the ring, each direction's telegrams come in the order sent, up to
// the last one sent.
void ExpectTelegramsInOrder(const LogSeen& log, int ek, const Line& line) {
    int next = -1;
    for (const T_Telegramm& te : log.entries) {
        if (te.ek != ek || te.ta != kTaTelegram) continue;
        if (next >= 0) {
            ASSERT_EQ(SeqOf(te), next & 0xFFFF) << "nr " << te.nr;
        }
        EXPECT_EQ(te.stat, SeqOf(te) % 40 == 39 ? kStatChecksum : kStatSound) << "nr " << te.nr;
        next = (next < 0 ? SeqOf(te) : next) + 1;
    }
    EXPECT_EQ(next & 0xFFFF, line.sent & 0xFFFF) << "direction " << ek;
}

TEST_F(DayOfTraffic, TheRingWrapsAllDayWithFlatMemoryAndNothingOutOfOrder) {
    host.clock.setLocalTime(2024, 3, 5, 7, 0, 0);
    StartOnline(1, 2);
    ScratchDir dir;
    const std::string ring = dir / "ring.lg8";
    p->ap.maxlog = 1;
    ASSERT_TRUE(OpenLogCommand(*p, ring));  // after Yes to going offline
    p->av.logopt = true;
    ToggleOnline(*p);  // online, counters from 0
    ASSERT_TRUE(p->einst.online);
    host.notices.clear();
    ASSERT_EQ(p->log.st.pageCount, 32);
    p->onLogged = nullptr;
    const int32_t startNr = p->log.st.lastNr;

    Line lines[] = {{&p->com1}, {&p->com2}};
    constexpr int kTicksPerHour = 3600 * 1000 / 55;
    constexpr double kCharsPerTick = 1200.0 / 11 * 0.055;
    const double frameChars = static_cast<double>(NumberedTelegram(0).size());
    [[maybe_unused]] long rssAfterWarmUp = 0;
    int32_t firstNr = p->log.st.firstNr;
    for (int hour = 1; hour <= 24; ++hour) {
        for (int t = 0; t < kTicksPerHour; ++t) {
            for (Line& line : lines) {
                line.credit += kCharsPerTick;
                if (line.credit < frameChars) continue;
                line.credit -= frameChars;
                Arrive(*line.channel, line.Next());
            }
            Loop();
        }
        // The memory ports keep a note of every read; the engine keeps nothing.
        port1.readSizes.clear();
        port2.readSizes.clear();
        SCOPED_TRACE(hour);
        Expect(lines[0], 1);
        Expect(lines[1], 3);
        ASSERT_EQ(p->log.st.lastNr - startNr, lines[0].sent + lines[1].sent);
        ASSERT_GE(p->log.st.firstNr, firstNr);
        firstNr = p->log.st.firstNr;
        if (hour == 3) rssAfterWarmUp = ResidentKb();
    }
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VT8_ADDRESS_SANITIZER 1
#endif
#endif
#if !defined(__SANITIZE_ADDRESS__) && !defined(VT8_ADDRESS_SANITIZER)
    // The address sanitizer keeps freed memory in quarantine, so only a plain
    // build shows whether the engine's own memory stays flat (GCC and clang
    // announce it differently).
    EXPECT_LT(ResidentKb() - rssAfterWarmUp, 1024) << "kB grown since the third hour";
#endif
    EXPECT_TRUE(host.notices.empty()) << host.notices.front().text;

    GoOffline(*p);
    CloseLog(*p, Data("Vt8Log.lg8"));
    const LogSeen log = OpenAndWalk(ring);
    EXPECT_EQ(log.status, LogOpenStatus::Opened);
    ExpectConsecutive(log);
    EXPECT_GT(log.first, 20 * (log.last - log.first)) << "the ring turned over at least 20 times";
    for (size_t i = 1; i < log.entries.size(); ++i)
        ASSERT_GE(+log.entries[i].dt, +log.entries[i - 1].dt) << "nr " << +log.entries[i].nr;
    ExpectTelegramsInOrder(log, 1, lines[0]);
    ExpectTelegramsInOrder(log, 3, lines[1]);
}

}  // namespace
}  // namespace vt8::test
