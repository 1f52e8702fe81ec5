// The receive side over a real serial port: a pseudo-terminal whose far end
// the test writes to, the platform's port, the channel and the log.
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <cstring>
#include <memory>

#include "core/app/program.h"
#include "core/link/channel.h"
#include "core/link/port_events.h"
#include "core/foundation/status_codes.h"
#include "platform/serial_port_io.h"
#include "support/fake_clock.h"
#include "support/link_fixture.h"
#include "support/pty_pair.h"

namespace vt8::test {
namespace {

class SerialLink : public ::testing::Test {
protected:
    // Channel 1 maps to the pseudo-terminal's slave and channel 2 to a path with no device, so
    // opening all channels gives one open port and one failure.
    SerialLink() {
        platform::PortMap map;
        map.apply("1=" + pty.slavePath() + ",2=/dev/vt8-no-such-port", ',', "test");
        port1 = std::make_unique<platform::SerialPortIo>(map);
        port2 = std::make_unique<platform::SerialPortIo>(map);
        prog.host = &host;
        prog.com1.pCp = port1.get();
        prog.com2.pCp = port2.get();
        prog.onLogged = [this](const T_Telegramm& te) { logged.push_back(te); };
        // Only the two texts the notices use are filled in; the list is sized so that their
        // indices are in range.
        prog.av.TxtList.resize(1300);
        prog.av.TxtList[481] = "Port %d closed";
        prog.av.TxtList[1208] = "Port %d cannot be opened";
        prog.ap.prot = 2;
        for (T_ComVar* c : {&prog.com1, &prog.com2}) {
            c->bp.baud = 9600;
            c->bp.cnr = c == &prog.com1 ? 1 : 2;
        }
    }

    // Serves the port's data events as a host's main loop would, until the
    // log holds n entries or nothing has come for a while.
    void ServeUntil(size_t n) {
        // Stops once the log holds n entries, once channel 1 has closed, or after 5 s of real
        // time; each poll waits at most 100 ms.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (logged.size() < n && prog.com1.se.open && std::chrono::steady_clock::now() < end) {
            pollfd ready{port1->fd(), POLLIN, 0};
            if (poll(&ready, 1, 100) > 0) OnReceivedData(prog, prog.com1);
        }
    }

    PtyPair pty;
    std::unique_ptr<platform::SerialPortIo> port1;
    std::unique_ptr<platform::SerialPortIo> port2;
    std::unique_ptr<Program> p = std::make_unique<Program>();
    Program& prog = *p;
    FakeHost host;
    std::vector<T_Telegramm> logged;
};

TEST_F(SerialLink, FramesFromTheLineArriveWithTheirStatus) {
    ASSERT_TRUE(OpenAllChannels(prog));
    ASSERT_TRUE(prog.com1.se.open);

    // The missing device: its message, and the channel lost its number.
    ASSERT_EQ(host.notices.size(), 1u);
    // rfind with position 0 checks that the notice starts with this text; more may follow the
    // newline.
    EXPECT_EQ(host.notices[0].text.rfind("Port 2 cannot be opened\n", 0), 0u) << host.notices[0].text;
    EXPECT_EQ(prog.com2.bp.cnr, 0);
    ASSERT_EQ(logged.size(), 1u);
    // The one entry so far is channel 1's port-opened record; the failed port logs nothing.
    EXPECT_EQ(logged[0].stat, kStatPortOpened);

    Bytes telegram = VariableFrame({0x01, 0x41, 0x00, 0x0C, 0x12, 0x34});
    Bytes damaged = telegram;
    // Flipping one bit of byte 10 makes this copy fail its checksum.
    damaged[10] ^= 0x40;
    Bytes stream = telegram;
    // The stream is the telegram, a fixed frame, the damaged copy, two stray 0x55 bytes and the
    // telegram again, so the five entries after the open record follow that order.
    for (const Bytes& part : {FixedFrame(0x01, 0x00), damaged, Bytes{0x55, 0x55}, telegram})
        stream.insert(stream.end(), part.begin(), part.end());
    pty.write(stream);
    ServeUntil(6);

    ASSERT_EQ(logged.size(), 6u);
    // The two stray bytes come out as one 2-byte entry without a start byte, between the damaged
    // frame and the final telegram.
    const int stats[] = {kStatSound, kStatSound, kStatChecksum, kStatNoStartByte, kStatSound};
    const int lengths[] = {12, 5, 12, 2, 12};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(logged[i + 1].stat, stats[i]) << i;
        EXPECT_EQ(logged[i + 1].lg, lengths[i]) << i;
        EXPECT_EQ(logged[i + 1].ek, 1);
    }
    // The last entry holds the intact telegram's bytes.
    EXPECT_EQ(0, std::memcmp(logged[5].b, telegram.data(), telegram.size()));
}

TEST_F(SerialLink, APortWhoseFarEndGoesAwayIsClosed) {
    ASSERT_TRUE(OpenAllChannels(prog));
    host.notices.clear();
    // A frame start is written and then the master is closed, so the port sees its far end go away
    // part-way through a frame.
    pty.write({0x68, 0x06, 0x06});
    pty.closeMaster();
    // The loop ends as soon as channel 1 is no longer open, well before 100 entries.
    ServeUntil(100);
    EXPECT_FALSE(prog.com1.se.open);
    ASSERT_GE(logged.size(), 2u);
    EXPECT_EQ(logged.back().stat, kStatPortClosed);
    ASSERT_EQ(host.notices.size(), 1u);
    EXPECT_EQ(host.notices[0].text, "Port 1 closed");
}

}  // namespace
}  // namespace vt8::test
