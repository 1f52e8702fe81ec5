/*
 * Drives a channel's transmitter one step at a time. EngineStep first runs the emulator's cyclic
 * timer and continues a transmission in progress (se.stat nonzero). Only when the line is idle
 * does IdleStep pick new work by the interface state in se.pdmstrt. se.akt and se.u1 keep a nested
 * step from running before a short wait is over. OnSenderTimer ends such a wait by setting u1 to
 * the current tick and posting a new step.
 */
#include "core/link/send_engine.h"

#include <array>

#include "core/app/program.h"
#include "core/foundation/time_base.h"
#include "core/link/emulator.h"
#include "core/link/frame_builder.h"
#include "core/link/line_control.h"
#include "core/link/send_picker.h"
#include "core/foundation/status_codes.h"
#include "core/link/telegram_encoder.h"
#include "core/link/transmit_phases.h"
#include "core/send/send_control.h"

namespace vt8 {

namespace {

// Interface states (se.pdmstrt).
constexpr int32_t kInterfaceFree = 0;
constexpr int32_t kParametersDue = 1;
constexpr int32_t kAwaitingAnswer = 2;
constexpr int32_t kNextBlock = 3;

void SendNextBlock(Program& p, T_ComVar& c) {
    std::array<uint8_t, kDownloadBlockMax> block{};
    // A negative count leaves pdmstrt at kNextBlock, so the next step tries the read again.
    const int n = ReadDownloadBlock(p, block);
    if (n < 0) return;  // tried again on the next step
    // The counter is post-incremented: this block carries the current number and the next block
    // the following one.
    DownloadBlock(c, p.download.counter++, std::span<const uint8_t>(block.data(), static_cast<size_t>(n)),
                  c.se.te);
    if (n < kDownloadBlockMax) EndDownload(p);  // the short block is the last
    StartTransmission(p, c);
}

void IdleStep(Program& p, T_ComVar& c) {
    T_SendVar& se = c.se;
    switch (se.pdmstrt) {
        case kParametersDue:
            ParameterFrame(p.ap, c, se.te);
            StartTransmission(p, c);
            break;
        case kNextBlock:
            SendNextBlock(p, c);
            break;
        case kAwaitingAnswer:
            // When no answer comes by se.twu, the interface is freed and the timeout is logged. A
            // download file that is still open is closed.
            if (TickReached(p.av.Tick, se.twu)) {
                se.pdmstrt = kInterfaceFree;
                WriteLineState(p, c, kStatNoInterfaceAnswer, 0);
                if (DownloadFileOpen(p)) EndDownload(p);
            }
            break;
        default:
            // Emulator modes 1..4 build their own frames. Otherwise the first due send definition
            // is sent.
            if (se.sim >= 1 && se.sim <= 4)
                EmulatorSendStep(p, c);
            else
                SendDueDefinition(p, c);
            break;
    }
}

}  // namespace

void EngineStep(Program& p, T_ComVar& c) {
    T_SendVar& se = c.se;
    if (!se.open || p.listenOnly) return;
    // While a step is active (akt > 0), another one is let through only once the tick has reached
    // u1.
    if (se.akt > 0 && !TickReached(p.av.Tick, se.u1)) return;
    // A nested step hands the guard back to the step it interrupted.
    const int32_t outer = se.akt;
    se.akt = 1;
    EmulatorCyclicTimer(p, c);
    // Only when StartTransmission leaves se.stat at 0 and the port still open does the idle step
    // choose new work.
    if (se.stat != 0) StartTransmission(p, c);
    if (se.stat == 0 && se.open) IdleStep(p, c);
    se.akt = outer;
}

void OnSenderTimer(Program& p, uint32_t id, intptr_t tag) {
    // Only tags 1 and 2 map to channels. Any other tag, an id of 0, or an id that no longer
    // matches se.hTime is ignored, so a replaced timer cannot end the newer wait.
    T_ComVar* c = (tag == 1 || tag == 2) ? p.Channel(static_cast<int>(tag)) : nullptr;
    if (c == nullptr || id == 0 || id != c->se.hTime) return;
    // Clearing hTime marks the timer as used up. Setting u1 to now lets a waiting nested step pass
    // at once.
    c->se.hTime = 0;
    c->se.u1 = p.av.Tick;
    p.host->post(HostMessage::EngineStep, tag, 0);
}

void StopAllSending(Program& p) { StopAll(p); }

void SendShortTelegram(Program& p, T_ComVar& c, int station, int code) {
    // The masked station goes in the low byte and the code in bits 8..11. Example: station 5 with
    // code 3 gives 5 + 768 = 773, when mskst keeps 5.
    const int word = (station & p.av.mskst) + 256 * (code & 15);
    ShortTelegram(p.av, p.ap, c, static_cast<uint16_t>(word), c.se.te);
    StartTransmission(p, c);
}

void SendCommandTelegram(Program& p, T_ComVar& c, uint32_t code) {
    EncodeCommand(p, c, code);
    StartTransmission(p, c);
}

bool SendDueDefinition(Program& p, T_ComVar& c) {
    if (!EncodeDueDefinition(p, c)) return false;
    StartTransmission(p, c);
    return true;
}

}  // namespace vt8
