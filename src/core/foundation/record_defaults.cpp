/*
 * Fills the shared records with built-in values. Each SetDefaults zeroes its whole record first,
 * so every field not set here is 0, then writes the length field and the non-zero values; the
 * general parameters fill both embedded filters through the filter overload.
 */
#include "core/foundation/record_defaults.h"

#include <cstring>

#include "core/foundation/protocol_mode.h"
#include "core/foundation/shared_routines.h"

namespace vt8 {

namespace {

}  // namespace

void SetDefaults(T_BetriebsPar& bp) {
    std::memset(&bp, 0, sizeof bp);
    bp.lg = sizeof(T_BetriebsPar);
    bp.BaudI = 8;
    bp.st.a[0] = 1;
    bp.st.anz = 1;
    bp.zykpt = 10;
    bp.zykchk = 2000;
    bp.listnr = 1;
    bp.pari = 2;
    bp.data = 8;
    bp.stop = 1;
    // Three rows of eight values are copied as one block into bp.pdm, which needs at least 3*8*4 =
    // 96 bytes there.
    static constexpr int32_t kPdm[3][8] = {
        {200, 2, 0, 32, 1, 40, 50, 0},
        {200, 2, 0, 34, 1, 40, 50, 0},
        {200, 2, 0, 32, 1, 40, 50, 0},
    };
    std::memcpy(bp.pdm, kPdm, sizeof kPdm);
    for (int32_t& v : bp.stvh) v = 1;
    bp.spzt = 4;
}

void SetDefaults(T_AllgVar& av) {
    av = T_AllgVar{};
    av.msjetick = 60;
    av.mskst = 127;
    av.globst = 0;
    av.ofs = 4;  // direct mode, the default protocol mode
    // Until the catalogue supplies them.
    av.bitz[0] = '0';
    av.bitz[1] = '1';
    av.khex = '$';
    av.tz = ';';
}

void SetDefaults(T_Filter& f) {
    std::memset(&f, 0, sizeof f);
    f.lg = sizeof(T_Filter);
    f.ekmsk = 15;
    f.damsk = 15;
    f.anz = 4;
    // Rows 0..3 get kinds 6..9, one row per criterion kind, all with mode 0, so no row filters
    // anything yet; with okein and errein at 1, both error-free and erroneous entries pass.
    for (int r = 0; r < 4; ++r) f.zl[r].art = 6 + r;
    f.okein = 1;
    f.errein = 1;
}

void SetDefaults(T_AllgPar& ap) {
    std::memset(&ap, 0, sizeof ap);
    ap.lg = sizeof(T_AllgPar);
    ap.prot = kModeDirect;
    ap.mwbits8 = 250;
    ap.mwbits11 = 2000;
    ap.maxlog = 10;
    SetDefaults(ap.aflt);
    SetDefaults(ap.lflt);
}

}  // namespace vt8
