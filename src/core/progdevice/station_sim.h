#pragma once
// A station's programming interface, simulated: it echoes commands, connects
// on "X", moves blocks on "fl"/"fp" with their acknowledgements, answers
// "IB"/"IA", and keeps a 64 KiB parameter memory. It can be told to misbehave
// so that every failure path of the programming device can be driven.
//
// The protocol is a state machine fed byte by byte with the time; what the
// station does on its line comes out as actions. RunStationSim drives it on a
// port; tests can also drive it directly.
#include <atomic>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/foundation/port_io.h"

namespace vt8 {

class Clock;

enum class SimFault {
    None,
    NoReply,  // echoes and transfers, but never sends a reply line
    Echo,     // the echo of each command's third character comes back changed
    Short,    // blocks stop half way: half a read block sent, half a write block echoed
};
std::optional<SimFault> ParseSimFault(std::string_view name);

// How long the station waits for the next byte of a transfer before it gives
// up and returns to the command line.
inline constexpr uint32_t kSimTransferTimeoutMs = 4000;
// Pause between a block and the reply line, so that the programming device
// is back on the command line when the reply comes.
inline constexpr uint32_t kSimReplyPauseMs = 200;

struct SimOutput {
    enum Kind { Byte, ToTransferLine, ToCommandLine, Pause } kind = Byte;
    uint8_t value = 0;
    uint32_t ms = 0;
};

struct StationSim {
    StationSim();

    std::vector<uint8_t> memory;  // 0x10000 bytes, the whole address space
    SimFault fault = SimFault::None;

    enum class Phase { Command, ReadWaitAck, WriteData, WriteWaitAck } phase = Phase::Command;
    std::string command;         // characters since the last carriage return
    uint16_t start = 0;          // of the transfer under way
    uint32_t length = 0;
    std::vector<uint8_t> written;  // bytes of a write block so far
    uint32_t lastByteMs = 0;     // time of the last byte of a transfer
    bool programming = false;    // between "IB" and "IA"
    std::deque<SimOutput> out;
    bool pausing = false;
    uint32_t pauseUntil = 0;
};

// What the station does next on its line.
struct SimAction {
    enum Kind { None, Send, Switch } kind = None;
    std::vector<uint8_t> bytes;  // Send
    LineSettings line{};         // Switch
};

void SimReceive(StationSim& sim, uint8_t b, uint32_t nowMs);
// The next action that is due (bytes, a line switch), or None. The caller
// lets sent bytes leave the port before it asks again, so that pauses are
// counted from the end of what went before.
SimAction SimNextAction(StationSim& sim, uint32_t nowMs);

// Puts the image of an FWP file into the station's memory; on failure the
// memory is unchanged and error says why.
bool LoadSimMemory(StationSim& sim, const std::string& path, std::string& error);

// Runs the station on an open port (on the command line settings) until
// `stop` is set. Returns an empty text when stopped, else why it ended.
std::string RunStationSim(StationSim& sim, PortIo& port, Clock& clock, const std::atomic<bool>& stop);

}  // namespace vt8
