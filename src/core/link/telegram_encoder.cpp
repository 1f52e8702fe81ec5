/*
 * Builds the frames a channel sends from send definitions or emulator codes, into c.se.te.
 * EncodeDefinition dispatches by type. Short telegrams and free-payload types go to their own
 * frame builders. Every other type gets a station byte, an H1 from SequenceField plus the data
 * kind, and a data object changed in place by ShiftData and InsertTimeAndCounters, after which
 * BuildLongTelegram lays out the bytes. SequenceField advances an outstation's per-station
 * sequence store in se.wh, so each call for a sequenced kind uses up a number.
 */
#include "core/link/telegram_encoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "core/app/program.h"
#include "core/foundation/conversions.h"
#include "core/foundation/settings_file.h"
#include "core/link/emulator.h"
#include "core/link/frame_builder.h"
#include "core/link/link_test.h"
#include "core/link/send_picker.h"
#include "core/send/send_objects.h"

namespace vt8 {

namespace {

constexpr int kTypeParity = 18;    // bit pattern whose telegram number moves with the bit
constexpr int kTypeCounterBcd = 15;
constexpr int kTypeCounterBinary = 16;
constexpr int kTypeTimeSeconds = 17;
constexpr int kTypeDateTimeA = 33;
constexpr int kTypeDateTimeB = 62;
constexpr int kOptCounters = 11;
constexpr int kOptTimeOfDay = 12;

constexpr uint8_t kNotSynchronised = 31;
constexpr uint32_t kMsPerTenMinutes = 600000;

// Mask of the last data byte and width of the data field, per length class.
constexpr uint8_t kLastByteMask[8] = {255, 255, 1, 1, 15, 15, 255, 255};
// The width of the field that ShiftData rotates, indexed by lg & 7. For example, class 2 rotates 9
// bits: all of B1 and bit 0 of B2.
constexpr int kFieldBits[8] = {16, 16, 9, 9, 36, 36, 72, 72};

// Bit i counts from bit 0 of B1 upward, continuing byte by byte.
int Bit(const T_SeObj& o, int i) { return (o.b[i / 8] >> (i % 8)) & 1; }

void SetBit(T_SeObj& o, int i, int v) {
    const auto m = static_cast<uint8_t>(1u << (i % 8));
    o.b[i / 8] = static_cast<uint8_t>(v ? (o.b[i / 8] | m) : (o.b[i / 8] & ~m));
}

bool IsTimeType(int t) {
    switch (t) {
        case 5: case 6: case 13: case 17: case 31: case 32: case 61: return true;
        default: return false;
    }
}

// A little-endian 32-bit value from b[0..3].
uint32_t ReadLong(const uint8_t* b) {
    return b[0] | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) | (uint32_t{b[3]} << 24);
}

void WriteLong(uint8_t* b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Seven-digit meter reading in BCD: counts on by 15 past 9999999 to 0.
uint32_t AdvanceBcdCounter(uint32_t m) {
    bool decimal = true;
    uint32_t n = 0;
    for (int digit = 6; digit >= 0; --digit) {
        const uint32_t d = (m >> (4 * digit)) & 15;
        // Any nibble above 9 means the value is not BCD, and its binary value is counted on
        // instead.
        if (d > 9) decimal = false;
        n = n * 10 + d;
    }
    if (!decimal) n = m;
    n += 15;
    // Example: 9999990 + 15 = 10000005, which wraps to 5.
    if (n > 9999999) n -= 10000000;
    n %= 10000000;  // a binary reading can be far above the seven digits
    uint32_t out = 0;
    for (int digit = 0; digit < 7; ++digit, n /= 10) out |= (n % 10) << (4 * digit);
    return out;
}

void AdvanceCounter(T_SeObj& o) {
    const uint32_t v = ReadLong(o.b);
    // A binary counter adds 15 within 28 bits. For example, 0x0FFFFFF5 becomes 0x4.
    const uint32_t m = o.typ == kTypeCounterBinary ? (v + 15) & 0x0FFFFFFF : AdvanceBcdCounter(v & 0x0FFFFFFF);
    // The top nibble stays, with bit 29 toggled on every reading.
    WriteLong(o.b, m + ((v & 0xF0000000) ^ 0x20000000));
}

// The station a station index selects; the index equal to the count is the
// broadcast station.
int StationOf(const T_AllgVar& av, const T_StatNr& st, int index) {
    // Example with three stations: index 3 gives globst, and so does any index above it.
    return index >= StationCount(st) ? av.globst : st.a[index];
}

}  // namespace

int NormaliseStationIndex(T_SeDef& d, const T_StatNr& st) {
    // The definition itself is corrected as well, so the next call sees the same index.
    if (d.stNr < 0 || d.stNr > StationCount(st)) d.stNr = 0;
    return d.stNr;
}

void ShiftData(T_SeObj& o, int mode) {
    if (mode != 1 && mode != 2) return;
    const bool left = mode == 1;
    // Type 18 moves one set bit through B1. Left past bit 7 it restarts at bit 0 and raises tnr,
    // which stops at 1023. Right past bit 0 it restarts at bit 7 and lowers tnr, which stops at 0.
    // A B1 with several bits set is simply doubled or halved.
    if (o.typ == kTypeParity) {
        if (left) {
            if (o.b[0] >= 128) {
                o.b[0] = 1;
                if (o.tnr != 1023) ++o.tnr;
            } else {
                o.b[0] = static_cast<uint8_t>(o.b[0] * 2);
            }
        } else if (o.b[0] == 1) {
            o.b[0] = 128;
            if (o.tnr != 0) --o.tnr;
        } else {
            o.b[0] = static_cast<uint8_t>(o.b[0] / 2);
        }
        return;
    }
    const int w = kFieldBits[o.lg & 7];
    if (left) {
        // Left rotation: the top bit of the field goes to bit 0, and every other bit moves up one
        // place.
        const int top = Bit(o, w - 1);
        for (int i = w - 1; i > 0; --i) SetBit(o, i, Bit(o, i - 1));
        SetBit(o, 0, top);
        // The rest of the byte above the field is cleared.
        if (w < 72) o.b[w / 8] &= static_cast<uint8_t>((1u << (w % 8)) - 1);
    } else {
        // Right rotation: bit 0 goes to the top of the field, and every other bit moves down one
        // place.
        const int low = Bit(o, 0);
        for (int i = 0; i < w - 1; ++i) SetBit(o, i, Bit(o, i + 1));
        SetBit(o, w - 1, low);
    }
}

void InsertTimeAndCounters(Program& p, T_SeObj& o) {
    const int t = o.typ;
    if (p.einst.opt[kOptTimeOfDay] && IsTimeType(t)) {
        // The time of day is taken modulo ten minutes. Example: 12:34:56.789 gives c = 296789 and
        // centis 29678.
        const uint32_t c = p.timeBase.TimeOfDayMs(*p.host) % kMsPerTenMinutes;
        const uint32_t centis = c / 10;
        if (t == kTypeTimeSeconds) {
            // The top two bits of B9 are kept, and the seconds 0..59 go below them. The example
            // gives 56.
            o.b[8] = static_cast<uint8_t>((o.b[8] & 192) | ((c / 1000) % 60));
        } else if (t == 31 || t == 32 || t == 61) {
            // The hundredths go into B1 (low byte) and B2 (high byte).
            o.b[0] = static_cast<uint8_t>(centis);
            o.b[1] = static_cast<uint8_t>(centis >> 8);
        } else {
            o.b[2] = static_cast<uint8_t>(centis);
            o.b[3] = static_cast<uint8_t>(centis >> 8);
            // Type 6 also puts the last millisecond digit into the high nibble of B5 and keeps its
            // low nibble. The example gives 9.
            if (t == 6) o.b[4] = static_cast<uint8_t>(((c % 10) * 16) | (o.b[4] & 15));
        }
    } else if (t == kTypeDateTimeA || t == kTypeDateTimeB) {
        const SystemTime now = p.host->localTime();
        // The year is written as two digits.
        o.b[0] = static_cast<uint8_t>(now.wYear % 100);
        o.b[1] = static_cast<uint8_t>(now.wMonth);
        o.b[2] = static_cast<uint8_t>(now.wDay);
        o.b[3] = static_cast<uint8_t>(now.wHour);
        o.b[4] = static_cast<uint8_t>(now.wMinute);
        o.b[5] = static_cast<uint8_t>(now.wSecond);
    }
    // Counters are advanced after the time is written, once per encoded frame.
    if (p.einst.opt[kOptCounters] && (t == kTypeCounterBcd || t == kTypeCounterBinary)) AdvanceCounter(o);
}

bool IsSequencedKind(const T_AllgPar& ap, int da) { return da == 0 || da == 1 || (da == 3 && ap.daabg == 1); }

uint8_t SequenceField(Program& p, T_ComVar& c, const T_SeDef& d) {
    T_SendVar& se = c.se;
    if (se.lt[kLtSequenceFromDefinition]) return static_cast<uint8_t>(((d.ueb & 1) << 5) | (d.tfk & 31));
    const int t = d.obj.typ;
    switch (se.sim) {
        // Without emulation, types below 18 and types 25..44 carry 31; all others carry 0.
        case kSimOff: return (t < 18 || (t >= 25 && t <= 44)) ? kNotSynchronised : 0;
        case kSimOutstation:
        case kSimOutstationPolling: break;
        default: return 0;  // a central station numbers nothing
    }
    int i = d.stNr;
    if (i < 0 || i > StationCount(c.bp.st)) i = 0;
    // The broadcast entry stands for the station being served.
    if (i == StationCount(c.bp.st)) i = StationIndex(c.bp.st, se.st);
    // Reached only when the served station is missing from the set.
    if (i < 0) return 0;  // no store to number from: sent without a number
    T_StatBild& w = se.wh[i];
    int32_t n = w.letzte & 31;
    // The number counts on only from a synchronised store, for a sequenced kind, and when the link
    // test has not switched numbering off. Reaching grenze sets stop.
    if (n != kNotSynchronised && IsSequencedKind(p.ap, d.obj.da) && !se.lt[kLtNoSequencing]) {
        n = NextSequenceNumber(n);
        w.aktuell = n;
        if (n == w.grenze) w.stop = 1;
    }
    // The stop flag goes in bit 5 and the number in bits 0..4. For example, stop 1 with n 7 gives
    // 39. An uncounted number is sent as it was last.
    return static_cast<uint8_t>((w.stop & 1) * 32 + n);
}

void BuildLongTelegram(const Program& p, const T_ComVar& c, uint8_t stationByte, uint8_t h1,
                       const T_SeObj& obj, T_Telegramm& te) {
    PrepareFrame(c, te);
    te.typi = static_cast<uint8_t>(obj.typ + 1);
    // Writing starts at av.ofs, clamped to the buffer. put drops bytes past the end.
    int pos = std::clamp<int>(p.av.ofs, 0, kFrameBufferSize);
    const auto put = [&](int v) {
        if (pos < kFrameBufferSize) te.b[pos++] = static_cast<uint8_t>(v);
    };
    // The station byte is written only when te.ofs is 0.
    if (te.ofs == 0) put(stationByte);
    put(h1);
    put(obj.tnr & 255);
    // H3 holds sys in bits 5..7, the length class in 2..4 and tnr bits 8..9 in 0..1. Example: sys
    // 1, lg 2 and tnr 0x305 give H2 0x05 and H3 0x2B.
    put(((obj.sys & 7) << 5) | ((obj.lg & 7) << 2) | ((obj.tnr >> 8) & 3));
    const int n = InfoByteCount(obj.lg);
    // Only the last data byte is masked; for class 2, only its bit 0 is kept.
    for (int k = 0; k < n; ++k) put(k == n - 1 ? obj.b[k] & kLastByteMask[obj.lg & 7] : obj.b[k]);
    te.lg = static_cast<int16_t>(pos);
    // Type 18 counts the set bits from byte 4 to the end. An even count flips bit 7 of the last
    // byte.
    if (obj.typ == kTypeParity && pos > 4) {
        if (BitCountOfBytes(std::span<const uint8_t>(te.b + 4, static_cast<size_t>(pos - 4))) % 2 == 0)
            te.b[pos - 1] ^= 0x80;
    }
    FinishFrame(p.av, p.ap, c.bp, te);
}

bool EncodeDefinition(Program& p, T_ComVar& c, T_SeDef& d, const T_SeTe* payload) {
    T_SendVar& se = c.se;
    const int t = d.obj.typ;
    const int index = NormaliseStationIndex(d, c.bp.st);
    if (t == kTypeShortB || t == kTypeShortA) {
        // A list row (liste 1) takes its 4-bit code from B1; other definitions take it from tfk.
        const int code = (d.liste == 1 ? d.obj.b[0] : d.tfk) & 15;
        const int station = StationOf(p.av, c.bp.st, index) & p.av.mskst;
        ShortTelegram(p.av, p.ap, c, static_cast<uint16_t>(station + 256 * code), se.te);
        return true;
    }
    if (t == kTypeBits || t == kTypeBytes) {
        // Free-payload types need the telegram definition's payload. A list row has none, so
        // nothing is built.
        if (payload == nullptr) return false;
        RawFrame(p.ap, c, payload->daten, payload->anz, se.te);
        return true;
    }
    if (t == kTypeImpulses) {
        if (payload == nullptr) return false;
        std::array<uint16_t, kImpulseValuesStored> values{};
        std::memcpy(values.data(), payload->daten, sizeof payload->daten);
        // The whole stored payload is copied, but only anz values, clamped to
        // 0..kImpulseValuesStored, go into the frame.
        const size_t n = static_cast<size_t>(std::clamp<int32_t>(payload->anz, 0, kImpulseValuesStored));
        ImpulseFrame(c, std::span<const uint16_t>(values.data(), n), se.te);
        return true;
    }
    uint8_t flag = static_cast<uint8_t>((d.tge & 1) * 128);
    // A polling outstation tells the central station whether more is waiting.
    if (p.ap.vka == 1 && se.sim == kSimOutstationPolling) flag = AnyDefinitionDue(p, c) ? 0 : 128;
    uint8_t stationByte = 0;
    // A polling outstation sends its broadcast entry as the station it serves, not as globst.
    if (index == StationCount(c.bp.st) && se.sim == kSimOutstationPolling)
        stationByte = static_cast<uint8_t>(se.st | flag);
    else
        stationByte = static_cast<uint8_t>((StationOf(p.av, c.bp.st, index) & p.av.mskst) | flag);
    uint8_t h1 = SequenceField(p, c, d);
    if (se.lt[kLtAckBit]) h1 |= 32;
    h1 |= static_cast<uint8_t>((d.obj.da & 3) << 6);
    // Shifting and time insertion come before the build, so the frame carries the changed data,
    // and d.obj keeps it for the next time.
    ShiftData(d.obj, d.shft);
    InsertTimeAndCounters(p, d.obj);
    BuildLongTelegram(p, c, stationByte, h1, d.obj, se.te);
    return true;
}

void EncodeCommand(Program& p, T_ComVar& c, uint32_t code) {
    T_SeDef d{};
    // Example: code 0x2005ABCD gives tnr 5, lg 2, B1 0xCD and B2 0xAB.
    d.obj.tnr = static_cast<uint16_t>((code >> 16) & 1023);
    d.obj.lg = static_cast<uint8_t>((code >> 28) & 7);
    d.obj.b[0] = static_cast<uint8_t>(code);
    d.obj.b[1] = static_cast<uint8_t>(code >> 8);
    d.obj.da = 0;
    d.obj.typ = -1;  // type code 255: no type of the catalogue
    // A polling central station uses se.usi as the station index. NormaliseStationIndex turns an
    // index outside 0..count into 0.
    d.stNr = c.se.sim == kSimCentralPolling ? c.se.usi : 0;
    const int index = NormaliseStationIndex(d, c.bp.st);
    uint8_t h1 = SequenceField(p, c, d);
    if (c.se.lt[kLtAckBit]) h1 |= 32;
    const auto stationByte = static_cast<uint8_t>(StationOf(p.av, c.bp.st, index) & p.av.mskst);
    BuildLongTelegram(p, c, stationByte, h1, d.obj, c.se.te);
}

}  // namespace vt8
