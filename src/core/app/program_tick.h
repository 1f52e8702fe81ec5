#pragma once
// The tick as the hosts run it, about every 55 ms, with the main window's
// work filled in.
#include "core/app/program.h"

namespace vt8 {

// One tick: clock triggers, the new day's log, both channels, the view
// refresh (p.window.refreshView), the delayed start-up step, the recovery
// from a failed log write, and the regular save of the log.
void ProgramTick(Program& p);

}  // namespace vt8
