#include "core/progdevice/prog_line.h"

#include <algorithm>

#include "core/app/program.h"
#include "core/foundation/catalogue.h"
#include "core/foundation/shared_routines.h"
#include "core/foundation/text_format.h"
#include "core/foundation/time_base.h"
#include "core/progdevice/prog_device.h"

namespace vt8 {

namespace {

constexpr int kTxtEchoError = 981;
constexpr int kTxtReplyError = 993;
constexpr int kTxtCommandSent = 1016;
constexpr int kTxtEchoReceived = 1017;

// Longest wait for the port to send what it holds before a line switch:
// 8192 bytes at 300 baud would take far less than a block at 9600 ever holds.
constexpr uint32_t kDrainLimitMs = 5000;

uint32_t Elapsed(Host& host, uint32_t since) { return host.msCounter() - since; }

// In test mode a station that does not answer properly is logged but does
// not count as a failure, so that the steps after it can be tried.
bool LineFailure(Program& p, ProgDevice& d, const std::string& text) {
    if (p.av.test) {
        LogLine(p, d, text);
        return true;
    }
    LogError(p, d, text);
    return false;
}

}  // namespace

void ProgReceive(ProgDevice& d, const uint8_t* block, size_t n) {
    for (size_t i = 0; i < n; ++i) RingPut(d.ring, block[i]);
}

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

uint32_t TicksToMs(const T_AllgVar& av, uint32_t ticks) {
    const uint32_t msPerTick = av.msjetick ? av.msjetick : kInitialMsPerTick;
    return ticks * msPerTick;
}

std::string PrintableForm(std::string_view bytes) {
    std::string s;
    for (char c : bytes) {
        const auto b = static_cast<uint8_t>(c);
        if (b < 32 || b > 127) s += "#" + std::to_string(b);
        else s += c;
    }
    return s;
}

void PollPort(Program& p, ProgDevice& d) {
    PortIo* port = p.com1.pCp;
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

void SendByte(Program& p, uint8_t b) {
    if (p.com1.pCp) p.com1.pCp->write(&b, 1);
    LightLed(p.com1.LedT.uhrLed, p.com1.LedT.tbtn);
}

std::optional<uint8_t> ReceiveByte(Program& p, ProgDevice& d, uint32_t ticks) {
    if (RingEmpty(d.ring)) PollPort(p, d);
    if (!RingEmpty(d.ring)) return RingTake(d.ring);
    Host& host = *p.host;
    const uint32_t start = host.msCounter();
    const uint32_t limit = TicksToMs(p.av, ticks);
    while (RingEmpty(d.ring)) {
        if (Elapsed(host, start) >= limit) return std::nullopt;
        Delay(host, 25);
        PollPort(p, d);
    }
    return RingTake(d.ring);
}

void WaitTicks(Program& p, uint32_t ticks) {
    Host& host = *p.host;
    const uint32_t start = host.msCounter();
    const uint32_t limit = TicksToMs(p.av, ticks);
    do {
        host.sleepMs(40);
        Delay(host, 20);
    } while (Elapsed(host, start) < limit);
}

bool EchoedCommand(Program& p, ProgDevice& d, std::string_view text) {
    const TextList& t = p.av.TxtList;
    LogLine(p, d, FormatText(Txt(t, kTxtCommandSent), {text.size(), PrintableForm(text)}));
    std::string echo;
    for (char c : text) {
        SendByte(p, static_cast<uint8_t>(c));
        const std::optional<uint8_t> b = ReceiveByte(p, d, kEchoTicks);
        if (!b) break;
        echo += static_cast<char>(*b);
    }
    LogLine(p, d, FormatText(Txt(t, kTxtEchoReceived), {echo.size(), PrintableForm(echo)}));
    // A changed echo means the station took another command (another address,
    // another length) than the one sent: as much a failure as a missing one.
    return echo == text || LineFailure(p, d, Txt(t, kTxtEchoError));
}

bool ReplyLine(Program& p, ProgDevice& d) {
    uint32_t wait = p.av.test ? kFirstReplyTicksTest : kFirstReplyTicks;
    std::string line;
    for (;;) {
        const std::optional<uint8_t> b = ReceiveByte(p, d, wait);
        wait = kEchoTicks;
        if (!b || *b == 0 || line.size() >= kMaxReplyLine) break;
        line += static_cast<char>(*b);
        if (*b == '\n') return true;
    }
    return LineFailure(p, d, FormatText(Txt(p.av.TxtList, kTxtReplyError), {line.size(), PrintableForm(line)}));
}

bool Connect(Program& p, ProgDevice& d) {
    return EchoedCommand(p, d, "X") && (ReceiveByte(p, d, kEchoTicks).has_value() || p.av.test);
}

bool SwitchLine(Program& p, const LineSettings& settings) {
    PortIo* port = p.com1.pCp;
    if (!port) return false;
    const uint32_t start = p.host->msCounter();
    while (port->outputQueued() > 0 && Elapsed(*p.host, start) < kDrainLimitMs) Delay(*p.host, 5);
    return port->changeSettings(settings);
}

}  // namespace vt8
