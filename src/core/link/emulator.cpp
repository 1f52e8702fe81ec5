/*
 * Runs the station emulator for a channel, chosen by se.sim. EmulatorReceive judges each sound
 * received telegram by role. A central station checks numbering per store in em.tfk and queues
 * reset, acknowledge or repeat commands. An outstation obeys 513/514 and answers link checks.
 * Polling roles note who answered or was asked. EmulatorSendStep, called when the engine is idle,
 * sends the highest-priority pending item. RecordSentTelegram keeps sent numbered telegrams in
 * se.wh so RepeatCopy can resend them. Numbers run 1..30; 31 marks a store as unsynchronised.
 */
#include "core/link/emulator.h"

#include "core/app/program.h"
#include "core/foundation/conversions.h"
#include "core/foundation/protocol_mode.h"
#include "core/foundation/telegram_fields.h"
#include "core/foundation/time_base.h"
#include "core/link/frame_builder.h"
#include "core/link/line_control.h"
#include "core/link/link_test.h"
#include "core/link/send_engine.h"
#include "core/link/send_picker.h"
#include "core/foundation/status_codes.h"
#include "core/link/telegram_encoder.h"
#include "core/link/transmit_phases.h"
#include "core/send/send_control.h"

namespace vt8 {

namespace {

// Number of per-station repetition stores; every store index is checked against it by ValidStore.
constexpr int kStores = 15;
constexpr int32_t kNotSynchronised = 31;
constexpr int32_t kResetReceived = 0;
constexpr int32_t kWindow = 30;
constexpr int kTelLinkCheck = 512;
constexpr int kTelAcknowledge = 513;
constexpr int kTelSequenceReset = 514;

bool ValidStore(int i) { return i >= 0 && i < kStores; }

// ---- central station ----------------------------------------------------------

// A central station that hears "not synchronised" asks for a sequence reset,
// at most once in two seconds.
void ResetRule(Program& p, T_ComVar& c, int t) {
    // se.tfkrstu holds the earliest tick for the next reset request.
    if (t == kNotSynchronised && p.av.Tick > c.se.tfkrstu) {
        c.se.tfkrstu = p.av.Tick + TicksFor(2, p.av.msjetick);
        c.se.tfkrst = static_cast<int32_t>(kCmdSequenceReset);
    }
}

void SequenceCheck(Program& p, T_ComVar& c, int i) {
    if (!ValidStore(i)) return;
    T_Telegramm& te = c.em.te;
    T_SendVar& se = c.se;
    const int t = Tfk(p.av, te);
    const int last = c.em.tfk[i];
    const bool ackBit = Ueb(p.av, te) != 0;
    const bool acks = !se.lt[kLtNoAcknowledgements];
    const bool sequenced = IsSequencedKind(p.ap, Da(p.av, te));
    // When either side is unsynchronised, the received number is simply adopted.
    if (t == kNotSynchronised || last == kNotSynchronised) {
        c.em.tfk[i] = static_cast<uint8_t>(t);
        return;
    }
    // Acknowledge reply: the number plus 0x40 (ack) and 0x20 (clear stop), per the kCmdAcknowledge
    // layout.
    if (ackBit && acks) se.tfkquit = static_cast<int32_t>(kCmdAcknowledge + t + 0x60);
    // The same number again is a duplicate; for sequenced kinds it is marked with a sequence
    // status.
    if (t == last) {
        if (sequenced) te.stat = kStatSequence;
        return;
    }
    // Forward distance in the 1..30 cycle. Example: last 30, t 1 gives (1 + 30 - 30) % 30 = 1.
    const int d = (t + 30 - last) % 30;
    if (d == 1) {
        if (sequenced) {
            c.em.tfk[i] = static_cast<uint8_t>(t);
            // Numbers 10, 20 and 30 are acknowledged unasked, with the ack bit set if the telegram
            // requested one.
            if ((t == 10 || t == 20 || t == 30) && acks)
                se.tfkquit = static_cast<int32_t>(kCmdAcknowledge + t + 0x40 + (ackBit ? 0x20 : 0));
        } else {
            te.stat = kStatSequence;
            se.tfknf = static_cast<int32_t>(kCmdRepeat + t);
        }
        return;
    }
    te.stat = kStatSequence;
    // Exactly one number missing: that number is requested again, wrapping 30 to 1. Example: last
    // 7, t 9 asks for 8.
    if (d == 2 && sequenced) {
        se.tfknf = static_cast<int32_t>(kCmdRepeat + (last == 30 ? 1 : last + 1));
        c.em.tfk[i] = static_cast<uint8_t>(t);
    } else if (d <= 8) {
        c.em.tfk[i] = static_cast<uint8_t>(t);
    } else if (t == se.tfknfa) {
        // The repetition asked for arrives late: seen, not counted.
        se.tfknfa = -1;
        te.stat = kStatRepeatRequest;
    }
}

void CentralReceive(Program& p, T_ComVar& c) {
    const T_Telegramm& te = c.em.te;
    ResetRule(p, c, Tfk(p.av, te));
    // The answer to the link check (Da 0, telegram 512) stops the missing-answer watch.
    if (Da(p.av, te) == 0 && TelNr(p.av, te) == kTelLinkCheck) c.se.ptuhr = 0;
    c.se.usi = 0;
    SequenceCheck(p, c, 0);
}

void PollingCentralReceive(Program& p, T_ComVar& c, bool isShort) {
    const T_Telegramm& te = c.em.te;
    if (isShort) {
        const int station = Station(p.av, p.ap, te);
        // A short answer with a nonzero data byte answers a scan; a zero one answers the
        // interrogation.
        if (DataByte(p.av, p.ap, te, 0) != 0)
            c.se.scnant = static_cast<uint32_t>(station);
        else
            c.se.chkant = station;
        return;
    }
    // Any long telegram pushes the scan wait further out, so PollingStep keeps waiting while data
    // flows.
    c.se.u2 = p.av.Tick + c.se.scnwt;
    ResetRule(p, c, Tfk(p.av, te));
    SequenceCheck(p, c, c.se.usi);
}

// ---- outstation -----------------------------------------------------------------

// The central station's 513 to one station: clear the stop flag, repeat a
// number and/or move the window. Bits 7 and 6 act together; a number outside
// 1..30 is refused with status 22.
void Command513(Program& p, T_ComVar& c, int store) {
    T_StatBild& w = c.se.wh[store];
    T_Telegramm& te = c.em.te;
    // Bit 0x20 clears stop, 0x80 asks for a repeat and 0x40 moves the window, all for the number
    // in the low five bits. Example: 0xC5 repeats 5 and sets the window to 5.
    const auto b1 = static_cast<uint8_t>(DataByte(p.av, p.ap, te, 0));
    if (b1 & 0x20) w.stop = 0;
    const int n = b1 & 31;
    // The stop flag is cleared even when the number is then refused.
    if (n < 1 || n > 30) {
        te.stat = kStatCommandSequence;
        return;
    }
    if (b1 & 0x80) c.se.tfknf = n;
    if (b1 & 0x40) w.grenze = n;
}

// Org telegrams addressed to an outstation's store: 513 and 514.
void OutstationCommands(Program& p, T_ComVar& c, int store) {
    const T_Telegramm& te = c.em.te;
    if (Da(p.av, te) != 0 || !ValidStore(store)) return;
    const int tnr = TelNr(p.av, te);
    if (tnr == kTelAcknowledge) {
        Command513(p, c, store);
    } else if (tnr == kTelSequenceReset) {
        // A reset is honoured only by an unsynchronised store; EmulatorSendStep then sends the
        // restart report.
        if (c.se.wh[store].letzte == kNotSynchronised) c.se.wh[store].letzte = kResetReceived;
    }
}

// An outstation takes only unnumbered telegrams from its central station.
bool RefuseNumbered(Program& p, T_ComVar& c) {
    if (Tfk(p.av, c.em.te) == 0) return false;
    c.em.te.stat = kStatSequence;
    return true;
}

void OutstationReceive(Program& p, T_ComVar& c) {
    T_Telegramm& te = c.em.te;
    if (RefuseNumbered(p, c)) return;
    if (Da(p.av, te) == 0 && TelNr(p.av, te) == kTelLinkCheck) {
        if (c.se.lt[kLtRefuseCyclic])
            te.stat = kStatRefusedCyclic;
        else
            c.se.ptsend = 1;
    }
    OutstationCommands(p, c, 0);
    RunReceptionTriggers(p, c, te);
}

void PollingOutstationReceive(Program& p, T_ComVar& c, bool isShort) {
    T_Telegramm& te = c.em.te;
    if (!isShort) {
        if (RefuseNumbered(p, c)) return;
        OutstationCommands(p, c, c.se.usi);
    }
    RunReceptionTriggers(p, c, te);
    if (!isShort) return;
    const int code = DataByte(p.av, p.ap, te, 0);
    const int station = Station(p.av, p.ap, te);
    // Short code 0 is the interrogation, code 1 a scan of that station, and any other code asks
    // that station for data.
    if (code == 0) c.se.secheck = true;
    if (code == 1)
        c.se.sescan = station;
    else
        c.se.sedata = station;
}

// Sends the kept copy of number n of a store again, marked as a repetition.
// A copy never filled (status 0) is not sent.
void RepeatCopy(Program& p, T_ComVar& c, int store, int n) {
    // Cleared first, so a request that cannot be served is dropped rather than retried each step.
    c.se.tfknf = 0;
    if (!ValidStore(store) || n < 1 || n > 30) return;
    const T_Telegramm& copy = c.se.wh[store].te[n - 1];
    if (copy.stat == 0) return;
    c.se.te = copy;
    c.se.te.stat = kStatRepetition;
    StartTransmission(p, c);
}

// Pending commands of a central station, one per step: true when one was sent.
bool CentralCommands(Program& p, T_ComVar& c) {
    T_SendVar& se = c.se;
    // Priority on each step: sequence reset, then acknowledgement, then repeat request.
    if (se.tfkrst != 0) {
        const auto code = static_cast<uint32_t>(se.tfkrst);
        se.tfkrst = 0;
        SendCommandTelegram(p, c, code);
    } else if (se.tfkquit != 0) {
        const auto code = static_cast<uint32_t>(se.tfkquit);
        se.tfkquit = 0;
        SendCommandTelegram(p, c, code);
    } else if (se.tfknf != 0) {
        const auto code = static_cast<uint32_t>(se.tfknf);
        // The requested number is remembered so that SequenceCheck recognises its late arrival.
        se.tfknfa = se.tfknf & 31;
        se.tfknf = 0;
        SendCommandTelegram(p, c, code);
    } else {
        return false;
    }
    return true;
}

void PollingOutstationSend(Program& p, T_ComVar& c) {
    T_SendVar& se = c.se;
    if (se.tfknf > 0) {
        RepeatCopy(p, c, se.usi, se.tfknf);
    } else if (se.secheck) {
        se.secheck = false;
        if (se.lt[kLtNullFrame]) {
            BuildNullFrame(p, c);
            StartTransmission(p, c);
            return;
        }
        // FirstDueStation is called with se.st set to globst; se.st is then replaced by its
        // result, 0 when nothing is due.
        se.st = p.av.globst;
        const int s = FirstDueStation(p, c);
        se.st = s;
        if (s > 0) SendShortTelegram(p, c, s, 0);
    } else if (se.sescan > 0) {
        se.st = se.sescan;
        // When a definition went out, the station stays in sedata so that further data follow on
        // later steps; otherwise the scan is answered with short code 1.
        if (SendDueDefinition(p, c))
            se.sedata = se.sescan;
        else
            SendShortTelegram(p, c, se.sescan, 1);
        se.sescan = 0;
    } else if (se.sedata > 0) {
        se.st = se.sedata;
        // Data requests end once the station has no due definition left.
        if (!SendDueDefinition(p, c)) se.sedata = 0;
    }
}

}  // namespace

void EmulatorReceive(Program& p, T_ComVar& c) {
    T_Telegramm& te = c.em.te;
    // Damaged or status-marked telegrams are ignored by every role.
    if (te.stat != kStatSound) return;
    if (c.se.sim == kSimOff) {
        // Without emulation, reception triggers still start definitions.
        RunReceptionTriggers(p, c, te);
        return;
    }
    // Receiver 2 of a line interface is another line: not this station's.
    if (IsInterfaceMode(p.ap.prot) && te.ek == 3) return;
    // A telegram without a header is a polling short telegram; the spontaneous roles ignore those.
    const bool isShort = HasNoHeader(p.av, p.ap, te);
    switch (c.se.sim) {
        case kSimCentral:
            if (!isShort) CentralReceive(p, c);
            break;
        case kSimOutstation:
            if (!isShort) OutstationReceive(p, c);
            break;
        case kSimCentralPolling:
            PollingCentralReceive(p, c, isShort);
            break;
        case kSimOutstationPolling:
            PollingOutstationReceive(p, c, isShort);
            break;
    }
}

void PrepareRepetitionStores(Program& p, T_ComVar& c) {
    // Channel 2 talks to nobody while a line interface is in use.
    if (&c == &p.com2 && IsInterfaceMode(p.ap.prot)) return;
    T_SeObj filler{};
    filler.tnr = kTelLinkCheck;
    filler.lg = 0;
    filler.b[0] = 0xAA;
    filler.b[1] = 0x55;
    // Filler copies stand in for numbers not yet sent, so a repeat request always finds a filled
    // copy.
    filler.typ = -1;
    for (int i = 0; i < StationCount(c.bp.st); ++i) {
        T_StatBild& w = c.se.wh[i];
        w.letzte = kNotSynchronised;
        w.aktuell = 0;
        w.grenze = kWindow;
        const auto station = static_cast<uint8_t>(c.bp.st.a[i] & p.av.mskst);
        // Each store gets numbers 1..30 in slots 0..29, addressed to its masked station.
        for (int k = 1; k <= 30; ++k) BuildLongTelegram(p, c, station, static_cast<uint8_t>(k), filler, w.te[k - 1]);
    }
}

void EmulatorSendStep(Program& p, T_ComVar& c) {
    T_SendVar& se = c.se;
    switch (se.sim) {
        case kSimCentral:
            if (CentralCommands(p, c)) return;
            if (se.ptsend) {
                se.ptsend = 0;
                SendCommandTelegram(p, c, kCmdLinkCheck);
                return;
            }
            SendDueDefinition(p, c);
            break;
        case kSimOutstation:
            // The restart report goes out on every step as long as letzte stays 0.
            if (se.wh[0].letzte == kResetReceived) {
                SendCommandTelegram(p, c, kCmdRestartReport);
            } else if (se.tfknf > 0) {
                RepeatCopy(p, c, 0, se.tfknf);
            } else if (se.ptsend) {
                se.ptsend = 0;
                SendCommandTelegram(p, c, kCmdLinkCheck);
            } else {
                SendDueDefinition(p, c);
            }
            break;
        case kSimCentralPolling:
            if (!CentralCommands(p, c)) PollingStep(p, c);
            break;
        case kSimOutstationPolling:
            PollingOutstationSend(p, c);
            break;
    }
}

void EmulatorCyclicTimer(Program& p, T_ComVar& c) {
    T_SendVar& se = c.se;
    if (se.sim != kSimCentral || c.bp.zykpt <= 0) return;
    if (--se.pttick <= 0) {
        // The interval is reloaded from bp.zykpt seconds each time a check falls due.
        se.pttick = static_cast<int32_t>(TicksFor(c.bp.zykpt, p.av.msjetick));
        se.ptsend = 1;
        // The answer watch is armed only when not already running: three intervals without an
        // answer raise the alarm.
        if (se.ptuhr == 0) se.ptuhr = 3 * se.pttick;
    }
    if (se.ptuhr > 0 && --se.ptuhr == 0) {
        WriteLineState(p, c, kStatCyclicAnswerMissing, 0);
        // After a missing answer, the next numbered telegram is adopted rather than judged.
        c.em.tfk[0] = kNotSynchronised;
    }
}

void RecordSentTelegram(Program& p, T_ComVar& c) {
    T_SendVar& se = c.se;
    // Outgoing numbering is kept by outstation roles, and by a channel without emulation only when
    // the definition asks for it.
    const bool numbers = se.sim == kSimOutstation || se.sim == kSimOutstationPolling ||
                         (se.sim == kSimOff && se.lt[kLtSequenceFromDefinition]);
    if (!numbers || se.lt[kLtNoSequencing]) return;
    const T_Telegramm& te = se.te;
    if (te.stat != kStatSound || te.b[0] != kVariableFrameStart || HasNoHeader(p.av, p.ap, te)) return;
    const int t = Tfk(p.av, te);
    if (t == 0 || t == kNotSynchronised || !IsSequencedKind(p.ap, Da(p.av, te))) return;
    // With a station offset, everything goes to store 0; otherwise to the store of the telegram's
    // station.
    const int i = te.ofs != 0 ? 0 : StationIndex(c.bp.st, Station(p.av, p.ap, te));
    if (!ValidStore(i)) return;
    T_StatBild& w = se.wh[i];
    w.letzte = t;
    w.aktuell = t;
    // Stored in slot t-1; t is already known to lie in 1..30, since 0 and 31 returned above.
    w.te[t - 1] = te;
}

}  // namespace vt8
