#pragma once
// The one place where what a host hands back enters the engine: messages the
// engine posted, in the order it posted them, and its one-shot timers.
#include <cstdint>

#include "core/foundation/host.h"

namespace vt8 {

struct Program;

// Runs a posted message: an engine step for a channel, a view rebuild, the
// language reload or a send list's progress (the last three through the
// window hooks; a host without a window leaves them empty).
void DispatchHostMessage(Program& p, HostMessage message, intptr_t wParam, intptr_t lParam);

}  // namespace vt8
