#pragma once
// The demo's live link as a session: a virtual cable joins channel 1, the
// central station, and channel 2, an outstation, in direct mode, and the
// demo's send definitions keep telegrams flowing. Its files live in a
// temporary folder that is removed at the end; nothing of the user's is read
// or written but what the options name (--log).
#include "cli/session.h"

namespace vt8::cli {

// Runs the demo link with these options (output, duration, log); `extra` is
// served by the main loop beside the cable when given. Returns the exit code.
int RunDemoLink(const char* command, SessionOptions s, LoopGuest* extra = nullptr);

}  // namespace vt8::cli
