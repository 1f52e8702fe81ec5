#pragma once
// The line primitives of the programming device on channel 1's port: bytes
// with time-outs, echoed commands, the station's reply line, the connect, and
// the switch between the command line (300 baud, 7E2) and the block transfer
// line (9600 baud, 8E2).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/foundation/channel_records.h"
#include "core/foundation/port_io.h"

namespace vt8 {

struct Program;
struct ProgDevice;
struct T_AllgVar;

inline constexpr LineSettings kProgCommandLine{300, 7, 2, 2};
inline constexpr LineSettings kProgTransferLine{9600, 8, 2, 2};
inline constexpr uint8_t kAck = 0x06;

// Time-outs in ticks.
inline constexpr uint32_t kEchoTicks = 30;
inline constexpr uint32_t kFirstReplyTicks = 800;
inline constexpr uint32_t kFirstReplyTicksTest = 300;
inline constexpr uint32_t kBlockByteTicks = 50;
// A reply line longer than this is not a station's answer but noise.
inline constexpr size_t kMaxReplyLine = 255;

// Milliseconds for a span of ticks at the measured tick length.
uint32_t TicksToMs(const T_AllgVar& av, uint32_t ticks);

// Bytes below 32 and above 127 as "#" and the decimal code.
std::string PrintableForm(std::string_view bytes);

// Moves what channel 1's port has received into the ring (when the device
// reads the port itself).
void PollPort(PortIo* port, ProgDevice& d);

// One byte out of the channel's port, with its send light.
void SendByte(T_ComVar& channel, uint8_t b);
// One exchange run to its end on the host's clock (the step form is in
// prog_job.h). Echoed command: text sent character by character, each echoed
// within 30 ticks; succeeds when the echo equals what was sent.
bool EchoedCommand(Program& p, ProgDevice& d, std::string_view text);
// Collects the station's answer up to its line feed.
bool ReplyLine(Program& p, ProgDevice& d);
// "X" echoed, then one further byte.
bool Connect(Program& p, ProgDevice& d);

}  // namespace vt8
