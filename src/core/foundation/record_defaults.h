#pragma once
// The built-in contents of the shared records.
#include "core/foundation/app_records.h"
#include "core/foundation/channel_records.h"
#include "core/foundation/filter_record.h"

namespace vt8 {

// Channel record 1's operating parameters (all bytes not named are 0).
void SetDefaults(T_BetriebsPar& bp);
// Application state before the catalogue and settings are read.
void SetDefaults(T_AllgVar& av);
// General parameters with both filters empty and off.
void SetDefaults(T_AllgPar& ap);
// An empty filter: no criterion, switched off, fixed fields filled in.
void SetDefaults(T_Filter& f);

}  // namespace vt8
