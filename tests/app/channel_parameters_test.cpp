/*
 * Tests the channel parameter helpers: the lock time proposed from baud rate and modulation,
 * reading a port number from its list text, which dialog each protocol mode opens, and the port
 * choices of each channel. It also tests switching one channel's parameters while online and
 * offline. The switch tests run a started program in mode 2 with ports 1, 3 and 4 present, channel
 * 1 on port 4 and channel 2 on port 3.
 */
#include "core/app/channel_parameters.h"

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "core/app/online_state.h"
#include "core/foundation/status_codes.h"

namespace vt8::test {
namespace {

TEST(ChannelParameters, LockTimeProposedFromBaudAndModulation) {
    struct Case {
        int32_t baud, index, receiver, sender;
    };
    // Each case holds baud, modulation index, and the receiver and sender lock times; the sender's
    // is two above the receiver's except at baud 0, where both are 10.
    for (const Case& c : {Case{200, 2, 32, 34}, Case{1200, 0, 4, 6}, Case{0, 5, 10, 10}, Case{2400, 10, 3, 5}}) {
        EXPECT_EQ(ProposedLockTime(c.baud, c.index, false), c.receiver) << c.baud << " " << c.index;
        EXPECT_EQ(ProposedLockTime(c.baud, c.index, true), c.sender) << c.baud << " " << c.index;
    }
}

TEST(ChannelParameters, PortTextIsItsLeadingNumber) {
    EXPECT_EQ(PortFromText("7"), 7);
    // Leading blanks are skipped and text after a blank is ignored, but a letter right after the
    // digits gives 0, as do numbers above 5000 and one too long for an integer.
    EXPECT_EQ(PortFromText(" 3 \xE2\x80\x94 /dev/ttyUSB2"), 3);
    EXPECT_EQ(PortFromText(" no port"), 0);
    EXPECT_EQ(PortFromText(""), 0);
    EXPECT_EQ(PortFromText("7x"), 0);
    EXPECT_EQ(PortFromText("5000"), 5000);
    EXPECT_EQ(PortFromText("5001"), 0);
    EXPECT_EQ(PortFromText("99999999999999999999"), 0);
}

TEST(ChannelParameters, DialogFollowsTheProtocolMode) {
    EXPECT_EQ(ChannelDialogFor(0), ChannelDialogKind::Interface);
    EXPECT_EQ(ChannelDialogFor(1), ChannelDialogKind::Interface);
    EXPECT_EQ(ChannelDialogFor(2), ChannelDialogKind::Direct);
    EXPECT_EQ(ChannelDialogFor(3), ChannelDialogKind::None);
    EXPECT_EQ(ChannelDialogFor(4), ChannelDialogKind::None);
}

class ChannelSwitch : public AppTest {
protected:
    void SetUp() override {
        StartRunning();
        p->ap.prot = 2;
        port1.present = {1, 3, 4};
        port2.present = {1, 3, 4};
        p->com1.bp.cnr = 4;
        p->com2.bp.cnr = 3;
        host.notices.clear();
    }
};

TEST_F(ChannelSwitch, PortListLeavesTheOtherChannelsPortOutAndKeepsTheOwn) {
    RefreshPortsForDialog(*p);
    ASSERT_EQ(p->av.AnzCom, 3);
    // Each channel's list leaves out the port the other channel uses but keeps its own, even one
    // no longer found (7); with the other channel on port 0, nothing is left out.
    EXPECT_EQ(PortChoices(*p, 1), (std::vector<int32_t>{1, 4}));
    EXPECT_EQ(PortChoices(*p, 2), (std::vector<int32_t>{1, 3}));
    p->com1.bp.cnr = 7;  // typed in once, not found now
    EXPECT_EQ(PortChoices(*p, 1), (std::vector<int32_t>{1, 4, 7}));
    p->com2.bp.cnr = 0;
    EXPECT_EQ(PortChoices(*p, 1), (std::vector<int32_t>{1, 3, 4, 7}));
}

TEST_F(ChannelSwitch, OnlineTheChannelIsClosedWithItsOldParametersAndReopenedWithTheNew) {
    GoOnline(*p);
    ASSERT_TRUE(p->com1.se.open);
    ASSERT_EQ(port1.openedAs, 4);
    T_BetriebsPar neu = p->com1.bp;
    neu.cnr = 1;
    neu.BaudI = 9;
    neu.baud = 2400;
    neu.pari = 0;
    const int32_t oldBaud = p->com1.bp.baud;
    const uint32_t wait = BeginChannelSwitch(*p, 1, neu);
    // The wait is computed from the baud before the switch, not the new 2400.
    EXPECT_EQ(wait, static_cast<uint32_t>(180000 / oldBaud + 500));
    EXPECT_FALSE(p->com1.se.open);
    EXPECT_EQ(logged.back().stat, kStatPortClosed);
    EXPECT_EQ(p->com1.bp.cnr, 1);
    FinishChannelSwitch(*p, 1);
    EXPECT_TRUE(p->com1.se.open);
    EXPECT_EQ(port1.openedAs, 1);
    EXPECT_EQ(port1.settings.baud, 2400);
    EXPECT_EQ(port1.settings.parity, 0);
    EXPECT_TRUE(p->com2.se.open) << "the other channel stays as it was";
    EXPECT_TRUE(p->einst.online);
}

TEST_F(ChannelSwitch, OfflineNothingIsOpenedAndAChannelWithoutBaudPausesAsAt9600) {
    GoOffline(*p);
    T_BetriebsPar neu = p->com2.bp;
    neu.cnr = 1;
    p->com2.bp.baud = 0;
    // A baud of 0 is taken as 9600: 180000 / 9600 = 18, so the wait is 518.
    EXPECT_EQ(BeginChannelSwitch(*p, 2, neu), 180000u / 9600 + 500);
    FinishChannelSwitch(*p, 2);
    EXPECT_FALSE(p->com2.se.open);
    EXPECT_EQ(p->com2.bp.cnr, 1);
}

TEST(ChannelParameters, LinkTestShowsAtMostTwelveOptions) {
    TextList t(1300);
    t[kLinkTestCountText] = "9";
    EXPECT_EQ(LinkTestOptionCount(t), 9);
    t[kLinkTestCountText] = "40";
    // A count above twelve is cut to twelve, and text that is no number gives 0.
    EXPECT_EQ(LinkTestOptionCount(t), 12);
    t[kLinkTestCountText] = "x";
    EXPECT_EQ(LinkTestOptionCount(t), 0);
}

}  // namespace
}  // namespace vt8::test
