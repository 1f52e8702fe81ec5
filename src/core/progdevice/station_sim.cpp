/*
 * Simulates a station's programming interface as a state machine fed one byte at a time.
 * SimReceive advances the phase (command, read waiting for the acknowledgement, write data, write
 * waiting for the acknowledgement) and queues entries in sim.out. SimNextAction hands those
 * entries out as actions, with bytes first and pauses and line switches in queue order.
 * RunStationSim reads the port, feeds each byte to SimReceive and carries out the actions, waiting
 * for output to leave after each send and before each line switch. The fault setting alters
 * replies, echoes or block sizes at fixed points.
 */
#include "core/progdevice/station_sim.h"

#include <algorithm>

#include "core/foundation/clock.h"
#include "core/progdevice/fwp_image.h"
#include "core/progdevice/prog_line.h"

namespace vt8 {

namespace {

// A command that grows beyond this without a carriage return is thrown away and answered with "?".
constexpr size_t kMaxCommand = 32;
constexpr uint8_t kConnectAnswer = '>';
// Caps the wait for queued output to leave, so a stalled port cannot hold up the loop
// indefinitely.
constexpr uint32_t kDrainLimitMs = 5000;

void Queue(StationSim& sim, uint8_t b) { sim.out.push_back({SimOutput::Byte, b, 0}); }
void Queue(StationSim& sim, SimOutput::Kind kind, uint32_t ms = 0) { sim.out.push_back({kind, 0, ms}); }

void Reply(StationSim& sim, std::string_view text) {
    // NoReply drops the whole reply, including its CR LF; echoes are queued elsewhere and still go
    // out.
    if (sim.fault == SimFault::NoReply) return;
    for (char c : text) Queue(sim, static_cast<uint8_t>(c));
    Queue(sim, '\r');
    Queue(sim, '\n');
}

// Back on the command line after a block, then the reply.
void EndTransfer(StationSim& sim, uint32_t pauseMs, std::string_view reply) {
    // The phase returns to Command at once, so bytes that arrive during the pause are treated as
    // command characters. The line switch itself waits in the queue behind the pause.
    sim.phase = StationSim::Phase::Command;
    Queue(sim, SimOutput::Pause, pauseMs);
    Queue(sim, SimOutput::ToCommandLine);
    if (!reply.empty()) Reply(sim, reply);
}

std::optional<uint16_t> Hex4(std::string_view s) {
    // Only exactly four digits are accepted; shorter or longer fields are refused, not padded.
    const std::optional<uint32_t> v = s.size() == 4 ? ParseHexDigits(s) : std::nullopt;
    if (!v) return std::nullopt;
    return static_cast<uint16_t>(*v);
}

void Execute(StationSim& sim, const std::string& cmd, uint32_t nowMs) {
    if (cmd == "IB" || cmd == "IA") {
        sim.programming = cmd == "IB";
        Reply(sim, "OK");
        return;
    }
    // "fl" / "fp", start, "~", length.
    const bool transfer = cmd.size() == 11 && cmd[0] == 'f' && (cmd[1] == 'l' || cmd[1] == 'p') && cmd[6] == '~';
    // For "fl1000~0010" the start is the four characters after "fl" and the length is the four
    // characters after '~'.
    const auto start = transfer ? Hex4(std::string_view(cmd).substr(2, 4)) : std::nullopt;
    const auto length = transfer ? Hex4(std::string_view(cmd).substr(7, 4)) : std::nullopt;
    const bool write = transfer && cmd[1] == 'p';
    // Answered with "?" are: a malformed command, a zero length, a block larger than the FWP
    // buffer, a block running past 0xFFFF (start 0xFFF0 with length 0x20 reaches 0x10010), and a
    // write outside IB..IA.
    if (!start || !length || *length == 0 || *length > kFwpBufferSize || uint32_t{*start} + *length > 0x10000 ||
        (write && !sim.programming)) {
        Reply(sim, "?");
        return;
    }
    sim.start = *start;
    sim.length = *length;
    // written is cleared for every transfer, so bytes of an earlier block cannot count toward this
    // block's length.
    sim.written.clear();
    // The transfer time-out starts from the command, so a read that is never acknowledged ends
    // after kSimTransferTimeoutMs.
    sim.lastByteMs = nowMs;
    sim.phase = write ? StationSim::Phase::WriteData : StationSim::Phase::ReadWaitAck;
    // The switch is queued rather than made at once, so it follows the echoed carriage return out
    // of the port.
    Queue(sim, SimOutput::ToTransferLine);
}

void CommandByte(StationSim& sim, uint8_t b, uint32_t nowMs) {
    // 'X' as the first character connects: it is echoed and answered with '>', and it never enters
    // the command buffer.
    if (sim.command.empty() && b == 'X') {
        Queue(sim, b);
        Queue(sim, kConnectAnswer);
        return;
    }
    // Index 2 is the third character, so for "fl1000~0010" the echo of '1' comes back as '0' (0x31
    // ^ 1 = 0x30), while the stored command keeps the true byte.
    const bool changeEcho = sim.fault == SimFault::Echo && sim.command.size() == 2;
    Queue(sim, changeEcho ? static_cast<uint8_t>(b ^ 0x01) : b);
    // The carriage return has already been echoed above, so the echo leaves before anything
    // Execute queues.
    if (b != '\r') {
        sim.command += static_cast<char>(b);
        if (sim.command.size() > kMaxCommand) {
            sim.command.clear();
            Reply(sim, "?");
        }
        return;
    }
    const std::string cmd = sim.command;
    sim.command.clear();
    Execute(sim, cmd, nowMs);
}

}  // namespace

std::optional<SimFault> ParseSimFault(std::string_view name) {
    if (name == "none") return SimFault::None;
    if (name == "noreply") return SimFault::NoReply;
    if (name == "echo") return SimFault::Echo;
    if (name == "short") return SimFault::Short;
    return std::nullopt;
}

// Every address outside the block below reads 0xFF.
StationSim::StationSim() : memory(0x10000, 0xFF) {
    // A plausible station parameter block at 0xEFF0: 200 baud both ways,
    // modulation 2.5, tolerance 40, Hamming indices 0 and 1, command time
    // 1.0 s, cycle time 2.0 s, station 1.
    const uint8_t block[16] = {20, 20, 25, 25, 40, 0x42, 9, 19, 1, 0, 0, 0, 0, 0, 0, 0};
    std::copy(std::begin(block), std::end(block), memory.begin() + 0xEFF0);
}

void SimReceive(StationSim& sim, uint8_t b, uint32_t nowMs) {
    using Phase = StationSim::Phase;
    switch (sim.phase) {
        case Phase::Command: CommandByte(sim, b, nowMs); break;
        case Phase::ReadWaitAck: {
            // Any other byte is ignored here and does not refresh lastByteMs, so the time-out
            // keeps running.
            if (b != kAck) break;
            // Short sends length / 2 bytes, so a 16-byte read sends 8.
            const uint32_t n = sim.fault == SimFault::Short ? sim.length / 2 : sim.length;
            for (uint32_t i = 0; i < n; ++i) Queue(sim, sim.memory[sim.start + i]);
            // After a short block the reply waits until the programming
            // device has given up waiting for the rest.
            EndTransfer(sim, sim.fault == SimFault::Short ? kSimTransferTimeoutMs : kSimReplyPauseMs, "OK");
            break;
        }
        case Phase::WriteData:
            // Each byte restarts the time-out, including bytes that Short swallows.
            sim.lastByteMs = nowMs;
            // With Short and length 16, bytes after the eighth are neither echoed nor stored, so
            // the phase never reaches WriteWaitAck and the time-out ends the write with "ERR".
            if (sim.fault == SimFault::Short && sim.written.size() >= sim.length / 2) break;  // swallowed
            Queue(sim, b);
            sim.written.push_back(b);
            if (sim.written.size() == sim.length) sim.phase = Phase::WriteWaitAck;
            break;
        case Phase::WriteWaitAck:
            // Bytes other than the acknowledgement are ignored; the time-out still counts from the
            // last data byte.
            if (b != kAck) break;
            // Memory changes only when the closing acknowledgement arrives, so a write that times
            // out leaves it untouched.
            std::copy(sim.written.begin(), sim.written.end(), sim.memory.begin() + sim.start);
            Queue(sim, kAck);
            EndTransfer(sim, kSimReplyPauseMs, "OK");
            break;
    }
}

SimAction SimNextAction(StationSim& sim, uint32_t nowMs) {
    using Phase = StationSim::Phase;
    // Unsigned subtraction keeps this comparison correct across a wrap of the millisecond counter.
    if (sim.phase != Phase::Command && nowMs - sim.lastByteMs > kSimTransferTimeoutMs) {
        // A read that was never acknowledged just ends; a broken write is reported.
        EndTransfer(sim, 0, sim.phase == Phase::ReadWaitAck ? "" : "ERR");
    }
    SimAction a;
    if (sim.pausing) {
        // The signed difference keeps the deadline test correct across a counter wrap.
        if (static_cast<int32_t>(nowMs - sim.pauseUntil) < 0) return a;
        sim.pausing = false;
    }
    // Consecutive Byte entries are collected into one Send; a Pause or line switch met after bytes
    // stays queued for the next call.
    while (!sim.out.empty()) {
        const SimOutput o = sim.out.front();
        if (o.kind == SimOutput::Byte) {
            a.kind = SimAction::Send;
            a.bytes.push_back(o.value);
            sim.out.pop_front();
            continue;
        }
        if (a.kind == SimAction::Send) break;  // bytes first, the rest after they are out
        sim.out.pop_front();
        if (o.kind == SimOutput::Pause) {
            sim.pausing = true;
            // Nothing was collected before the pause, so the action returned is None and the
            // caller simply asks again later.
            sim.pauseUntil = nowMs + o.ms;
            return a;
        }
        a.kind = SimAction::Switch;
        a.line = o.kind == SimOutput::ToTransferLine ? kProgTransferLine : kProgCommandLine;
        return a;
    }
    return a;
}

bool LoadSimMemory(StationSim& sim, const std::string& path, std::string& error) {
    FwpImage image;
    const FwpError e = ReadFwpFile(path, image);
    if (e != FwpError::None) {
        error = FwpErrorText(e);
        return false;
    }
    // Only header.length bytes from header.start are copied; the rest of memory keeps its
    // contents.
    std::copy_n(image.data.begin(), image.header.length, sim.memory.begin() + image.header.start);
    return true;
}

std::string RunStationSim(StationSim& sim, PortIo& port, Clock& clock, const std::atomic<bool>& stop) {
    // Waits until the port's output queue is empty or kDrainLimitMs has passed, whichever comes
    // first.
    auto drain = [&] {
        const uint32_t since = clock.msCounter();
        while (port.outputQueued() > 0 && clock.msCounter() - since < kDrainLimitMs) clock.sleepMs(1);
    };
    uint8_t buf[512];
    while (!stop) {
        const PortReadResult r = port.read(buf, sizeof buf);
        // Each byte is stamped with the time it is handed over, not the time it arrived.
        for (size_t i = 0; i < r.count; ++i) SimReceive(sim, buf[i], clock.msCounter());
        // Bytes from this read are still processed before a lost port ends the run.
        if (r.lost) return "the port is gone";
        const SimAction a = SimNextAction(sim, clock.msCounter());
        if (a.kind == SimAction::Send) {
            port.write(a.bytes.data(), a.bytes.size());
            drain();
        } else if (a.kind == SimAction::Switch) {
            drain();
            if (!port.changeSettings(a.line)) return "the port refused its line settings";
        } else if (r.count == 0) {
            clock.sleepMs(2);
        }
    }
    return {};
}

}  // namespace vt8
