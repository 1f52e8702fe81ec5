#pragma once
// Closing the main window.
#include "core/app/program.h"

namespace vt8 {

// When the send definitions changed since they were read or written, asks
// with question 1134 first: Yes saves them, No discards them, Cancel (or a
// save that failed) keeps the program running and returns false. Otherwise
// closes both channels, stores the recently used files in the settings and
// closes the log, and returns true: the window may close. The window itself
// stores its placement; the settings are written by FinishProgram.
bool CloseProgram(Program& p);

}  // namespace vt8
