/*
 * Keeps the device's log and receive path and offers single exchanges built on the job stepper:
 * log lines go to the list and its onLine hook, received bytes into the ring.
 */
#include "core/progdevice/prog_line.h"

#include <algorithm>

#include "core/app/program.h"
#include "core/foundation/catalogue.h"
#include "core/foundation/shared_routines.h"
#include "core/foundation/text_format.h"
#include "core/foundation/time_base.h"
#include "core/progdevice/prog_device.h"
#include "core/progdevice/prog_job.h"

namespace vt8 {

void ProgReceive(ProgDevice& d, const uint8_t* block, size_t n) {
    for (size_t i = 0; i < n; ++i) RingPut(d.ring, block[i]);
}

// Without a host the time of day 0 is used.
void LogLine(Program& p, ProgDevice& d, const std::string& text) {
    const std::string time = p.host ? TimeOfDay(DateTimeOf(p.host->localTime())) : TimeOfDay(0);
    AddMemoLine(d, time + "  " + text);
}

void LogError(Program& p, ProgDevice& d, const std::string& text) {
    d.error = true;
    LogLine(p, d, text);
}

void AddMemoLine(ProgDevice& d, const std::string& text) {
    d.log.lines.push_back(text);
    if (d.log.onLine) d.log.onLine(text);
}

void ClearMemo(ProgDevice& d) {
    d.log.lines.clear();
    if (d.log.onClear) d.log.onClear();
}

// A zero msjetick falls back to kInitialMsPerTick; at 10 ms per tick, 30 ticks give 300 ms.
uint32_t TicksToMs(const T_AllgVar& av, uint32_t ticks) {
    const uint32_t msPerTick = av.msjetick ? av.msjetick : kInitialMsPerTick;
    return ticks * msPerTick;
}

// Bytes below 32 or above 127 become '#' and their decimal value, so a carriage return shows as
// "#13".
std::string PrintableForm(std::string_view bytes) {
    std::string s;
    for (char c : bytes) {
        const auto b = static_cast<uint8_t>(c);
        if (b < 32 || b > 127) s += "#" + std::to_string(b);
        else s += c;
    }
    return s;
}

// Does nothing unless pollsPort is set. Reads blocks of at most 512 bytes until nothing comes or a
// read reports loss.
void PollPort(PortIo* port, ProgDevice& d) {
    if (!d.pollsPort || !port || !port->isOpen()) return;
    uint8_t block[512];
    for (;;) {
        // Never more than the ring holds: the rest waits in the driver.
        const size_t room = std::min(sizeof block, RingFree(d.ring));
        if (room == 0) return;
        const PortReadResult r = port->read(block, room);
        if (r.count == 0) return;
        ProgReceive(d, block, r.count);
        if (r.lost) return;
    }
}

void SendByte(T_ComVar& channel, uint8_t b) {
    if (channel.pCp) channel.pCp->write(&b, 1);
    LightLed(channel.LedT.uhrLed, channel.LedT.tbtn);
}

namespace {

// The trailing EndOp has no text, so the outcome lands in lastOk without a log line.
bool RunOne(Program& p, ProgDevice& d, ProgAction a) {
    ProgJob j;
    j.actions.push_back(std::move(a));
    j.actions.push_back({ProgAct::EndOp});
    return RunProgJob(p, d, j);
}

}  // namespace

bool EchoedCommand(Program& p, ProgDevice& d, std::string_view text) {
    return RunOne(p, d, {ProgAct::Echo, 0, std::string(text)});
}

bool ReplyLine(Program& p, ProgDevice& d) { return RunOne(p, d, {ProgAct::Reply}); }

bool Connect(Program& p, ProgDevice& d) {
    ProgJob j;
    j.actions = {{ProgAct::Echo, 0, "X"}, {ProgAct::ConnectByte}, {ProgAct::EndOp}};
    return RunProgJob(p, d, j);
}

}  // namespace vt8
