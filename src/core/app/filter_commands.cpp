/*
 * Normalises the edited filter, stores it, then refreshes the filter display and requests a plain
 * view rebuild.
 */
#include "core/app/filter_commands.h"

#include "core/app/view_kind.h"
#include "core/log/filter.h"

namespace vt8 {

void StoreEditedFilter(Program& p, bool logFilter, T_Filter edited) {
    NormaliseFilter(edited);
    edited.aktiv = edited.def != 0 ? 1 : 0;
    (logFilter ? p.ap.lflt : p.ap.aflt) = edited;
    RefreshViewState(p);
    RequestRebuild(p, kRebuildPlain);
}

}  // namespace vt8
