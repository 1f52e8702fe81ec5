#include "core/progdevice/prog_memory.h"

#include <algorithm>

#include "core/app/program.h"
#include "core/foundation/catalogue.h"
#include "core/foundation/shared_routines.h"
#include "core/foundation/text_format.h"
#include "core/foundation/time_base.h"
#include "core/progdevice/prog_device.h"
#include "core/progdevice/prog_line.h"

namespace vt8 {

namespace {

constexpr int kTxtTransferReportBase = 978;
constexpr int kTxtOperationTitle = 983;
constexpr int kTxtOperationBase = 984;
constexpr int kTxtQuestionProgram = 995;
constexpr int kTxtOperationFailed = 997;
constexpr int kTxtIbFailed = 1007;
constexpr int kTxtIaFailed = 1008;
constexpr int kTxtTransferStatusBase = 1060;

constexpr uint32_t kWaitAfterConnectTicks = 10;
constexpr uint32_t kLineSettleMs = 40;
constexpr size_t kWriteChunk = 100;

// "fl" or "fp", start and length as 4 hexadecimal digits, carriage return.
std::string TransferCommand(const char* verb, uint16_t start, uint16_t length) {
    return std::string(verb) + HexWord(start) + "~" + HexWord(length) + "\r";
}

// Connect and the transfer command, each only when the step before worked.
bool StartTransfer(Program& p, ProgDevice& d, const std::string& command) {
    if (!Connect(p, d)) return false;
    WaitTicks(p, kWaitAfterConnectTicks);
    return EchoedCommand(p, d, command);
}

int BlockRead(Program& p, ProgDevice& d, uint16_t length, uint8_t* dest, uint16_t& count) {
    SwitchLine(p, kProgTransferLine);
    Delay(*p.host, kLineSettleMs);
    ClearRing(d.ring);
    count = 0;
    SendByte(p, kAck);
    while (count < length) {
        const std::optional<uint8_t> b = ReceiveByte(p, d, kBlockByteTicks);
        if (!b) break;
        dest[count++] = *b;
    }
    const int status = count < length && !p.av.test ? kTransferShort : kTransferComplete;
    TransferReport(p, d, kTransferRead, count, status);
    SwitchLine(p, kProgCommandLine);
    return status;
}

int BlockWrite(Program& p, ProgDevice& d, uint16_t& count) {
    Host& host = *p.host;
    PortIo* port = p.com1.pCp;
    const uint8_t* data = d.image.data.data();
    const size_t length = std::min<size_t>(d.image.header.length, kMaxWriteLength);
    SwitchLine(p, kProgTransferLine);
    Delay(host, kLineSettleMs);
    ClearRing(d.ring);
    size_t sent = 0, echoed = 0;
    bool mismatch = false, acknowledged = false;
    const uint32_t limit = TicksToMs(p.av, kBlockByteTicks);
    uint32_t lastActivity = host.msCounter();
    while (host.msCounter() - lastActivity <= limit) {
        if (sent < length && port && port->outputQueued() == 0) {
            sent += port->write(data + sent, std::min(kWriteChunk, length - sent));
            LightLed(p.com1.LedT.uhrLed, p.com1.LedT.tbtn);
            lastActivity = host.msCounter();
        }
        PollPort(p, d);
        if (RingEmpty(d.ring)) {
            host.sleepMs(10);
            Delay(host, 5);
            continue;
        }
        lastActivity = host.msCounter();
        // Everything received so far, without waiting.
        while (const std::optional<uint8_t> b = RingTake(d.ring)) {
            if (echoed < length) {
                if (*b != data[echoed]) mismatch = true;
                if (++echoed == length) SendByte(p, kAck);
            } else if (*b == kAck) {
                acknowledged = true;
                break;
            }
        }
        if (acknowledged) break;
    }
    SwitchLine(p, kProgCommandLine);
    count = static_cast<uint16_t>(echoed);
    // A station that stopped echoing, or never confirmed the block, has not
    // taken it: that is no complete transfer.
    const int status = mismatch                              ? kTransferMismatch
                       : echoed < length || !acknowledged ? kTransferShort
                                                             : kTransferComplete;
    TransferReport(p, d, kTransferWrite, count, status);
    return status;
}

}  // namespace

void OperationTitle(Program& p, ProgDevice& d, int k) {
    const TextList& t = p.av.TxtList;
    LogLine(p, d, Txt(t, kTxtOperationTitle) + Txt(t, kTxtOperationBase + k));
}

void TransferReport(Program& p, ProgDevice& d, int operation, uint32_t count, int status) {
    const TextList& t = p.av.TxtList;
    const std::string text =
        FormatText(Txt(t, kTxtTransferReportBase + operation), {count, Txt(t, kTxtTransferStatusBase + status)});
    if (status != kTransferComplete) LogError(p, d, text);
    else LogLine(p, d, text);
}

bool ReadMemory(Program& p, ProgDevice& d, uint16_t start, uint16_t length, uint8_t* dest, uint16_t& count) {
    OperationTitle(p, d, 1);
    count = 0;
    ClearRing(d.ring);
    length = static_cast<uint16_t>(std::min<size_t>(length, kFwpBufferSize));
    bool ok = StartTransfer(p, d, TransferCommand("fl", start, length));
    if (ok) {
        const int status = BlockRead(p, d, length, dest, count);
        // The reply line is read even after a short block, so that it does
        // not arrive in the middle of the next exchange.
        ok = ReplyLine(p, d) && status == kTransferComplete;
    }
    if (!ok) LogError(p, d, Txt(p.av.TxtList, kTxtOperationFailed));
    return ok;
}

bool ReadImage(Program& p, ProgDevice& d, uint16_t start, uint16_t length) {
    FwpImage& image = d.image;
    image.header.start = start;
    uint16_t count = 0;
    const bool ok = ReadMemory(p, d, start, length, image.data.data(), count);
    image.header.length = count;
    image.header.count = count;
    UpdateChecksum(image);
    return ok;
}

bool WriteMemory(Program& p, ProgDevice& d) {
    FwpImage& image = d.image;
    OperationTitle(p, d, 2);
    ClearRing(d.ring);
    const uint16_t length = std::min(image.header.length, kMaxWriteLength);
    bool ok = StartTransfer(p, d, TransferCommand("fp", image.header.start, length));
    if (ok) {
        uint16_t count = 0;
        const int status = BlockWrite(p, d, count);
        image.header.count = count;
        ok = ReplyLine(p, d) && status == kTransferComplete;
    }
    if (!ok) LogError(p, d, Txt(p.av.TxtList, kTxtOperationFailed));
    return ok;
}

bool StationCommand(Program& p, ProgDevice& d, int k) {
    OperationTitle(p, d, k);
    ClearRing(d.ring);
    return EchoedCommand(p, d, k == 3 ? "IB\r" : "IA\r") && ReplyLine(p, d);
}

void AdjustImageForStation(FwpImage& image) {
    const uint32_t start = image.header.start;
    const uint32_t end = start + std::min<uint32_t>(image.header.length, static_cast<uint32_t>(image.data.size()));
    if (start == 0xE000) {
        if (end > start) image.data[0] = 0;
    } else if (start <= 0xE809 && end > 0xEFF9 && (image.data[0xEFF9 - start] & 0x08) == 0) {
        image.data[0xE809 - start] = 0;
    }
    UpdateChecksum(image);
}

bool ProgramStation(Program& p, ProgDevice& d) {
    const TextList& t = p.av.TxtList;
    if (p.host->notice(Txt(t, kTxtQuestionProgram), NoticeSymbol::Question, NoticeButtons::YesNo) !=
        NoticeAnswer::Yes)
        return false;
    if (!StationCommand(p, d, 3)) {
        LogError(p, d, Txt(t, kTxtIbFailed));
        return true;
    }
    AdjustImageForStation(d.image);
    WriteMemory(p, d);
    ClearRing(d.ring);
    if (!StationCommand(p, d, 4)) LogError(p, d, Txt(t, kTxtIaFailed));
    return true;
}

}  // namespace vt8
