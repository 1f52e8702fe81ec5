#pragma once
// Storing a filter edited in its dialog: the records change, then the window.
#include "core/app/program.h"
#include "core/foundation/filter_record.h"

namespace vt8 {

// The edited copy normalised and stored as the log filter or the output
// filter, switched on exactly when it defines something; then the display of
// the filter (or of the log filter's status panel) and a plain view rebuild.
void StoreEditedFilter(Program& p, bool logFilter, T_Filter edited);

}  // namespace vt8
