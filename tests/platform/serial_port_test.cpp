/*
 * Tests SerialPort against a pseudo-terminal pair: the test writes and reads the master side, and
 * the port opens the slave path. Each test opens a fresh port with given settings, drives read,
 * write, changeSettings, outputQueued and the modem calls, and checks the status, error, count and
 * message of the outcome structs they return. readPort gathers input through poll, so a port that
 * goes quiet ends a test after five seconds instead of blocking it. The tests also pin down what a
 * failed open, a refused change, a lost peer and a close leave behind.
 */
#include "platform/serial_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <numeric>
#include <vector>

#include "platform/line_settings.h"
#include "support/pty_pair.h"

namespace vt8::platform {
namespace {

using test::PtyPair;

// 9600 baud, 8 data bits, even parity, 1 stop bit; on a pty the parity is not applied, so
// framingApplied reports false for these settings.
const SerialSettings k9600E81{9600, 8, Parity::Even, 1};

// What readPort gathered: the clean bytes, the OR of every read's lineErrors flags, and the status
// of the last read only.
struct Received {
    std::vector<uint8_t> bytes;
    uint8_t lineErrors = 0;
    PortStatus status = PortStatus::Ok;
};

// Reads until n clean bytes came, the port failed, or nothing came for 5 s;
// chunk is the most asked of each read.
Received readPort(SerialPort& port, size_t n, size_t chunk = 269) {
    Received r;
    std::vector<uint8_t> buf(chunk);
    while (r.bytes.size() < n) {
        // poll waits up to 5000 ms; a timeout (0) or an error (negative) ends the loop with what
        // came so far, so a test sees a short vector rather than hanging.
        pollfd p{port.fd(), POLLIN, 0};
        if (poll(&p, 1, 5000) <= 0) break;
        const ReadOutcome o = port.read(buf.data(), buf.size());
        r.status = o.status;
        // Errors are ORed, so a flag raised by any earlier read is still visible at the end.
        r.lineErrors |= o.lineErrors;
        // A failed or lost read stops before its count is used, so nothing from it is appended.
        if (!o.ok()) break;
        // Only the first o.count bytes of the chunk are valid; the rest of buf holds older data.
        r.bytes.insert(r.bytes.end(), buf.begin(), buf.begin() + static_cast<long>(o.count));
    }
    return r;
}

// The 256 values 0x00 to 0xFF in order, filled by iota on uint8_t.
std::vector<uint8_t> everyByteValue() {
    std::vector<uint8_t> v(256);
    std::iota(v.begin(), v.end(), 0);
    return v;
}

TEST(SerialPort, CarriesEveryByteValueBothWaysOnAPseudoTerminal) {
    PtyPair pty;
    SerialPort port;
    ASSERT_TRUE(port.open(pty.slavePath(), k9600E81).ok());
    EXPECT_TRUE(port.isPseudoTerminal());
    EXPECT_FALSE(port.framingApplied());  // a pty carries no parity

    // 0xFF reaches the port doubled (PARMRK) and must come out once; 0x00
    // after it must not read as a break.
    std::vector<uint8_t> in = everyByteValue();
    // The tail puts FF directly before 00, then a trailing FF FF, so two escaped marks in a row at
    // the very end must also come out as two plain bytes.
    in.insert(in.end(), {0xFF, 0x00, 0x41, 0xFF, 0xFF});
    pty.write(in);
    const Received got = readPort(port, in.size());
    EXPECT_EQ(got.bytes, in);
    // Zero means the port saw no break or parity error anywhere, including the 00 that follows an
    // FF.
    EXPECT_EQ(got.lineErrors, 0);

    const std::vector<uint8_t> out = everyByteValue();
    // Output is not escaped: all 256 values must go in one call and reach the master unchanged.
    const WriteOutcome w = port.write(out.data(), out.size());
    ASSERT_TRUE(w.ok()) << w.message;
    EXPECT_EQ(w.count, out.size());
    EXPECT_EQ(pty.read(out.size()), out);
}

// With a chunk of 1 every doubled FF from the input arrives split across two reads; the port must
// keep the first half of an escape and still yield 01 FF FF 02 FF 03 in order.
TEST(SerialPort, EscapesCutByTinyReadsAreKeptForTheNextRead) {
    PtyPair pty;
    SerialPort port;
    ASSERT_TRUE(port.open(pty.slavePath(), {9600, 8, Parity::None, 1}).ok());
    const std::vector<uint8_t> in{0x01, 0xFF, 0xFF, 0x02, 0xFF, 0x03};
    pty.write(in);
    EXPECT_EQ(readPort(port, in.size(), 1).bytes, in);
}

TEST(SerialPort, AcceptsEveryFramingOnAPseudoTerminal) {
    PtyPair pty;
    SerialPort port;
    ASSERT_TRUE(port.open(pty.slavePath(), {9600, 8, Parity::None, 1}).ok());
    // 4 data sizes times 5 parity codes times 2 stop counts gives 40 settings, each of which the
    // pty must accept and settings() must report back; framingApplied is true only for parity code
    // 0 with 8 data bits.
    for (uint8_t data = 5; data <= 8; ++data) {
        for (uint8_t parity = 0; parity <= 4; ++parity) {
            for (uint8_t stop = 1; stop <= 2; ++stop) {
                const SerialSettings s{9600, data, static_cast<Parity>(parity), stop};
                SCOPED_TRACE(describeSettings(s));
                // Twice: some kernels refuse a request that changes nothing they keep.
                for (int round = 0; round < 2; ++round) {
                    const PortOutcome o = port.changeSettings(s);
                    EXPECT_TRUE(o.ok()) << o.message;
                }
                EXPECT_EQ(port.settings(), s);
                EXPECT_EQ(port.framingApplied(), parity == 0 && data == 8);
            }
        }
    }
    // The last setting left in force is 8 data bits, parity code 4, 2 stop bits; FF must still
    // come through once.
    pty.write({0x55, 0xFF});
    EXPECT_EQ(readPort(port, 2).bytes, (std::vector<uint8_t>{0x55, 0xFF}));
}

TEST(SerialPort, ChangesBaudAndFramingWhileOpen) {
    PtyPair pty;
    SerialPort port;
    ASSERT_TRUE(port.open(pty.slavePath(), {300, 7, Parity::Even, 2}).ok());
    // lineBaud reads the rate back from the descriptor, not from the port object.
    EXPECT_EQ(lineBaud(port.fd()), 300u);
    // Standard rates, then rates outside the table (set as a free rate).
    for (const uint32_t baud : {9600u, 300u, 38400u, 12345u, 250000u, 200u}) {
        SCOPED_TRACE(baud);
        ASSERT_TRUE(port.changeSettings({baud, 8, Parity::None, 1}).ok());
        // 12345 and 250000 too must read back exactly, not rounded to a neighbouring standard
        // rate.
        EXPECT_EQ(lineBaud(port.fd()), baud);
        // An FF after each change shows the escape handling survives the new settings.
        pty.write({0x30, 0xFF});
        EXPECT_EQ(readPort(port, 2).bytes, (std::vector<uint8_t>{0x30, 0xFF}));
    }
}

TEST(SerialPort, ReportsPortLostWhenThePeerCloses) {
    PtyPair pty;
    SerialPort port;
    ASSERT_TRUE(port.open(pty.slavePath(), k9600E81).ok());
    // Closing the master hangs up the slave; poll must then report it readable within 5 s.
    pty.closeMaster();

    pollfd p{port.fd(), POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 5000), 1);
    uint8_t buf[16];
    const ReadOutcome r = port.read(buf, sizeof buf);
    // Once lost, the port keeps reporting Lost, not Failed, from every later read, write and queue
    // query; close still clears isOpen.
    EXPECT_EQ(r.status, PortStatus::Lost);
    EXPECT_EQ(r.count, 0u);
    EXPECT_EQ(port.read(buf, sizeof buf).status, PortStatus::Lost);
    EXPECT_EQ(port.write(buf, 1).status, PortStatus::Lost);
    EXPECT_EQ(port.outputQueued().status, PortStatus::Lost);
    port.close();
    EXPECT_FALSE(port.isOpen());
}

TEST(SerialPort, StalledOutputFailsAndTellsHowMuchWentOut) {
    PtyPair pty;
    SerialPort port;
    // Nobody reads the master, so the pty's buffers fill up.
    ASSERT_TRUE(port.open(pty.slavePath(), {4000000, 8, Parity::None, 1}).ok());
    const std::vector<uint8_t> big(128 * 1024, 0x5A);
    const WriteOutcome w = port.write(big.data(), big.size());
    // The write gives up with ETIMEDOUT and reports a count strictly between 0 and the 131072
    // bytes asked.
    EXPECT_EQ(w.status, PortStatus::Failed);
    EXPECT_EQ(w.error, ETIMEDOUT);
    EXPECT_GT(w.count, 0u);
    ASSERT_LT(w.count, big.size());
    // What the port reported sent is exactly what arrives.
    EXPECT_EQ(pty.read(w.count).size(), w.count);
    EXPECT_TRUE(pty.read(1, 200).empty());
}

TEST(SerialPort, OutputQueueAndModemLinesOnAPseudoTerminal) {
    PtyPair pty;
    SerialPort port;
    ASSERT_TRUE(port.open(pty.slavePath(), k9600E81).ok());

    const QueueOutcome q = port.outputQueued();
    EXPECT_TRUE(q.ok()) << q.message;
    // Nothing is queued right after open.
    EXPECT_EQ(q.bytes, 0u);

    const ModemOutcome m = port.modemStatus();
    EXPECT_TRUE(m.ok()) << m.message;
    // A pty has no modem lines: available is false and stateBits is 0, yet setting RTS and DTR on
    // and off still succeeds.
    EXPECT_FALSE(m.available);
    EXPECT_EQ(m.stateBits(), 0);
    for (const bool on : {true, false}) {
        EXPECT_TRUE(port.setRts(on).ok());
        EXPECT_TRUE(port.setDtr(on).ok());
    }
}

// CTS with DCD gives 0x90 and DSR with RI gives 0x60, so the four lines occupy bits 4 to 7 of the
// state byte.
TEST(SerialPort, ModemStateBitsFollowTheChannelLayout) {
    ModemOutcome m;
    m.available = true;
    m.cts = m.dcd = true;
    EXPECT_EQ(m.stateBits(), 0x90);
    m.dsr = m.ri = true;
    m.cts = m.dcd = false;
    EXPECT_EQ(m.stateBits(), 0x60);
}

TEST(SerialPort, OpenFailsClearlyAndLeavesThePortClosed) {
    PtyPair pty;
    struct Case {
        std::string device;
        SerialSettings settings;
        int error;
        std::string text;
    };
    // Each case gives the errno and a text that the message must contain next to the device path:
    // a missing file, /dev/null which opens but is no tty, and five settings refused with EINVAL
    // before the port is kept.
    const std::vector<Case> cases{
        {"/dev/vantor8-no-such-port", k9600E81, ENOENT, "No such file or directory"},
        {"/dev/null", k9600E81, ENOTTY, "not a serial port"},
        {pty.slavePath(), {0, 8, Parity::None, 1}, EINVAL, "baud rate 0"},
        {pty.slavePath(), {9600, 9, Parity::None, 1}, EINVAL, "data bits 9"},
        {pty.slavePath(), {9600, 4, Parity::None, 1}, EINVAL, "data bits 4"},
        {pty.slavePath(), {9600, 8, static_cast<Parity>(5), 1}, EINVAL, "parity code 5"},
        {pty.slavePath(), {9600, 8, Parity::None, 3}, EINVAL, "stop bits 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device + " " + c.text);
        SerialPort port;
        const PortOutcome o = port.open(c.device, c.settings);
        EXPECT_EQ(o.status, PortStatus::Failed);
        EXPECT_EQ(o.error, c.error);
        EXPECT_NE(o.message.find(c.device), std::string::npos) << o.message;
        EXPECT_NE(o.message.find(c.text), std::string::npos) << o.message;
        EXPECT_FALSE(port.isOpen());
        uint8_t b = 0;
        // A port that never opened reports Failed on read, not Lost.
        EXPECT_EQ(port.read(&b, 1).status, PortStatus::Failed);
    }
}

TEST(SerialPort, BadSettingsWhileOpenKeepTheOldOnes) {
    PtyPair pty;
    SerialPort port;
    ASSERT_TRUE(port.open(pty.slavePath(), k9600E81).ok());
    // Zero stop bits are refused; settings, line rate and open state stay as they were.
    const PortOutcome o = port.changeSettings({9600, 8, Parity::None, 0});
    EXPECT_EQ(o.status, PortStatus::Failed);
    EXPECT_EQ(port.settings(), k9600E81);
    EXPECT_EQ(lineBaud(port.fd()), 9600u);
    EXPECT_TRUE(port.isOpen());
}

TEST(SerialPort, ClosedPortCanBeOpenedAgain) {
    PtyPair pty;
    SerialPort port;
    ASSERT_TRUE(port.open(pty.slavePath(), k9600E81).ok());
    port.close();
    // The same path opens again after close with quite different settings, and data still flows.
    ASSERT_TRUE(port.open(pty.slavePath(), {300, 7, Parity::Even, 2}).ok());
    pty.write({0x7E});
    EXPECT_EQ(readPort(port, 1).bytes, std::vector<uint8_t>{0x7E});
}

TEST(SerialPort, RecognisesBothSidesOfAPseudoTerminal) {
    PtyPair pty;
    // isPseudoTerminal works on any raw descriptor: true for both master and slave, false for
    // /dev/null.
    EXPECT_TRUE(isPseudoTerminal(pty.master()));
    SerialPort port;
    ASSERT_TRUE(port.open(pty.slavePath(), k9600E81).ok());
    EXPECT_TRUE(isPseudoTerminal(port.fd()));
    const int null = ::open("/dev/null", O_RDWR);
    EXPECT_FALSE(isPseudoTerminal(null));
    ::close(null);
}

}  // namespace
}  // namespace vt8::platform
