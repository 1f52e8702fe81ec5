/*
 * Sets up and runs the two serial channel records, com1 and com2. InitChannel resets a channel's
 * receiver and sender state from its parameters (bp) and the protocol mode. OpenPort builds on it
 * by opening the port object with the mode's line settings, and OpenChannel wraps that with the
 * user notice. OpenAllChannels and CloseAllChannels apply these to both records. ChannelTick is
 * the per-tick step of one channel, ending in one send engine step. Channel 2 is dropped whenever
 * a line interface mode is active: InitChannel clears its port number, so it never opens.
 */
#include "core/link/channel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/app/program.h"
#include "core/foundation/catalogue.h"
#include "core/foundation/protocol_mode.h"
#include "core/foundation/text_format.h"
#include "core/foundation/time_base.h"
#include "core/link/emulator.h"
#include "core/link/frame_receiver.h"
#include "core/link/line_control.h"
#include "core/link/port_events.h"
#include "core/foundation/port_io.h"
#include "core/link/port_recovery.h"
#include "core/link/send_engine.h"
#include "core/foundation/status_codes.h"

namespace vt8 {

namespace {

// Catalogue text numbers passed to Txt for the two error notices: no channel has a port, and a
// port could not be opened.
constexpr int kTextNoPort = 1137;
constexpr int kTextCannotOpen = 1208;

constexpr int32_t kInterfaceBaud = 38400;
constexpr int32_t kDefaultLineBaud = 9600;
constexpr int32_t kDefaultPdmBaud = 200;
// Initial p.av.mskst: the seven low bits set. PrepareRepetitionStores ANDs station numbers with
// it.
constexpr uint8_t kAllStationsMask = 127;

// Trigger handles of an open port; the modem trigger exists only when lines
// are watched.
constexpr uint16_t kOutBufferTrigger = 1;
// OpenPort stores this in hCpModStat only when se.paend selects at least one modem line to watch,
// and 0 otherwise.
constexpr uint16_t kModemTrigger = 2;

// Line interface groups in bp.pdm.
constexpr int kPdmReceiver1 = 0;
constexpr int kPdmSender = 1;

// Compares addresses, so the record's identity decides, not its contents.
bool IsChannel1(const Program& p, const T_ComVar& c) { return &c == &p.com1; }

// Element 0 of a bp.pdm group is that group's baud rate; a value of 0 or below falls back to 200.
int32_t PdmBaud(const T_BetriebsPar& bp, int group) {
    return bp.pdm[group][0] > 0 ? bp.pdm[group][0] : kDefaultPdmBaud;
}

// The checks run in this order: channel 1 in an interface mode gets 38400 with 8 data bits, parity
// code 2 and stop code 1. Any channel in a tool mode gets fixed 300/7/2/2. Otherwise the record's
// own values apply, with LineBaud's 9600 fallback.
LineSettings LineSettingsFor(const Program& p, const T_ComVar& c) {
    if (IsInterfaceMode(p.ap.prot) && IsChannel1(p, c)) return {kInterfaceBaud, 8, 2, 1};
    if (IsToolMode(p.ap.prot)) return {300, 7, 2, 2};
    return {LineBaud(c.bp), c.bp.data, c.bp.pari, c.bp.stop};
}

// Returns a kSim* value. It is 0 unless bp.fkt is set and the mode is DPDM or direct. bp.fkt 1
// plays the central station. p.ap.vka 0 selects spontaneous traffic and anything else polling.
// Example: fkt 2 with vka 1 gives 4, kSimOutstationPolling.
int32_t EmulatorFunction(const Program& p, const T_BetriebsPar& bp) {
    if (bp.fkt == 0 || (p.ap.prot != kModeDpdm && p.ap.prot != kModeDirect)) return 0;
    const bool central = bp.fkt == 1;
    if (p.ap.vka == 0) return central ? 1 : 2;
    return central ? 3 : 4;
}

}  // namespace

// Any record other than com2 counts as channel 1.
int ChannelNumber(const Program& p, const T_ComVar& c) { return &c == &p.com2 ? 2 : 1; }

int32_t LineBaud(const T_BetriebsPar& bp) { return bp.baud > 0 ? bp.baud : kDefaultLineBaud; }

// A direction outside 1..4 always counts as carrying the station byte. Otherwise the low byte of
// stvh[ek-1] decides, so 0x100 means no.
bool StationByteIn(const T_BetriebsPar& bp, int ek) {
    return ek < 1 || ek > 4 || (bp.stvh[ek - 1] & 0xFF) != 0;
}

void InitChannel(Program& p, T_ComVar& c) {
    T_BetriebsPar& bp = c.bp;
    T_EmpfVar& em = c.em;
    T_SendVar& se = c.se;

    // The receiver starts unsynchronised; PCM on the interface channel uses the mode-0 variant
    // instead.
    em.tlg = kUnsyncedRun;
    se.pdmstrt = 0;
    p.av.mskst = kAllStationsMask;
    p.av.globst = 0;
    // Telegram offset: 4 normally, 8 in the interface modes.
    p.av.ofs = 4;

    int32_t baud = LineBaud(bp);
    if (IsInterfaceMode(p.ap.prot)) {
        p.av.ofs = 8;
        if (IsChannel1(p, c)) {
            baud = kInterfaceBaud;
            bp.spzt = 1;
            se.pdmstrt = 1;  // the line interface is to be parameterised
            if (p.ap.prot == kModePcm) em.tlg = kUnsyncedRunMode0;
            // Milliseconds per bit at the sender's baud rate, e.g. 200 baud gives 5.0.
            se.imp0 = 1000.0f / static_cast<float>(PdmBaud(bp, kPdmSender));
            // Example: pdm[1][1] = 30 at 200 baud gives (30 + 20) * 5.0 / 10 = 25.0.
            se.imp1 = static_cast<float>(bp.pdm[kPdmSender][1] + 20) * se.imp0 / 10;
        } else {
            bp.fkt = 0;
            bp.cnr = 0;  // channel 2 is not used with a line interface
        }
    }
    // Receive time-out from the line baud plus a fixed 300. At 9600 it is round(73.33) + 300 =
    // 373; at 38400 it is 18 + 300 = 318.
    em.TOut = static_cast<uint32_t>(std::lrint(704000.0 / baud)) + 300;

    se.sim = EmulatorFunction(p, bp);
    // Guarantees at least one station before the repetition stores are built from the station
    // list.
    if (bp.st.anz == 0) bp.st.anz = 1;
    // Must run after mskst is set above, because the stores' station bytes are masked with it.
    PrepareRepetitionStores(p, c);
    // Every receive numbering store starts at 31, the emulator's "not synchronised" value, so the
    // first numbered telegram is adopted rather than judged.
    std::memset(em.tfk, 31, sizeof em.tfk);
    se.spzt = bp.spzt + 1;
    se.akt = 0;
    // DCD stays bit 7; DSR (bit 6) and CTS (bit 5) move to their change bits.
    se.paend = static_cast<uint8_t>((bp.paend & 128) | ((bp.paend & 96) >> 1));
    se.usi = 0;
    se.stat = 0;
    se.st = bp.st.a[0];

    const uint32_t msjetick = p.av.msjetick;
    // Only with a cyclic link check configured: the first check falls due after one second's worth
    // of ticks, counted down by EmulatorCyclicTimer.
    if (bp.zykpt > 0) se.pttick = static_cast<int32_t>(TicksFor(1, msjetick));
    se.ptuhr = 0;
    if (IsDirectMode(p.ap.prot)) {
        // Direct line: the interrogation and scan answer waits are 55 and 154 bit times at the
        // line baud, plus 6 ticks of margin.
        se.chkwt = TicksFor(55.0 / baud, msjetick) + 6;
        se.scnwt = TicksFor(154.0 / baud, msjetick) + 6;
    } else {
        const double sender = PdmBaud(bp, kPdmSender);
        const double receiver = PdmBaud(bp, kPdmReceiver1);
        // Interface line: the waits add the sender's time for 40 bits to the receiver's time for
        // 40 or 130 bits. At 200 baud on both, chkwt covers 0.4 s plus 6 ticks.
        se.chkwt = TicksFor(40 / sender + 40 / receiver, msjetick) + 6;
        se.scnwt = TicksFor(40 / sender + 130 / receiver, msjetick) + 6;
    }
    se.pstat = 0;
    // -1: no repetition has been requested, so SequenceCheck matches no late one.
    se.tfknfa = -1;
    StopAllSending(p);
}

bool OpenPort(Program& p, T_ComVar& c, std::string& error) {
    RtsRest(p, c);
    // Read before InitChannel, which may change bp (channel 2 loses its number in the interface
    // modes).
    const LineSettings settings = LineSettingsFor(p, c);
    InitChannel(p, c);
    // This is reached with error left empty when InitChannel has just cleared channel 2's number.
    if (c.bp.cnr == 0) return false;
    if (c.pCp == nullptr || !c.pCp->open(c.bp.cnr, settings, error)) {
        if (c.pCp) c.pCp->close();
        c.se.open = false;
        return false;
    }
    c.se.open = true;
    c.lost = false;
    // Trigger handles for the open port; CloseChannel resets both to 0.
    c.hCpOutBuffUsed = kOutBufferTrigger;
    c.hCpModStat = c.se.paend != 0 ? kModemTrigger : 0;
    // Baseline for modem line changes; a port that cannot report its lines counts as 0.
    c.modemLast = c.pCp->modemLines().value_or(0);
    WriteLineState(p, c, kStatPortOpened, 0);
    return true;
}

void OpenChannel(Program& p, T_ComVar& c) {
    if (c.bp.cnr == 0 || c.se.open) return;
    // Kept because OpenPort may zero c.bp.cnr.
    const int32_t number = c.bp.cnr;
    std::string error;
    // No notice is shown on success, or when InitChannel took the number away; in that case the
    // failure is expected.
    if (OpenPort(p, c, error) || c.bp.cnr == 0) return;
    std::string text = FormatText(Txt(p.av.TxtList, kTextCannotOpen), {number});
    // The system's reason ("Permission denied", ...) is what tells a user
    // how to mend it.
    if (!error.empty()) text += "\n" + error;
    p.host->notice(text, NoticeSymbol::Error, NoticeButtons::Ok);
    // The failed port is forgotten, so the channel stays closed until a number is chosen again.
    c.bp.cnr = 0;
    p.av.AnzCom = 0;  // the next port dialog looks again
}

void CloseChannel(Program& p, T_ComVar& c) {
    // Cleared even when the channel is not open.
    c.lost = false;
    if (c.bp.cnr == 0 || !c.se.open) return;
    // The pending one-shot timer is killed first, so it cannot fire for a closed port.
    if (c.se.hTime != 0) {
        p.host->killOneShot(c.se.hTime);
        c.se.hTime = 0;
    }
    // What arrived belongs in the log before the port's end.
    if (c.em.bnr > 0) CompleteFrame(p, c);
    // Receive errors are cleared before the port-closed entry is written.
    c.em.fehl = 0;
    WriteLineState(p, c, kStatPortClosed, 0);
    c.pCp->close();
    c.se.open = false;
    c.se.wait = false;
    c.hCpOutBuffUsed = 0;
    c.hCpModStat = 0;
}

bool OpenAllChannels(Program& p) {
    if (p.com1.bp.cnr == 0 && p.com2.bp.cnr == 0) {
        p.host->notice(Txt(p.av.TxtList, kTextNoPort), NoticeSymbol::Error, NoticeButtons::Ok);
        return false;
    }
    OpenChannel(p, p.com1);
    OpenChannel(p, p.com2);
    // True when at least one channel still has a number after both attempts, even if only one
    // opened.
    return p.com1.bp.cnr != 0 || p.com2.bp.cnr != 0;
}

void CloseAllChannels(Program& p) {
    CloseChannel(p, p.com1);
    CloseChannel(p, p.com2);
}

void EnumeratePorts(Program& p) {
    std::fill(std::begin(p.av.ComNr), std::end(p.av.ComNr), 0);
    p.av.AnzCom = 0;
    // Either channel's port object can probe whether a port number exists; with neither, only
    // ports held open are listed.
    PortIo* probe = p.com1.pCp ? p.com1.pCp : p.com2.pCp;
    // A port this program holds open is listed even if probing would not report it.
    const auto heldOpen = [](const T_ComVar& c, int n) { return c.se.open && c.bp.cnr == n; };
    for (int n = 1; n <= kMaxComNumber; ++n) {
        if (heldOpen(p.com1, n) || heldOpen(p.com2, n) || (probe && probe->exists(n)))
            p.av.ComNr[p.av.AnzCom++] = n;
    }
}

void ChannelTick(Program& p, T_ComVar& c) {
    LedTick(c.LedR);
    LedTick(c.LedT);
    // The transmit LED is re-lit whenever it has gone out while the sender waits, which makes it
    // blink.
    if (c.se.wait && c.LedT.uhrLed == 0) LedOn(c.LedT);  // blinks while the sender waits
    // A frame that ran past its time-out is completed before modem lines and the engine are looked
    // at.
    if (FrameTimedOut(c, p.host->msCounter())) CompleteFrame(p, c);
    CheckModemLines(p, c);
    ProbeLostPort(p, c);
    EngineStep(p, c);  // it keeps its own guard against running nested
}

void RunEngineMessage(Program& p, intptr_t channel) {
    // Any other message parameter is ignored.
    if (channel != 1 && channel != 2) return;
    EngineStep(p, *p.Channel(static_cast<int>(channel)));
}

}  // namespace vt8
