#include "core/link/acceptance.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "core/app/program.h"
#include "core/foundation/protocol_mode.h"
#include "core/foundation/telegram_fields.h"
#include "core/link/channel.h"
#include "core/link/check_bits.h"
#include "core/link/emulator.h"
#include "core/link/frame_builder.h"
#include "core/link/frame_receiver.h"
#include "core/link/line_control.h"
#include "core/link/send_engine.h"
#include "core/foundation/status_codes.h"
#include "core/log/log_store.h"

namespace vt8 {

namespace {

constexpr int kInterfaceHeaderEnd = 8;  // user data of an interface frame start here

// Interface frame types.
constexpr uint8_t kTypeText = 0;
constexpr uint8_t kTypeParameters = 1;
constexpr uint8_t kTypeTelegram = 2;
constexpr uint8_t kTypeImpulses = 3;
constexpr uint8_t kTypeBlockAccepted = 5;
constexpr uint8_t kTypeEmptyReport = 6;

// Line interface groups in bp.pdm: element 2 the Hamming index, 5 the tolerance.
constexpr int kPdmHamming = 2;
constexpr int kPdmTolerance = 5;

// Emulator functions in se.sim.
constexpr int32_t kSimCentralPolling = 3;
constexpr int32_t kSimOutstationPolling = 4;

// The line interface group of direction ek (1..3: receiver 1, sender, receiver 2).
const int32_t* PdmGroup(const T_BetriebsPar& bp, int ek) {
    return bp.pdm[std::clamp(ek, 1, 3) - 1];
}

// ---- framing ---------------------------------------------------------------

void CheckFixedFrame(const T_AllgVar& av, const T_AllgPar& ap, T_Telegramm& te) {
    if (te.lg != 5)
        te.stat = kStatFrameLength;
    else if (te.b[4] != kFrameEnd)
        te.stat = kStatEndByte;
    else if (FrameChecksum(te.b, te.lg) != te.b[3])
        te.stat = kStatCheckBits;
    else {
        te.stat = kStatSound;
        DecodeTelegram(av, ap, te);
    }
}

void CheckVariableFrame(const T_AllgVar& av, const T_AllgPar& ap, const T_EmpfVar& em, T_Telegramm& te) {
    DecodeTelegram(av, ap, te);
    const int len = te.lg;
    if (len != FrameByte(te, 1) + 6)
        te.stat = kStatFrameLength;
    else if (te.b[1] != te.b[2])
        te.stat = kStatLengthBytes;
    else if (te.b[0] != te.b[3])
        te.stat = kStatStartBytes;
    else if (te.b[len - 1] != kFrameEnd)
        te.stat = kStatEndByte;
    else if (FrameChecksum(te.b, len) != te.b[len - 2])
        te.stat = kStatChecksum;
    else
        te.stat = kStatSound;
    // A line error while the frame was received shows when the frame ended
    // its block; a frame with bytes after it leaves the error to those.
    if ((te.stat == kStatChecksum || te.stat == kStatSound) && em.fehl != 0 && em.anz == 0)
        te.stat = kStatLineErrorInFrame;
}

void CheckFraming(const T_AllgVar& av, const T_AllgPar& ap, const T_EmpfVar& em, T_Telegramm& te) {
    te.stat = kStatSound;
    te.st = 0;
    te.sl = 0;
    te.da = 0;
    te.tnr = 0;
    if (em.fehl != 0) te.stat = kStatLineError;
    if (!em.syn) {
        if (te.stat != kStatLineError) te.stat = kStatNoStartByte;
        return;
    }
    // A fixed frame carries no line error on: it is either right or not.
    if (te.b[0] == kFixedFrameStart)
        CheckFixedFrame(av, ap, te);
    else
        CheckVariableFrame(av, ap, em, te);
}

// ---- content ---------------------------------------------------------------

bool FindStation(T_ComVar& c, int station) {
    // A count from a file may exceed the list; the repetition stores have 15.
    const int n = std::clamp<int32_t>(c.bp.st.anz, 0, 15);
    for (int i = n - 1; i >= 0; --i) {
        if (c.bp.st.a[i] == station) {
            c.se.usi = i;
            return true;
        }
    }
    return false;
}

uint8_t AbsentStationStatus(const T_ComVar& c) {
    return c.se.sim == kSimOutstationPolling ? kStatStationPolling : kStatStation;
}

void CheckStation(const Program& p, T_ComVar& c, bool shortTelegram) {
    T_Telegramm& te = c.em.te;
    if (!shortTelegram) {
        if (te.ofs == 0 && c.bp.fkt != 0 && !FindStation(c, te.st)) te.stat = AbsentStationStatus(c);
        return;
    }
    // Like a long telegram's, the station is looked for only on a channel
    // that plays a station; a mere monitor has no station set to hold it to.
    // A short telegram always carries its station byte.
    const uint8_t stationByte = te.b[0] == kFixedFrameStart ? te.b[1] : FrameByte(te, p.av.ofs);
    const int station = stationByte & p.av.mskst;
    const int code = DataByte(p.av, p.ap, te, 0);
    if (station == p.av.globst) {
        if (c.se.sim == kSimCentralPolling)
            te.stat = kStatGlobalStation;
        else if (code != 0)
            te.stat = kStatShortCode;
    } else if (c.bp.fkt == 0) {
        return;
    } else if (!FindStation(c, station)) {
        te.stat = AbsentStationStatus(c);
    } else if (c.se.sim == kSimOutstationPolling && code == 0) {
        te.stat = kStatShortCode;
    }
}

void CheckPlausibility(const Program& p, const T_ComVar& c, T_Telegramm& te) {
    const bool noSequence = Tfk(p.av, te) == 0;
    if ((noSequence && (te.da == 2 || te.da == 3)) || (c.se.sim == kSimCentralPolling && te.da == 2))
        te.stat = kStatDataKind;
}

// Station and plausibility checks; each runs only while the telegram is sound.
void CheckStationAndPlausibility(const Program& p, T_ComVar& c, bool shortTelegram) {
    T_Telegramm& te = c.em.te;
    if (te.stat != kStatSound) return;
    CheckStation(p, c, shortTelegram);
    if (te.stat == kStatSound && !shortTelegram) CheckPlausibility(p, c, te);
}

// Modes 0 and 1: the interface header, the bit count and the check bits.
void CheckInterfaceFrame(const Program& p, T_ComVar& c) {
    T_Telegramm& te = c.em.te;
    // Read through FrameByte: a (fixed) frame may end before the header does.
    const uint8_t ger = FrameByte(te, 5);
    const uint8_t interfaceError = FrameByte(te, 6);
    const uint8_t dlg = FrameByte(te, 7);
    te.ek = ger >= 1 && ger <= 3 ? ger : 1;
    if (interfaceError != 0) te.stat = interfaceError;
    if (FrameByte(te, 4) != kTypeTelegram) {
        te.ta = kTaInterface;
        return;
    }
    const bool shortTelegram = HasNoHeader(p.av, p.ap, te);
    const int hamming = shortTelegram ? kHammingHd2 : PdmGroup(c.bp, te.ek)[kPdmHamming];
    const int n = shortTelegram ? kShortTelegramBits
                                : InformationBits(te.sl, StationByteIn(c.bp, te.ek));
    const int bits = n + CheckBitCount(hamming);
    // The bit string runs from the header's end to the checksum.
    const int held = std::max(0, te.lg - 2 - kInterfaceHeaderEnd);
    const bool bitCountRight = (dlg & 1) != 0 && dlg == bits && held * 8 >= bits;
    if (!bitCountRight) {
        te.stat = te.stat == kStatInterfaceBits ? kStatBitCountInterface : kStatBitCount;
        return;
    }
    if (te.stat == kStatInterfaceBits) return;
    const std::span<const uint8_t> bitString(te.b + kInterfaceHeaderEnd, static_cast<size_t>(held));
    if (VerifyCheckBits(bitString, n, hamming) != kCheckBitsOk) {
        te.stat = kStatCheckBits;
        return;
    }
    CheckStationAndPlausibility(p, c, shortTelegram);
}

// Mode 2: a long telegram's byte count must fit its length class.
void CheckDirectFrame(const Program& p, T_ComVar& c) {
    T_Telegramm& te = c.em.te;
    const bool shortTelegram = HasNoHeader(p.av, p.ap, te);
    if (!shortTelegram) {
        const int m = te.lg - 2 - p.av.ofs - te.ofs;
        const int expected = te.sl <= 3 ? 6 : te.sl <= 5 ? 9 : 13;
        if (m != expected) {
            te.stat = kStatBitCount;
            return;
        }
    }
    CheckStationAndPlausibility(p, c, shortTelegram);
}

// ---- classification ----------------------------------------------------------

// The length-prefixed text at byte 8 moves to byte 0; its length is held to
// what the frame brought (the bytes before checksum and end byte).
void MakeTextEntry(T_Telegramm& te) {
    const int room = std::max(0, te.lg - 2 - kInterfaceHeaderEnd - 1);
    const int length = std::min<int>(FrameByte(te, kInterfaceHeaderEnd), room);
    std::memmove(te.b + 1, te.b + kInterfaceHeaderEnd + 1, static_cast<size_t>(length));
    te.b[0] = static_cast<uint8_t>(length);
    te.ta = kTaMessage;
    te.ek = 0;
    te.stat = kStatText;
}

void Classify(Program& p, T_ComVar& c) {
    T_Telegramm& te = c.em.te;
    if (te.stat != kStatSound && c.se.sim == kSimCentralPolling && c.se.pstat == 1) c.se.chkant = -1;
    // Bytes beyond a short frame read as 0: such a frame has no type.
    const uint8_t type = FrameByte(te, 4);
    if (p.ap.prot == kModeDirect || (type == kTypeTelegram && c.se.sim != 0)) {
        if (te.stat == kStatSound) EmulatorReceive(p, c);
        return;
    }
    // Bytes outside any frame have no type either, whatever stands in byte 4.
    if (!c.em.syn) return;
    switch (type) {
        case kTypeText:
            if (te.stat >= kStatInterfaceBits) MakeTextEntry(te);
            break;
        case kTypeParameters:
            c.se.pdmstrt = 0;
            if (te.stat == kStatSound) te.stat = kStatParametersAccepted;
            break;
        case kTypeBlockAccepted:
            c.se.pdmstrt = DownloadFileOpen(p) ? 3 : 0;
            if (te.stat == kStatSound) te.stat = kStatFileBlockAccepted;
            break;
        case kTypeImpulses:
            te.ta = kTaImpulses;
            te.da = p.ap.prot == kModePcm && PdmGroup(c.bp, te.ek)[kPdmTolerance] > 0 ? 1 : 0;
            break;
        case kTypeEmptyReport:
            te.ta = kTaMessage;
            te.lg = 0;
            break;
    }
}

// ---- logging -------------------------------------------------------------------

// Spike suppression: up to two short defective receptions in a row are not
// logged; a sound or nearly sound one starts the count again.
bool SuppressSpike(T_ComVar& c) {
    const T_Telegramm& te = c.em.te;
    if (te.stat <= kStatEndByte && te.lg <= 4 && c.bp.spik == 1 && c.em.anzspik < 2) {
        ++c.em.anzspik;
        return true;
    }
    if (te.stat > kStatEndByte) c.em.anzspik = 0;
    return false;
}

void LogReceived(Program& p, T_ComVar& c) {
    T_Telegramm& te = c.em.te;
    const bool log = te.ta == kTaInterface ? p.av.test : !SuppressSpike(c);
    if (log) LogTel(p, te);
    if (p.ap.prot != kModeDirect) LedOn(te.ek == 3 ? p.com2.LedR : c.LedR);
}

}  // namespace

void AcceptFrame(Program& p, T_ComVar& c) {
    T_EmpfVar& em = c.em;
    T_Telegramm& te = em.te;
    te.lg = static_cast<int16_t>(em.bnr);
    te.ek = em.enr;
    te.ofs = TelegramOffset(c.bp, te.ek);

    CheckFraming(p.av, p.ap, em, te);
    if (te.stat == kStatSound) {
        if (IsInterfaceMode(p.ap.prot))
            CheckInterfaceFrame(p, c);
        else if (p.ap.prot == kModeDirect)
            CheckDirectFrame(p, c);
    }
    Classify(p, c);

    em.bnr = 0;
    // A line error of a block that the frame was not charged with belongs to
    // the bytes of the block still to come; dropping it would hide it.
    if (em.anz == 0 || te.stat == kStatLineError || te.stat == kStatLineErrorInFrame) em.fehl = 0;
    em.syn = false;
    LogReceived(p, c);
    p.host->post(HostMessage::EngineStep, ChannelNumber(p, c), 0);
    te.ta = kTaOutsideFrame;
    em.tlg = kUnsyncedRun;
}

}  // namespace vt8
