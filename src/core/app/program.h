#pragma once
// The one object that owns the program's shared records for its whole run.
// Every subsystem gets the records it works on from here; nothing hides in a static.
#include "core/foundation/telegram_record.h"

namespace vt8 {

struct Program {
    // Filled in with the shared records (application state, general
    // parameters, settings, channels, counters, ...).
};

}  // namespace vt8
