/*
 * Decides whether a log entry passes a filter. Four rows each test one value: the relative number,
 * the frame length, the station and the telegram number. Between them come the time window, the
 * direction mask, the ok/error choice and the data-kind mask. NormaliseFilter brings a filter into
 * the form these tests expect and sets def when anything restricts.
 */
#include "core/log/filter.h"

namespace vt8 {

namespace {

// vgl 0 tests w1, 1 tests w1 or w2, and 2 or more tests the range w1..w2. A negative vgl tests w1
// alone.
bool Compares(const T_FilterZeile& z, int32_t x) {
    switch (z.vgl) {
        case 0: return x == z.w1;
        case 1: return x == z.w1 || x == z.w2;
        default:
            if (z.vgl < 0) return x == z.w1;
            // A range whose first value is above its second wraps around.
            return z.w1 <= z.w2 ? z.w1 <= x && x <= z.w2 : x >= z.w1 || x <= z.w2;
    }
}

// An unused row always holds.
bool RowHolds(const T_FilterZeile& z, int32_t x) {
    if (z.modus == 0) return true;
    const bool c = Compares(z, x);
    // Modus 1 passes on a match, and modus 2 passes on a mismatch.
    return (c && z.modus == 1) || (!c && z.modus == 2);
}

}  // namespace

int32_t RelativeNumber(int32_t nr, int32_t firstNr) {
    // Unsigned arithmetic wraps instead of overflowing; nr equal to firstNr gives 1.
    return static_cast<int32_t>(static_cast<uint32_t>(nr) - static_cast<uint32_t>(firstNr) + 1u);
}

bool FilterCriteriaPass(const T_Filter& f, const T_Telegramm& te, int32_t firstNr) {
    if (!RowHolds(f.zl[0], RelativeNumber(te.nr, firstNr))) return false;
    if (f.vonein && te.dt < f.von) return false;
    if (f.bisein && te.dt > f.bis) return false;
    if (te.ta == 4) return true;  // event entries
    if (te.ek < 1 || te.ek > 4 || !((f.ekmsk >> (te.ek - 1)) & 1)) return false;
    // Status is tested only when exactly one of ok and error is chosen. An entry is ok when stat
    // is above 39.
    if ((f.okein != 0) != (f.errein != 0)) {
        const bool ok = te.stat > 39;
        if (f.okein ? !ok : ok) return false;
    }
    if (te.stat <= 11) return true;  // frame errors carry no telegram fields
    if (!RowHolds(f.zl[1], te.lg)) return false;
    // Data kinds above 31 never pass, which also keeps the shift within 32 bits.
    if (te.da > 31 || !((static_cast<uint32_t>(f.damsk) >> te.da) & 1)) return false;
    if (!RowHolds(f.zl[2], te.st)) return false;
    return RowHolds(f.zl[3], te.tnr);
}

bool FilterPasses(const T_Filter& f, const T_Telegramm& te, int32_t firstNr) {
    if (te.lga == 0) return false;
    if (!f.aktiv) return true;
    return FilterCriteriaPass(f, te, firstNr);
}

void NormaliseFilter(T_Filter& f) {
    f.anz = 4;
    for (int r = 0; r < 4; ++r) f.zl[r].art = 6 + r;
    // Neither ok nor error chosen means both, and an empty mask means all four bits.
    if (!f.okein && !f.errein) f.okein = f.errein = 1;
    if (f.ekmsk == 0) f.ekmsk = 15;
    if (f.damsk == 0) f.damsk = 15;
    f.f2 = 0;
    bool any = f.vonein || f.bisein || (f.okein != 0) != (f.errein != 0) || f.ekmsk != 15 ||
               f.damsk != 15;
    for (const T_FilterZeile& z : f.zl) any = any || z.modus != 0;
    f.def = any ? 1 : 0;
}

}  // namespace vt8
