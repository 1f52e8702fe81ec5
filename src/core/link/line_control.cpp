/*
 * Drives RTS and DTR on a channel's port from the two-bit RTS function in bp.rts, and logs
 * line-state entries through LogTel. RtsRest sets the idle level. RtsTransmit and RtsBackToRest
 * act only for functions 2 and 3. Every switch goes through SetRts.
 */
#include "core/link/line_control.h"

#include "core/app/program.h"
#include "core/display/port_event_record.h"
#include "core/foundation/protocol_mode.h"
#include "core/foundation/port_io.h"
#include "core/foundation/status_codes.h"
#include "core/log/log_store.h"

namespace vt8 {

namespace {

// Functions 2 and 3 switch RTS around each frame; in direct mode that is
// worth seeing in the log.
bool LogsRts(const Program& p, const T_ComVar& c) {
    const int f = c.bp.rts & 3;
    return p.ap.prot == kModeDirect && (f == 2 || f == 3);
}

void SetRts(Program& p, T_ComVar& c, bool on) {
    // Without a port object, only the log entry can happen.
    if (c.pCp) {
        c.pCp->setRts(on);
        // DTR is set again on every switch: on only while bp.rts is below 4.
        c.pCp->setDtr(c.bp.rts < 4);
    }
    if (LogsRts(p, c)) WriteLineState(p, c, kStatRtsChange, on ? 1 : 0);
}

}  // namespace

void WriteLineState(Program& p, T_ComVar& c, uint8_t code, uint8_t value) {
    T_Telegramm te{};
    te.stat = code;
    switch (code) {
        case kStatPortOpened:
        case kStatPortClosed:
            FillPortEventRecord(p.zaehler, p.ap, c, code == kStatPortOpened, te);
            break;
        case kStatRtsChange:
            te.ta = kTaLineState;
            // An RTS entry names the sender, while a modem entry names the receiver.
            te.ek = c.se.snr;
            te.st = value;
            break;
        default:  // modem line change
            te.ta = kTaLineState;
            te.ek = c.em.enr;
            te.st = value;
            break;
    }
    LogTel(p, te);
}

void RtsOn(Program& p, T_ComVar& c) { SetRts(p, c, true); }
void RtsOff(Program& p, T_ComVar& c) { SetRts(p, c, false); }

void RtsRest(Program& p, T_ComVar& c) {
    const int f = c.bp.rts & 3;
    if (f == 1 || f == 2)
        RtsOff(p, c);
    else
        RtsOn(p, c);
}

void RtsTransmit(Program& p, T_ComVar& c) {
    switch (c.bp.rts & 3) {
        case 2: RtsOn(p, c); break;
        case 3: RtsOff(p, c); break;
    }
}

void RtsBackToRest(Program& p, T_ComVar& c) {
    switch (c.bp.rts & 3) {
        case 2: RtsOff(p, c); break;
        case 3: RtsOn(p, c); break;
    }
}

}  // namespace vt8
