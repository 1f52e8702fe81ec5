/*
 * Writes and reads the port open/close log entry. FillPortEventRecord packs the per-direction
 * counters and the channel's settings into the 32-bit payload words. ReadPortEventRecord unpacks
 * them into a PortEventInfo and reads any word past the entry's length as 0. A direction outside
 * 1..4 gives zero counts through CounterOf, so for direction 4 the words of ek + 1 and ek + 2 hold
 * 0.
 */
#include "core/display/port_event_record.h"

#include <algorithm>
#include <cstring>

#include "core/foundation/protocol_mode.h"

namespace vt8 {

namespace {

// Number of 32-bit words in the payload; word() in ReadPortEventRecord never indexes at or past
// it.
constexpr int kWords = static_cast<int>(sizeof(T_Telegramm::lng) / sizeof(int32_t));

using Counters = T_RiZaehler[4];

// Directions 1..4 map to zaehler[0..3]. Any other number gives null instead of reading outside the
// array.
const T_RiZaehler* CounterOf(const Counters& zaehler, int ek) {
    return ek >= 1 && ek <= 4 ? &zaehler[ek - 1] : nullptr;
}

int32_t Telegrams(const Counters& zaehler, int ek) {
    const T_RiZaehler* c = CounterOf(zaehler, ek);
    return c != nullptr ? c->anz : 0;
}

int32_t Errors(const Counters& zaehler, int ek) {
    const T_RiZaehler* c = CounterOf(zaehler, ek);
    return c != nullptr ? c->fehl : 0;
}

}  // namespace

void FillPortEventRecord(const T_RiZaehler (&zaehler)[4], const T_AllgPar& ap, const T_ComVar& channel,
                         bool opened, T_Telegramm& te) {
    // Zeroing first leaves words 9 and 10 at 0 outside the interface modes. It also clears the
    // date, time and number that the log store fills in later.
    std::memset(&te, 0, sizeof te);
    te.stat = opened ? kStatPortOpened : kStatPortClosed;
    te.ta = kTaMessage;
    te.lg = kPortEventLength;
    // Only the low byte of the port number fits in st; port 260 would be stored as 4.
    te.st = static_cast<uint8_t>(channel.bp.cnr & 0xFF);
    te.ek = channel.em.enr;
    const int ek = te.ek;
    te.lng[0] = Telegrams(zaehler, ek);
    te.lng[1] = Errors(zaehler, ek);
    te.lng[2] = Telegrams(zaehler, ek + 1);
    te.lng[3] = Errors(zaehler, ek + 1);
    te.lng[4] = Telegrams(zaehler, ek + 2);
    te.lng[5] = channel.bp.fkt;
    te.lng[6] = ap.prot;
    te.lng[7] = ap.vka;
    if (IsInterfaceMode(ap.prot)) {
        te.lng[8] = channel.bp.pdm[0][0];
        te.lng[9] = channel.bp.pdm[1][0];
        te.lng[10] = channel.bp.pdm[2][0];
    } else {
        te.lng[8] = channel.bp.baud;
    }
    te.lng[11] = Errors(zaehler, ek + 2);
}

PortEventInfo ReadPortEventRecord(const T_Telegramm& te) {
    // lg is a byte count, clamped to the array and cut to whole words. lg 48 gives 12 words. lg 24
    // gives 6, so word(6) and later read 0. A negative lg gives no words.
    const int words = std::clamp<int>(te.lg, 0, static_cast<int>(sizeof te.lng)) / 4;
    auto word = [&](int i) { return i < std::min(words, kWords) ? te.lng[i] : 0; };
    PortEventInfo r;
    r.details = te.lg > 24;
    for (int i = 0; i < 2; ++i) {
        r.telegrams[i] = word(2 * i);
        r.errors[i] = word(2 * i + 1);
    }
    r.telegrams[2] = word(4);
    r.errors[2] = word(11);
    r.fkt = word(5);
    r.prot = word(6);
    r.vka = word(7);
    r.baud[0] = word(8);
    // baud[1] and baud[2] stay 0 unless the entry's own protocol mode is an interface mode.
    if (IsInterfaceMode(r.prot)) {
        r.baud[1] = word(9);
        r.baud[2] = word(10);
    }
    return r;
}

}  // namespace vt8
