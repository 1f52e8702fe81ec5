/*
 * Carries the frame in c.se.te through the sender phases kept in c.se.stat. Each pass of
 * StartTransmission's loop does one phase and arms the next wait through SenderWait, which sets
 * the tick deadline se.u1. The loop returns while u1 is not yet reached, so a later call resumes
 * at the same phase. Interface modes skip the send delay and RTS lag, and after the write they
 * await the interface's answer until se.twu.
 */
#include "core/link/transmit_phases.h"

#include <algorithm>
#include <cmath>

#include "core/app/program.h"
#include "core/foundation/protocol_mode.h"
#include "core/foundation/time_base.h"
#include "core/link/channel.h"
#include "core/link/emulator.h"
#include "core/link/frame_builder.h"
#include "core/link/line_control.h"
#include "core/link/link_test.h"
#include "core/foundation/port_io.h"
#include "core/foundation/status_codes.h"
#include "core/log/log_store.h"

namespace vt8 {

namespace {

constexpr int32_t kInterfaceBaud = 38400;
constexpr int32_t kAwaitingAnswer = 2;
constexpr uint32_t kAnswerTicks = 20;  // the interface's own time to answer

// Transmit phases.
constexpr int32_t kIdle = 0;
constexpr int32_t kRtsLead = 1;
constexpr int32_t kTransmitting = 2;
constexpr int32_t kRtsLag = 3;
constexpr int32_t kSendDelay = 4;

// RTS is switched, with its lead and lag waits, only when the low two bits of bp.rts are 2 or 3.
bool RtsKeyed(const T_ComVar& c) { return (c.bp.rts & 3) == 2 || (c.bp.rts & 3) == 3; }

// A telegram to the line interface is answered once it has gone out on the
// line at the modulation's baud.
uint32_t InterfaceDeadline(const Program& p, const T_ComVar& c) {
    const int ek = c.se.te.ek;
    // Only modulations 1 to 3 have a baud in pdm. Any other ek, or a baud of zero or less, gives
    // just the interface's own answer time.
    const int32_t baud = ek >= 1 && ek <= 3 ? c.bp.pdm[ek - 1][0] : 0;
    if (baud <= 0) return p.av.Tick + kAnswerTicks;
    // TicksFor converts 120 bits at the modulation's baud into ticks (at 1200 baud that is 0.1 s),
    // and the 20 answer ticks are added.
    return p.av.Tick + TicksFor(120.0 / baud, p.av.msjetick) + kAnswerTicks;
}

void Transmit(Program& p, T_ComVar& c) {
    T_SendVar& se = c.se;
    T_Telegramm& te = se.te;
    RecordSentTelegram(p, c);
    DamageIfAsked(p, c);
    if (se.lt[kLtNotSent]) {
        te.stat = kStatNotSent;
    } else {
        // The length is clamped to 0..kFrameBufferSize, so write never reads beyond te.b. With no
        // port, nothing is written and the frame counts as not sent.
        const auto n = static_cast<size_t>(std::clamp<int>(te.lg, 0, kFrameBufferSize));
        const size_t written = c.pCp != nullptr ? c.pCp->write(te.b, n) : 0;
        // Part of a frame on the line is no sent frame; the log says so.
        if (written < n) te.stat = kStatNotSent;
        if (IsInterfaceMode(p.ap.prot)) {
            se.pdmstrt = kAwaitingAnswer;
            se.twu = InterfaceDeadline(p, c);
        }
        LedOn(c.LedT);
    }
    LogTel(p, te);
}

}  // namespace

// Each byte takes 11 bits. For example, 10 bytes at 9600 baud give (110000 + 1000) / 9600 = 11.56,
// rounded to 12, then plus 1 plus spzt.
int32_t TransmissionTimeMs(const Program& p, const T_ComVar& c, int length) {
    const int32_t baud = IsInterfaceMode(p.ap.prot) ? kInterfaceBaud : LineBaud(c.bp);
    const double characters = (static_cast<double>(length) * 11000.0 + 1000.0) / baud;
    return static_cast<int32_t>(std::lrint(characters)) + 1 + c.se.spzt;
}

void SenderWait(Program& p, T_ComVar& c, int32_t ms) {
    T_SendVar& se = c.se;
    const SenderTimer1Plan plan = PlanSenderTimer1(ms, p.av.Tick, p.av.msjetick);
    se.u1 = plan.u1;
    if (plan.oneShot) {
        // A pending one-shot is killed before a new one is started.
        if (se.hTime != 0) p.host->killOneShot(se.hTime);
        se.hTime = p.host->startOneShot(plan.oneShotDelayMs, ChannelNumber(p, c));
    } else if (plan.busyWait) {
        Delay(*p.host, plan.busyWaitMs);
        // After a busy wait the deadline is the current tick, so the next pass proceeds at once.
        se.u1 = p.av.Tick;
    }
}

void StartTransmission(Program& p, T_ComVar& c) {
    T_SendVar& se = c.se;
    const bool direct = !IsInterfaceMode(p.ap.prot);
    for (;;) {
        // A port closed meanwhile (a short wait processes messages) gets nothing,
        // nor does a line that is only listened to.
        if (!se.open || p.listenOnly) return;
        if (se.stat != kIdle && !TickReached(p.av.Tick, se.u1)) return;
        switch (se.stat) {
            case kIdle:
                if (direct) {
                    se.stat = kSendDelay;
                    SenderWait(p, c, c.bp.sverz);
                } else {
                    se.stat = kRtsLead;
                }
                break;
            case kSendDelay:
                se.stat = kRtsLead;
                // Without keyed RTS the lead wait tv is skipped, and the next pass writes at once.
                if (RtsKeyed(c)) {
                    RtsTransmit(p, c);
                    SenderWait(p, c, c.bp.tv);
                }
                break;
            case kRtsLead:
                Transmit(p, c);
                se.wait = true;
                se.stat = kTransmitting;
                SenderWait(p, c, TransmissionTimeMs(p, c, se.te.lg));
                break;
            case kTransmitting:
                se.wait = false;
                // Interface modes end here, and their answer is awaited through pdmstrt and twu.
                if (!direct) {
                    se.stat = kIdle;
                    return;
                }
                se.stat = kRtsLag;
                if (RtsKeyed(c)) SenderWait(p, c, c.bp.tn);
                break;
            case kRtsLag:
                if (RtsKeyed(c)) RtsBackToRest(p, c);
                se.stat = kIdle;
                return;
            // An unknown phase falls back to idle without sending.
            default:  // no phase of ours
                se.stat = kIdle;
                return;
        }
    }
}

}  // namespace vt8
