#pragma once
// The 212-byte filter record: the output and the log filter inside the general
// parameters, and the whole content of a filter file.
//
// German field names:
//   FilterZeile       criterion row; art kind, modus mode, w1 w2 values, vgl comparison (Vergleich)
//   def               defined; aktiv switched on
//   ekmsk, damsk      direction mask, data-kind mask
//   von, bis          from, until (time stamps); vonein, bisein: they apply (ein = on)
//   anz, zl           row count (Anzahl), rows (Zeilen)
//   okein, errein     error-free entries pass, erroneous entries pass
//   ilo               the control that had the focus last; f0..f3 unused filler
#include <cstddef>
#include <cstdint>

#include "core/foundation/tdatetime.h"

namespace vt8 {

#pragma pack(push, 1)

// One criterion row: kind, mode (0 unused, 1 must match, 2 must not match),
// value 1, comparison (0 equal, 1 either value, 2 range), value 2.
struct T_FilterZeile {
    int32_t art;
    int32_t modus;
    int32_t w1;
    int32_t vgl;
    int32_t w2;
};

// The switches are stored as bytes, not bool: a file may hold any value
// there, and only 0 means off.
struct T_Filter {
    int16_t def;    // 1 when any criterion is set
    int16_t lg;     // 212 in a filter file
    int32_t ilo;    // dialog control that had the focus last
    int32_t ekmsk;  // directions: bit 0 E1, bit 1 S1, bit 2 E2, bit 3 S2
    int32_t damsk;  // data kinds: bit da
    TDateTime von;  // earliest time stamp
    TDateTime bis;  // latest time stamp
    int32_t f0;
    int32_t anz;    // number of rows, 4
    T_FilterZeile zl[4];  // kinds 6 number, 7 length, 8 station, 9 telegram number
    uint8_t f1[80];
    int32_t f2;     // cleared by normalising
    uint8_t aktiv;  // the filter is switched on
    uint8_t vonein; // von applies
    uint8_t bisein; // bis applies
    uint8_t okein;  // error-free entries (stat > 39) pass
    uint8_t errein; // erroneous entries (stat <= 39) pass
    uint8_t f3[3];
};

#pragma pack(pop)

static_assert(sizeof(T_FilterZeile) == 20);
static_assert(sizeof(T_Filter) == 212);
static_assert(offsetof(T_Filter, def) == 0);
static_assert(offsetof(T_Filter, lg) == 2);
static_assert(offsetof(T_Filter, ilo) == 4);
static_assert(offsetof(T_Filter, ekmsk) == 8);
static_assert(offsetof(T_Filter, damsk) == 12);
static_assert(offsetof(T_Filter, von) == 16);
static_assert(offsetof(T_Filter, bis) == 24);
static_assert(offsetof(T_Filter, f0) == 32);
static_assert(offsetof(T_Filter, anz) == 36);
static_assert(offsetof(T_Filter, zl) == 40 && sizeof(T_Filter::zl) == 80);
static_assert(offsetof(T_Filter, f1) == 120 && sizeof(T_Filter::f1) == 80);
static_assert(offsetof(T_Filter, f2) == 200);
static_assert(offsetof(T_Filter, aktiv) == 204);
static_assert(offsetof(T_Filter, vonein) == 205);
static_assert(offsetof(T_Filter, bisein) == 206);
static_assert(offsetof(T_Filter, okein) == 207);
static_assert(offsetof(T_Filter, errein) == 208);
static_assert(offsetof(T_Filter, f3) == 209);

}  // namespace vt8
