// The serial adapter is pulled while the program records: the far end of the
// pseudo-terminal behind port 1 goes away. The channel closes, the program
// and the other channel go on, and a device that appears again under the
// same name is taken up again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "core/foundation/status_codes.h"
#include "core/foundation/time_base.h"
#include "core/link/port_recovery.h"
#include "fault_fixture.h"
#include "support/pty_pair.h"

namespace vt8::test {
namespace {

class PortLost : public FaultTest {
protected:
    std::string link = Data("ttyLine");  // the name port 1 is known by

    void PointLinkAt(const std::string& device) {
        const std::string tmp = link + ".new";
        std::filesystem::remove(tmp);
        std::filesystem::create_symlink(device, tmp);
        ASSERT_EQ(std::rename(tmp.c_str(), link.c_str()), 0);
    }

    // Runs the main loop until `done` or about two seconds of real time.
    template <typename Done>
    bool LoopUntil(Done done) {
        for (int i = 0; i < 400; ++i) {
            if (done()) return true;
            Loop(5);
        }
        return done();
    }

    // Entries of one status logged for a channel's receive direction.
    int Count(const T_ComVar& c, uint8_t stat) const {
        int n = 0;
        for (const T_Telegramm& te : logged) n += te.stat == stat && te.ek == c.em.enr;
        return n;
    }

    // A telegram through the far end arrives in the channel's log entries.
    bool Passes(PtyPair& far, const T_ComVar& c, uint16_t seq) {
        far.write(NumberedTelegram(seq));
        return LoopUntil([&] {
            for (const T_Telegramm& te : logged)
                if (te.ek == c.em.enr && te.ta == kTaTelegram && SeqOf(te) == seq) return true;
            return false;
        });
    }
};

TEST_F(PortLost, TheChannelClosesTheProgramGoesOnAndTheDeviceIsTakenUpAgain) {
    PtyPair first;
    PtyPair other;
    PointLinkAt(first.slavePath());
    UseSerialPorts("1=" + link + ",2=" + other.slavePath());
    StartOnline(1, 2);
    ASSERT_TRUE(p->com1.se.open && p->com2.se.open);
    ASSERT_TRUE(Passes(first, p->com1, 1));
    ASSERT_TRUE(Passes(other, p->com2, 2));
    const uint32_t tickBefore = p->av.Tick;
    const int opened = Count(p->com1, kStatPortOpened);

    first.closeMaster();
    ASSERT_TRUE(LoopUntil([&] { return !p->com1.se.open; })) << "the loss was not noticed";
    EXPECT_EQ(Count(p->com1, kStatPortClosed), 1);
    EXPECT_EQ(logged.back().stat, kStatPortClosed);
    ASSERT_EQ(host.notices.size(), 1u);
    EXPECT_NE(host.notices[0].text.back(), ':') << host.notices[0].text;  // nothing dangles after it
    EXPECT_TRUE(p->einst.online);
    EXPECT_EQ(p->com1.bp.cnr, 1);

    // Longer than several probes with nothing there: the program goes on.
    std::filesystem::remove(link);
    const uint32_t probe = TicksFor(kLostPortProbeSeconds, p->av.msjetick);
    for (uint32_t i = 0; i < 3 * probe; ++i) Loop();
    EXPECT_FALSE(p->com1.se.open);
    EXPECT_GT(p->av.Tick, tickBefore + 3 * probe);
    EXPECT_TRUE(p->com2.se.open);
    EXPECT_TRUE(Passes(other, p->com2, 3));
    EXPECT_EQ(Count(p->com1, kStatPortClosed), 1);
    EXPECT_EQ(host.notices.size(), 1u) << "told once";

    // A new device under the same name.
    PtyPair second;
    PointLinkAt(second.slavePath());
    ASSERT_TRUE(LoopUntil([&] { return p->com1.se.open; })) << "the device was not taken up again";
    EXPECT_EQ(Count(p->com1, kStatPortOpened), opened + 1);
    EXPECT_TRUE(Passes(second, p->com1, 4));
    EXPECT_TRUE(Passes(other, p->com2, 5));
    EXPECT_EQ(Count(p->com2, kStatPortClosed), 0);
}

}  // namespace
}  // namespace vt8::test
