/*
 * Chooses and advances the send definition that a channel transmits next. Telegram definitions are
 * scanned before lists, and the first one TakeIfDue accepts is encoded. TakeIfDue moves a
 * definition through the sent, pause and due states as it tests it; WouldBeDue answers the same
 * question and changes nothing. A list sends its active rows in turn and counts rows and passes.
 * Both kinds count repetitions in anzS against anzT and return to idle once the limit is reached.
 */
#include "core/link/send_picker.h"

#include <algorithm>
#include <cstring>

#include "core/app/program.h"
#include "core/foundation/conversions.h"
#include "core/foundation/time_base.h"
#include "core/link/emulator.h"
#include "core/link/telegram_encoder.h"
#include "core/send/send_control.h"

namespace vt8 {

namespace {

// The station a definition stands for (the broadcast station for the entry
// after the list, and for an index that is out of range).
int DefinitionStation(const Program& p, const T_ComVar& c, const T_SeDef& d) {
    const int count = StationCount(c.bp.st);
    // Example with three stations: stNr 3 is the broadcast entry and gives globst, while stNr -1
    // or 4 falls back to the first station.
    if (d.stNr < 0 || d.stNr >= count) return d.stNr == count ? p.av.globst : c.bp.st.a[0];
    return c.bp.st.a[d.stNr];
}

// Direction, and for a polling outstation the station being served.
bool ForThisChannel(const Program& p, const T_ComVar& c, const T_SeDef& d) {
    if (d.stat == kStatIdle || d.send != c.se.snr) return false;
    // Other modes send every definition of the matching direction. A polling outstation sends only
    // for the station it serves and for broadcast definitions, and sends anything while it serves
    // the broadcast station.
    if (c.se.sim != kSimOutstationPolling) return true;
    const int s = DefinitionStation(p, c, d);
    return s == c.se.st || s == p.av.globst || c.se.st == p.av.globst;
}

bool WouldBeDue(const Program& p, const T_ComVar& c, const T_SeDef& d) {
    if (!ForThisChannel(p, c, d)) return false;
    switch (d.stat) {
        case kStatDue: return true;
        // A sent definition without a pause counts as due at once, as TakeIfDue would make it.
        case kStatStepSent: return d.wzt == 0;
        case kStatPauseRunning: return TickReached(p.av.Tick, d.wzEnde);
        default: return false;
    }
}

bool SendTelegram(Program& p, T_ComVar& c, T_SeTe& t) {
    T_SeDef& d = t.def;
    // Counted before it is built, so that the frame can tell whether more follows.
    d.stat = kStatStepSent;
    ++d.anzS;
    // Example with anzT 3: the third call raises anzS to 3, and the definition goes back to idle
    // with anzS reset, though this frame is still built. anzT 0 repeats without a limit.
    if (d.anzT != 0 && d.anzS >= d.anzT) {
        d.stat = kStatIdle;
        d.anzS = 0;
    }
    return EncodeDefinition(p, c, d, &t);
}

void EndOfPass(Program& p, T_SeLi& l) {
    T_SeDef& d = l.def;
    d.stat = kStatStepSent;
    l.objZl = 0;
    ++d.anzS;
    if (d.hwnd != 0) {
        // Slot is the list's 1-based position in p.seLi.li, taken from the pointer difference.
        const auto slot = static_cast<intptr_t>(&l - p.seLi.li) + 1;
        p.host->post(HostMessage::ListProgress, slot, static_cast<intptr_t>(d.hwnd));
    }
    if (d.anzT != 0 && d.anzS >= d.anzT) {
        d.stat = kStatIdle;
        d.anzS = 0;
    }
}

bool SendListRow(Program& p, T_ComVar& c, T_SeLi& l) {
    // letzteAkt is clamped to the row array. Zero rows means there is nothing to send.
    const int last = std::clamp<int32_t>(l.letzteAkt, 0, kListRows);
    if (last == 0) return false;
    int row = l.objNr >= 1 && l.objNr <= last ? l.objNr : 1;
    int tries = 0;
    while (l.objs[row - 1].akt == 0 && ++tries < last) row = row % last + 1;
    if (l.objs[row - 1].akt == 0) return false;  // counts out of step with the rows

    T_SeDef& d = l.def;
    d.obj = l.objs[row - 1];
    const int t = d.obj.typ;
    // Types 18..24 and 46 up, and both central-station modes, send tfk 0. All others send 31.
    const bool unnumbered = t >= 46 || (t >= 18 && t <= 24) || c.se.sim == kSimCentral || c.se.sim == kSimCentralPolling;
    d.tfk = unnumbered ? 0 : 31;
    l.objNr = row % last + 1;
    ++l.objZl;
    // Without a per-pass count (anzO <= 0), a pass ends after as many rows as are active and
    // restarts at row 1. Otherwise it ends after anzO rows, and the row pointer carries on from
    // where it is.
    if (d.anzO <= 0) {
        if (l.objZl >= l.anzAkt) {
            l.objNr = 1;
            EndOfPass(p, l);
        }
    } else if (l.objZl >= d.anzO) {
        EndOfPass(p, l);
    }
    const bool built = EncodeDefinition(p, c, d, nullptr);
    // Shifting and counters carry on from row to row and pass to pass.
    T_SeObj& kept = l.objs[row - 1];
    std::memcpy(kept.b, d.obj.b, sizeof kept.b);
    kept.tnr = d.obj.tnr;
    return built;
}

}  // namespace

bool TakeIfDue(Program& p, const T_ComVar& c, T_SeDef& d) {
    if (!ForThisChannel(p, c, d)) return false;
    if (d.stat == kStatStepSent) {
        if (d.wzt != 0) {
            // wzt is in milliseconds. For example, 500 sets the end half a second of ticks from
            // now, and the definition waits in state 3.
            d.wzEnde = p.av.Tick + TicksFor(d.wzt * 0.001, p.av.msjetick);
            d.stat = kStatPauseRunning;
            return false;
        }
        d.stat = kStatDue;
    }
    // A pause started on an earlier call makes the definition due once its end tick is reached.
    if (d.stat == kStatPauseRunning) {
        if (!TickReached(p.av.Tick, d.wzEnde)) return false;
        d.stat = kStatDue;
    }
    return d.stat == kStatDue;
}

bool AnyDefinitionDue(const Program& p, const T_ComVar& c) {
    for (const T_SeTe& t : p.seTe.te)
        if (WouldBeDue(p, c, t.def)) return true;
    for (const T_SeLi& l : p.seLi.li)
        if (l.anzAkt > 0 && WouldBeDue(p, c, l.def)) return true;
    return false;
}

bool EncodeDueDefinition(Program& p, T_ComVar& c) {
    for (T_SeTe& t : p.seTe.te)
        if (TakeIfDue(p, c, t.def)) return SendTelegram(p, c, t);
    for (T_SeLi& l : p.seLi.li)
        if (l.anzAkt > 0 && TakeIfDue(p, c, l.def)) return SendListRow(p, c, l);
    return false;
}

int FirstDueStation(Program& p, T_ComVar& c) {
    const auto stationOf = [&](const T_SeDef& d) {
        const int s = DefinitionStation(p, c, d);
        // A broadcast definition yields the set's first station. globst is returned only when
        // nothing is due. Because this uses TakeIfDue, scanning also starts pauses and marks
        // definitions due.
        return s == p.av.globst ? c.bp.st.a[0] : s;
    };
    for (T_SeTe& t : p.seTe.te)
        if (TakeIfDue(p, c, t.def)) return stationOf(t.def);
    for (T_SeLi& l : p.seLi.li)
        if (l.anzAkt > 0 && TakeIfDue(p, c, l.def)) return stationOf(l.def);
    return p.av.globst;
}

}  // namespace vt8
