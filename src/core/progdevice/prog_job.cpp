/*
 * Turns the station operations into lists of actions and runs them a step at a time. The Add
 * functions append action sequences to a ProgJob. StepProgJob polls the port and works through the
 * actions from j.next until one must wait, and j.begun tells each step function whether to set up
 * its timer and buffers. A failing line clears j.ok, which skips later actions up to EndOp; EndOp
 * turns ok and status into lastOk and may end the job by moving next past the end.
 */
#include "core/progdevice/prog_job.h"

#include <algorithm>

#include "core/app/program.h"
#include "core/foundation/catalogue.h"
#include "core/foundation/shared_routines.h"
#include "core/foundation/text_format.h"
#include "core/progdevice/prog_commands.h"
#include "core/progdevice/prog_device.h"
#include "core/progdevice/prog_line.h"
#include "core/progdevice/prog_memory.h"

namespace vt8 {

namespace {

// Catalogue text numbers, looked up in the program's text list through Txt.
constexpr int kTxtEchoError = 981;
constexpr int kTxtReplyError = 993;
constexpr int kTxtCommandSent = 1016;
constexpr int kTxtEchoReceived = 1017;
constexpr int kTxtQuestionProgram = 995;
constexpr int kTxtOperationFailed = 997;
constexpr int kTxtIbFailed = 1007;
constexpr int kTxtIaFailed = 1008;
constexpr int kTxtCompareChunk = 996;
constexpr int kTxtCompareResult = 1001;
constexpr int kTxtDifference = 1003;
constexpr int kTxtNoDifference = 1004;
constexpr int kTxtDifferences = 1005;
constexpr int kTxtTooManyDifferences = 1006;
constexpr int kTxtCancelled = 1550;

constexpr uint32_t kWaitAfterConnectTicks = 10;
constexpr uint32_t kLineSettleMs = 40;
// Bytes handed to the port per write during a block write, and only once its output queue is
// empty.
constexpr size_t kWriteChunk = 100;
// Differences logged in a compare before the remaining chunks are skipped.
constexpr int kMaxDifferences = 1000;
// Longest wait for the port to send what it holds before a line switch.
constexpr uint32_t kDrainLimitMs = 5000;
// Bytes taken from the ring in one step, so that a step stays short.
constexpr int kBytesPerStep = 1024;

// The command the station echoes: verb, start and length in HexWord form joined by '~', then a
// carriage return.
std::string TransferCommand(const char* verb, uint16_t start, uint16_t length) {
    return std::string(verb) + HexWord(start) + "~" + HexWord(length) + "\r";
}

uint32_t Now(Program& p) { return p.host->msCounter(); }
// A port that has closed (the adapter pulled out) will bring nothing more:
// whatever is waited for fails at once with its own text.
bool PortClosed(const Program& p) { return p.com1.pCp && !p.com1.pCp->isOpen(); }
// The unsigned difference stays correct when the millisecond counter wraps; a closed port counts
// as expired at once.
bool Expired(Program& p, const ProgJob& j) { return PortClosed(p) || Now(p) - j.since >= j.limitMs; }

std::optional<uint8_t> Take(ProgDevice& d) { return RingTake(d.ring); }

// In test mode a station that does not answer properly is logged but does
// not count as a failure, so that the steps after it can be tried.
bool LineFailure(Program& p, ProgDevice& d, const std::string& text) {
    // The return value becomes j.ok, so in test mode the operation goes on.
    if (p.av.test) {
        LogLine(p, d, text);
        return true;
    }
    LogError(p, d, text);
    return false;
}

// StepProgJob then finishes the job on its next pass.
void EndJob(ProgJob& j) { j.next = j.actions.size(); }

// Sends one byte at a time and waits for its echo before the next, each byte getting kEchoTicks
// from its sending. On a time-out it stops and compares what came: sending "X" and receiving
// nothing leaves got empty, a failure.
bool StepEcho(Program& p, ProgDevice& d, ProgJob& j, const std::string& text) {
    const TextList& t = p.av.TxtList;
    if (!j.begun) {
        LogLine(p, d, FormatText(Txt(t, kTxtCommandSent), {text.size(), PrintableForm(text)}));
        j.pos = 0;
        j.got.clear();
        j.sentCurrent = false;
        j.limitMs = TicksToMs(p.av, kEchoTicks);
    }
    while (j.pos < text.size()) {
        if (!j.sentCurrent) {
            SendByte(p.com1, static_cast<uint8_t>(text[j.pos]));
            j.sentCurrent = true;
            j.since = Now(p);
        }
        const std::optional<uint8_t> b = Take(d);
        if (!b) {
            if (!Expired(p, j)) return false;
            break;
        }
        j.got += static_cast<char>(*b);
        ++j.pos;
        j.sentCurrent = false;
    }
    LogLine(p, d, FormatText(Txt(t, kTxtEchoReceived), {j.got.size(), PrintableForm(j.got)}));
    // A changed echo means the station took another command (another address,
    // another length) than the one sent: as much a failure as a missing one.
    if (j.got != text) j.ok = LineFailure(p, d, Txt(t, kTxtEchoError));
    return true;
}

// Only a newline ends the line without failure. The first byte gets the longer first-reply limit;
// each later byte only kEchoTicks from the one before.
bool StepReply(Program& p, ProgDevice& d, ProgJob& j) {
    if (!j.begun) {
        j.got.clear();
        j.since = Now(p);
        j.limitMs = TicksToMs(p.av, p.av.test ? kFirstReplyTicksTest : kFirstReplyTicks);
    }
    for (;;) {
        const std::optional<uint8_t> b = Take(d);
        if (!b && !Expired(p, j)) return false;
        // A time-out, a zero byte (taken and dropped) or a line of kMaxReplyLine bytes all end as
        // a failed reply showing what came.
        if (!b || *b == 0 || j.got.size() >= kMaxReplyLine) break;
        j.got += static_cast<char>(*b);
        if (*b == '\n') return true;
        j.since = Now(p);
        j.limitMs = TicksToMs(p.av, kEchoTicks);
    }
    j.ok = LineFailure(p, d, FormatText(Txt(p.av.TxtList, kTxtReplyError), {j.got.size(), PrintableForm(j.got)}));
    return true;
}

// Fills a zeroed buffer, at most kBytesPerStep bytes per call; the limit runs from the last byte
// received, so a steady station never times out. A short block counts as complete in test mode.
bool StepBlockRead(Program& p, ProgDevice& d, ProgJob& j, uint16_t length) {
    if (!j.begun) {
        j.count = 0;
        j.buffer.assign(length, 0);
        j.since = Now(p);
        j.limitMs = TicksToMs(p.av, kBlockByteTicks);
    }
    const uint16_t before = j.count;
    for (int n = 0; j.count < length && n < kBytesPerStep; ++n) {
        const std::optional<uint8_t> b = Take(d);
        if (!b) break;
        j.buffer[j.count++] = *b;
    }
    if (j.count != before) j.since = Now(p);
    if (j.count < length && !Expired(p, j)) return false;
    j.status = j.count < length && !p.av.test ? kTransferShort : kTransferComplete;
    TransferReport(p, d, kTransferRead, j.count, j.status);
    return true;
}

// Sends the image in chunks while the station echoes it; each echo is checked against the image.
// After length echoed bytes an ACK goes out, and only the station's own ACK completes the block: a
// full echo without it is still short.
bool StepBlockWrite(Program& p, ProgDevice& d, ProgJob& j) {
    PortIo* port = p.com1.pCp;
    const uint8_t* data = d.image.data.data();
    const size_t length = std::min<size_t>(d.image.header.length, kMaxWriteLength);
    if (!j.begun) {
        j.sent = 0;
        j.count = 0;
        j.mismatch = false;
        j.acknowledged = false;
        j.since = Now(p);
        j.limitMs = TicksToMs(p.av, kBlockByteTicks) + 1;
    }
    // With no port nothing is sent and the step runs into its time-out.
    if (j.sent < length && port && port->outputQueued() == 0) {
        j.sent += port->write(data + j.sent, std::min(kWriteChunk, length - j.sent));
        LightLed(p.com1.LedT.uhrLed, p.com1.LedT.tbtn);
        j.since = Now(p);
    }
    bool received = false;
    for (int n = 0; n < kBytesPerStep && !j.acknowledged; ++n) {
        const std::optional<uint8_t> b = Take(d);
        if (!b) break;
        received = true;
        if (j.count < length) {
            if (*b != data[j.count]) j.mismatch = true;
            if (++j.count == length) SendByte(p.com1, kAck);
        } else if (*b == kAck) {
            j.acknowledged = true;
        }
    }
    if (received) j.since = Now(p);
    if (!j.acknowledged && !Expired(p, j)) return false;
    // Records how many bytes the station echoed, also on failure.
    d.image.header.count = j.count;
    // A station that stopped echoing, or never confirmed the block, has not
    // taken it: that is no complete transfer.
    j.status = j.mismatch                              ? kTransferMismatch
               : j.count < length || !j.acknowledged ? kTransferShort
                                                       : kTransferComplete;
    TransferReport(p, d, kTransferWrite, j.count, j.status);
    return true;
}

// Lets queued bytes leave under the old settings, for at most kDrainLimitMs, then changes the line
// even if the drain timed out.
bool StepSwitch(Program& p, ProgJob& j, const LineSettings& settings) {
    PortIo* port = p.com1.pCp;
    if (!j.begun) {
        j.since = Now(p);
        j.limitMs = kDrainLimitMs;
    }
    if (port && port->outputQueued() > 0 && !Expired(p, j)) return false;
    if (port) port->changeSettings(settings);
    return true;
}

// A pure delay, which a closed port ends at once.
bool StepWait(Program& p, ProgJob& j, uint32_t ms) {
    if (!j.begun) {
        j.since = Now(p);
        j.limitMs = ms;
    }
    return Expired(p, j);
}

// The operation counts only if no line failed and the transfer completed. Ok and status are reset
// for the next operation; on failure a non-zero arg text is logged and stop ends the job.
void EndOperation(Program& p, ProgDevice& d, ProgJob& j, const ProgAction& a) {
    j.lastOk = j.ok && j.status == kTransferComplete;
    j.ok = true;
    j.status = kTransferComplete;
    if (j.lastOk) return;
    if (a.arg) LogError(p, d, Txt(p.av.TxtList, a.arg));
    if (a.stop) EndJob(j);
}

// Each differing byte is logged as an error with its address, the file's byte and the station's
// byte.
void CompareChunk(Program& p, ProgDevice& d, ProgJob& j, uint32_t offset) {
    const TextList& t = p.av.TxtList;
    const FwpImage& file = d.image;
    const uint32_t n = std::min<uint32_t>(kMaxWriteLength, file.header.length - offset);
    const uint32_t first = file.header.start + offset;
    // Bytes the station did not send cannot be compared.
    const uint32_t m = std::min<uint32_t>({n, j.count, static_cast<uint32_t>(j.buffer.size())});
    for (uint32_t i = 0; i < m; ++i) {
        const uint8_t f = file.data[offset + i];
        if (f == j.buffer[i]) continue;
        LogError(p, d, FormatText(Txt(t, kTxtDifference), {first + i, f, j.buffer[i]}));
        // Next is moved to just before CompareResult, so the step loop's increment lands on the
        // verdict and the chunks between are skipped.
        if (++j.differences == kMaxDifferences) {
            LogLine(p, d, Txt(t, kTxtTooManyDifferences));
            // On to the verdict.
            while (j.next + 1 < j.actions.size() && j.actions[j.next + 1].act != ProgAct::CompareResult) ++j.next;
            return;
        }
    }
}

// One action; true when it has finished.
bool StepAction(Program& p, ProgDevice& d, ProgJob& j, const ProgAction& a) {
    const TextList& t = p.av.TxtList;
    switch (a.act) {
        case ProgAct::Title: OperationTitle(p, d, a.arg); return true;
        case ProgAct::ClearRing: ClearRing(d.ring); return true;
        case ProgAct::Echo: return StepEcho(p, d, j, a.text);
        case ProgAct::WriteCommand:
            // The image's start and length as they are when the write begins.
            return StepEcho(p, d, j,
                            TransferCommand("fp", d.image.header.start,
                                            std::min<uint16_t>(d.image.header.length, kMaxWriteLength)));
        // Any one byte within kEchoTicks will do. On a time-out the operation fails, except in
        // test mode, without a log line of its own.
        case ProgAct::ConnectByte:
            if (!j.begun) {
                j.since = Now(p);
                j.limitMs = TicksToMs(p.av, kEchoTicks);
            }
            if (Take(d)) return true;
            if (!Expired(p, j)) return false;
            j.ok = p.av.test;
            return true;
        case ProgAct::WaitTicks: return StepWait(p, j, TicksToMs(p.av, static_cast<uint32_t>(a.arg)));
        case ProgAct::WaitMs: return StepWait(p, j, static_cast<uint32_t>(a.arg));
        case ProgAct::Switch: return StepSwitch(p, j, a.arg ? kProgTransferLine : kProgCommandLine);
        case ProgAct::SendAck: SendByte(p.com1, kAck); return true;
        case ProgAct::BlockRead: return StepBlockRead(p, d, j, static_cast<uint16_t>(a.arg));
        case ProgAct::BlockWrite: return StepBlockWrite(p, d, j);
        case ProgAct::Reply: return StepReply(p, d, j);
        case ProgAct::KeepRead:
            // A failed read leaves the image as it was.
            if (j.ok && j.status == kTransferComplete) {
                FwpImage& image = d.image;
                image.header.start = static_cast<uint16_t>(a.arg);
                std::copy_n(j.buffer.begin(), j.count, image.data.begin());
                image.header.length = j.count;
                image.header.count = j.count;
                UpdateChecksum(image);
            }
            return true;
        case ProgAct::EndOp: EndOperation(p, d, j, a); return true;
        // Anything but Yes ends the job before any station exchange.
        case ProgAct::Question:
            if (p.host->notice(Txt(t, kTxtQuestionProgram), NoticeSymbol::Question, NoticeButtons::YesNo) !=
                NoticeAnswer::Yes)
                EndJob(j);
            return true;
        // Only a 16-byte image can be the parameter block; any other length ends the job.
        // Otherwise it returns false until ProgParamsEdited clears awaitingParams.
        case ProgAct::EditParams:
            if (!j.begun) {
                if (d.image.header.length != 16) {
                    EndJob(j);
                    return true;
                }
                j.awaitingParams = true;
            }
            return !j.awaitingParams;
        case ProgAct::AdjustImage: AdjustImageForStation(d.image); return true;
        // Chunk number is offset / kMaxWriteLength + 1; offset 0 of an image at start s with n
        // bytes in the chunk logs chunk 1, s to s+n-1.
        case ProgAct::LogChunk: {
            const uint32_t off = static_cast<uint32_t>(a.arg);
            const uint32_t n = std::min<uint32_t>(kMaxWriteLength, d.image.header.length - off);
            const uint32_t first = d.image.header.start + off;
            LogLine(p, d, FormatText(Txt(t, kTxtCompareChunk), {off / kMaxWriteLength + 1, first, first + n - 1}));
            return true;
        }
        case ProgAct::CompareChunk: CompareChunk(p, d, j, static_cast<uint32_t>(a.arg)); return true;
        case ProgAct::CompareResult:
            LogLine(p, d, Txt(t, kTxtCompareResult) + a.text +
                              Txt(t, j.differences ? kTxtDifferences : kTxtNoDifference));
            return true;
    }
    return true;
}

// Skipped after a failing echo, connect or reply line, up to the operation's end.
bool SkippedAfterFailure(ProgAct act) {
    return act != ProgAct::EndOp && act != ProgAct::KeepRead;
}

}  // namespace

// Connects with an echoed X and one byte, echoes fl, switches to the transfer line, drops bytes
// from the switch, starts the block with an ACK, reads it, switches back and takes the reply.
// Length is clipped to kFwpBufferSize.
void AddReadMemory(ProgJob& j, uint16_t start, uint16_t length, bool intoImage, bool stopOnFailure) {
    length = static_cast<uint16_t>(std::min<size_t>(length, kFwpBufferSize));
    auto& a = j.actions;
    a.push_back({ProgAct::Title, 1});
    a.push_back({ProgAct::ClearRing});
    a.push_back({ProgAct::Echo, 0, "X"});
    a.push_back({ProgAct::ConnectByte});
    a.push_back({ProgAct::WaitTicks, kWaitAfterConnectTicks});
    a.push_back({ProgAct::Echo, 0, TransferCommand("fl", start, length)});
    a.push_back({ProgAct::Switch, 1});
    a.push_back({ProgAct::WaitMs, kLineSettleMs});
    a.push_back({ProgAct::ClearRing});
    a.push_back({ProgAct::SendAck});
    a.push_back({ProgAct::BlockRead, length});
    a.push_back({ProgAct::Switch, 0});
    // The reply line is read even after a short block, so that it does not
    // arrive in the middle of the next exchange.
    a.push_back({ProgAct::Reply});
    // Without intoImage the bytes stay only in j.buffer, where CompareChunk reads them.
    if (intoImage) a.push_back({ProgAct::KeepRead, start});
    a.push_back({ProgAct::EndOp, kTxtOperationFailed, {}, stopOnFailure});
}

// Same frame as a read; its failure is logged but never ends the job.
void AddWriteMemory(ProgJob& j) {
    auto& a = j.actions;
    a.push_back({ProgAct::Title, 2});
    a.push_back({ProgAct::ClearRing});
    a.push_back({ProgAct::Echo, 0, "X"});
    a.push_back({ProgAct::ConnectByte});
    a.push_back({ProgAct::WaitTicks, kWaitAfterConnectTicks});
    a.push_back({ProgAct::WriteCommand});
    a.push_back({ProgAct::Switch, 1});
    a.push_back({ProgAct::WaitMs, kLineSettleMs});
    a.push_back({ProgAct::ClearRing});
    a.push_back({ProgAct::BlockWrite});
    a.push_back({ProgAct::Switch, 0});
    a.push_back({ProgAct::Reply});
    a.push_back({ProgAct::EndOp, kTxtOperationFailed});
}

// k is both the title number and the command: 3 echoes IB, any other value IA.
void AddStationCommand(ProgJob& j, int k, int failureText, bool stopOnFailure) {
    auto& a = j.actions;
    a.push_back({ProgAct::Title, k});
    a.push_back({ProgAct::ClearRing});
    a.push_back({ProgAct::Echo, 0, k == 3 ? "IB\r" : "IA\r"});
    a.push_back({ProgAct::Reply});
    a.push_back({ProgAct::EndOp, failureText, {}, stopOnFailure});
}

// IB's failure ends the job; IA is still tried after a failed write, whose EndOp does not stop.
void AddProgramStation(ProgJob& j) {
    j.actions.push_back({ProgAct::Question});
    AddStationCommand(j, 3, kTxtIbFailed, true);
    j.actions.push_back({ProgAct::AdjustImage});
    AddWriteMemory(j);
    j.actions.push_back({ProgAct::ClearRing});
    AddStationCommand(j, 4, kTxtIaFailed, false);
}

// At most 64 actions per call, so a chain of instant actions cannot hold the caller; false then
// means call again.
bool StepProgJob(Program& p, ProgDevice& d, ProgJob& j) {
    if (j.done) return true;
    PollPort(p.com1.pCp, d);
    // A bounded number of actions per call: those that need no waiting run
    // straight on, the first that must wait ends the step.
    for (int n = 0; n < 64; ++n) {
        if (j.next >= j.actions.size()) {
            j.done = true;
            if (j.tag) FinishProgCommand(p, d, j);
            return true;
        }
        ProgAction& a = j.actions[j.next];
        if (!j.ok && SkippedAfterFailure(a.act)) {
            ++j.next;
            continue;
        }
        const bool finished = StepAction(p, d, j, a);
        // Begun stays true while an action waits, so its next call continues instead of restarting
        // its timer.
        j.begun = true;
        if (!finished) return false;
        j.begun = false;
        if (j.next < j.actions.size()) ++j.next;
    }
    return false;
}

// Ignored unless EditParams waits. Nothing ends the job; a block replaces the image's first 16
// bytes and checksum, and the action finishes on the next step.
void ProgParamsEdited(ProgDevice& d, ProgJob& j, const std::optional<std::array<uint8_t, 16>>& block) {
    if (!j.awaitingParams) return;
    j.awaitingParams = false;
    if (!block) {
        EndJob(j);
        j.begun = false;
        return;
    }
    std::copy(block->begin(), block->end(), d.image.data.begin());
    UpdateChecksum(d.image);
}

// Restores the line at once without draining and ends with lastOk false; the extra step marks the
// job done and closes a menu command's log frame.
void CancelProgJob(Program& p, ProgDevice& d, ProgJob& j) {
    if (j.done) return;
    if (p.com1.pCp) p.com1.pCp->changeSettings(kProgCommandLine);
    ClearRing(d.ring);
    LogError(p, d, Txt(p.av.TxtList, kTxtCancelled));
    j.awaitingParams = false;
    j.begun = false;
    j.lastOk = false;
    EndJob(j);
    StepProgJob(p, d, j);
}

// Sleeps 2 ms between steps. Waiting for parameters, it hands edit the image's first 16 bytes; no
// edit or a false answer ends the job as a cancelled dialog would.
bool RunProgJob(Program& p, ProgDevice& d, ProgJob& j, const std::function<bool(std::array<uint8_t, 16>&)>& edit) {
    while (!StepProgJob(p, d, j)) {
        if (j.awaitingParams) {
            std::array<uint8_t, 16> block{};
            std::copy_n(d.image.data.begin(), block.size(), block.begin());
            ProgParamsEdited(d, j, edit && edit(block) ? std::optional(block) : std::nullopt);
            continue;
        }
        p.host->sleepMs(2);
    }
    return j.lastOk;
}

}  // namespace vt8
