/*
 * Supplies the filter dialog's upper bound for each row and resets a filter to zeros, normalised.
 */
#include "core/log/filter_edit.h"

#include <cstring>

#include "core/log/filter.h"

namespace vt8 {

int32_t FilterRowHighest(const T_AllgVar& av, int r) {
    switch (r) {
        case 0: return 2147483647;
        case 1: return 261;
        // A zero mskst falls back to 255.
        case 2: return av.mskst != 0 ? av.mskst : 255;
        default: return 1023;
    }
}

void ResetFilter(T_Filter& f) {
    std::memset(&f, 0, sizeof f);
    NormaliseFilter(f);
}

}  // namespace vt8
