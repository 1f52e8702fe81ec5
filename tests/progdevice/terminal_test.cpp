// The system terminal: received bytes into lines, typed keys onto a real port.
#include <gtest/gtest.h>

#include "core/foundation/channel_records.h"
#include "core/progdevice/prog_line.h"
#include "core/progdevice/terminal.h"
#include "platform/serial_port_io.h"
#include "support/pty_pair.h"

namespace vt8::test {
namespace {

// CR is dropped and LF opens a new line, so "OK" CR LF leaves "OK" and an empty current line.
TEST(Terminal, ReceivedBytesBecomeLines) {
    Terminal term;
    for (uint8_t b : {0x4F, 0x4B, 0x0D, 0x0A}) TerminalReceiveByte(term, b);
    EXPECT_EQ(term.lines, (std::vector<std::string>{"OK", ""}));
    for (uint8_t b : {0xE4, 0x0D, 0x41}) TerminalReceiveByte(term, b);
    EXPECT_EQ(term.lines.back(), "\xC3\xA4" "A") << "Windows-1252 shown as UTF-8, CR ignored";
}

// One byte past kTerminalMaxLineBytes starts a second line. Once kTerminalMaxLines is reached,
// further line feeds do not add lines.
TEST(Terminal, EndlessTextIsBounded) {
    Terminal term;
    for (size_t i = 0; i < kTerminalMaxLineBytes + 1; ++i) TerminalReceiveByte(term, 'x');
    EXPECT_EQ(term.lines.size(), 2u);
    for (size_t i = 0; i < kTerminalMaxLines + 5; ++i) TerminalReceiveByte(term, '\n');
    EXPECT_EQ(term.lines.size(), kTerminalMaxLines);
}

// Lowercase letters go out as capitals ('a' sends 0x41), and sending a byte moves uhrLed from 2 to
// 3. DEL and non-ASCII keys send nothing, so only two bytes arrive.
TEST(Terminal, TypedKeysGoToThePortAsBytes) {
    PtyPair pty;
    platform::SerialPortIo port([&pty](int) { return pty.slavePath(); });
    std::string error;
    ASSERT_TRUE(port.open(1, kProgCommandLine, error)) << error;
    T_LedVar led{2, 0};
    EXPECT_EQ(TerminalKey(port, led, U'a'), 0x41);
    EXPECT_EQ(led.uhrLed, 3) << "the transmit indicator lights";
    EXPECT_EQ(TerminalKey(port, led, U'~'), 0x7E);
    EXPECT_FALSE(TerminalKey(port, led, U'\x7F'));
    EXPECT_FALSE(TerminalKey(port, led, U'\u00E4'));
    EXPECT_EQ(pty.read(3, 500), (std::vector<uint8_t>{0x41, 0x7E}));
}

}  // namespace
}  // namespace vt8::test
