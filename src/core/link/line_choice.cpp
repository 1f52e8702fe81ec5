/*
 * Checks a LineChoice or ModeChoice in full before writing anything, then copies only the fields
 * present into the records and reinitialises the channels affected. The baud list is read from
 * catalogue texts: a count, then consecutive entries. BaudList stops at the first missing or
 * non-positive entry. BaudIndex finds a rate's position, which ApplyLineChoice stores in BaudI
 * beside the rate itself.
 */
#include "core/link/line_choice.h"

#include "core/foundation/catalogue.h"
#include "core/foundation/conversions.h"
#include "core/foundation/protocol_mode.h"
#include "core/link/channel.h"
#include "core/link/check_bits.h"

namespace vt8 {

namespace {

constexpr int kTextBaudCount = 656;
constexpr int kTextBaudFirst = 657;
// The default handed to TextInt for the entry count.
constexpr int32_t kBaudListFallbackCount = 14;
constexpr int32_t kBaudListLimit = 64;  // far more entries than any catalogue holds

// An empty field always passes, so absent fields are never refused.
bool Within(const std::optional<int32_t>& v, int32_t low, int32_t high) {
    return !v || (*v >= low && *v <= high);
}

constexpr int kPdmHamming = 2;  // element of a bp.pdm group

// The Hamming index of bp.pdm for a distance of 2, 4 or 6; -1 for any other.
int HammingIndexOf(int32_t hd) {
    switch (hd) {
        case 2: return kHammingHd2;
        case 4: return kHammingHd4;
        case 6: return kHammingHd6;
        default: return -1;
    }
}

const T_ComVar& OtherChannel(const Program& p, const T_ComVar& c) { return &c == &p.com1 ? p.com2 : p.com1; }

}  // namespace

int32_t BaudFromList(const TextList& txt, int32_t index) {
    const int count = TextInt(txt, kTextBaudCount, kBaudListFallbackCount);
    if (index < 0 || index >= count) return 0;
    const int baud = TextInt(txt, kTextBaudFirst + index, 0);
    // A zero entry ends BaudList's loop.
    return baud > 0 ? baud : 0;
}

std::vector<int32_t> BaudList(const TextList& txt) {
    std::vector<int32_t> list;
    // The limit bounds the loop even if text 656 names a huge count.
    for (int32_t i = 0; i < kBaudListLimit; ++i) {
        const int32_t baud = BaudFromList(txt, i);
        if (baud == 0) break;
        list.push_back(baud);
    }
    return list;
}

int32_t BaudIndex(const TextList& txt, int32_t baud) {
    const std::vector<int32_t> list = BaudList(txt);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == baud) return static_cast<int32_t>(i);
    return -1;
}

ChoiceError ApplyLineChoice(Program& p, T_ComVar& c, const LineChoice& choice) {
    if (!Within(choice.port, 0, kMaxComNumber)) return ChoiceError::Port;
    // Port 0 (no port) may be shared; only a nonzero port held by the other channel is refused.
    if (choice.port && *choice.port != 0 && OtherChannel(p, c).bp.cnr == *choice.port) return ChoiceError::PortTaken;
    // Stays 0 when no baud is given, so the check passes and BaudI is left unwritten.
    const int32_t baudIndex = choice.baud ? BaudIndex(p.av.TxtList, *choice.baud) : 0;
    if (baudIndex < 0) return ChoiceError::Baud;
    if (!Within(choice.parity, 0, 4)) return ChoiceError::Parity;
    if (!Within(choice.dataBits, 5, 8)) return ChoiceError::DataBits;
    if (!Within(choice.stopBits, 1, 2)) return ChoiceError::StopBits;
    if (!Within(choice.function, 0, 2)) return ChoiceError::Function;
    if (choice.hd && HammingIndexOf(*choice.hd) < 0) return ChoiceError::Hd;
    T_StatNr stations = c.bp.st;
    if (choice.stations) {
        // The dialog's rule: every number above the global station and within the mask.
        T_AllgVar limits = p.av;
        limits.globst = 0;
        limits.mskst = 127;
        // An empty list is refused as well as unparsable text.
        if (!ParseStationList(limits, *choice.stations, stations) || stations.anz == 0) return ChoiceError::Stations;
    }

    // All checks are done by this point, so a refused choice has left every record unchanged.
    T_BetriebsPar& bp = c.bp;
    if (choice.port) bp.cnr = *choice.port;
    if (choice.baud) {
        bp.BaudI = baudIndex;
        bp.baud = *choice.baud;
    }
    if (choice.parity) bp.pari = static_cast<uint8_t>(*choice.parity);
    if (choice.dataBits) bp.data = static_cast<uint8_t>(*choice.dataBits);
    if (choice.stopBits) bp.stop = static_cast<uint8_t>(*choice.stopBits);
    if (choice.function) bp.fkt = *choice.function;
    if (choice.stations) bp.st = stations;
    // The channel's directions (in the interface modes E1, S1 and E2) all take them.
    if (choice.hd)
        for (auto& group : bp.pdm) group[kPdmHamming] = HammingIndexOf(*choice.hd);
    if (choice.stationByte)
        for (int32_t& v : bp.stvh) v = *choice.stationByte ? 1 : 0;
    // Runs after the writes so the channel starts with the new settings.
    InitChannel(p, c);
    return ChoiceError::None;
}

ChoiceError ApplyModeChoice(Program& p, const ModeChoice& choice) {
    if (!Within(choice.prot, kModePcm, kModeDirect)) return ChoiceError::Mode;
    if (!Within(choice.vka, 0, 1)) return ChoiceError::Traffic;
    if (choice.prot) p.ap.prot = *choice.prot;
    if (choice.vka) p.ap.vka = *choice.vka;
    // Both channels are reinitialised because the mode applies to each.
    InitChannel(p, p.com1);
    InitChannel(p, p.com2);
    return ChoiceError::None;
}

}  // namespace vt8
