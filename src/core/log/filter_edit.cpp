#include "core/log/filter_edit.h"

#include <cstring>

#include "core/app/program.h"
#include "core/app/view_kind.h"
#include "core/log/filter.h"

namespace vt8 {

int32_t FilterRowHighest(const Program& p, int r) {
    switch (r) {
        case 0: return 2147483647;
        case 1: return 261;
        case 2: return p.av.mskst != 0 ? p.av.mskst : 255;
        default: return 1023;
    }
}

void ResetFilter(T_Filter& f) {
    std::memset(&f, 0, sizeof f);
    NormaliseFilter(f);
}

void StoreEditedFilter(Program& p, bool logFilter, T_Filter edited) {
    NormaliseFilter(edited);
    edited.aktiv = edited.def != 0 ? 1 : 0;
    (logFilter ? p.ap.lflt : p.ap.aflt) = edited;
    RefreshViewState(p);
    RequestRebuild(p, kRebuildPlain);
}

}  // namespace vt8
