#pragma once
// Offline and online: the stored state (T_Einst.online), applying it to the
// log file and the channels, and the commands that change it.
#include <string>

#include "core/app/program.h"
#include "core/log/log_file.h"

namespace vt8 {

// Applies the stored state. Online: the default log (which names today with
// the daily-log option) becomes the log unless another was named on the
// command line, and both channels are opened; without a channel that could
// be opened the state falls back to offline. Offline: both channels closed.
void ApplyOnlineState(Program& p);

// Going online lines the time of day up with the system clock first and
// shows the online view; going offline shows the log view.
void GoOnline(Program& p);
void GoOffline(Program& p);

// aGoOnl: toggles; going online clears the per-direction counters first.
void ToggleOnline(Program& p);
// aGoOffl: goes offline when online.
void GoOfflineCommand(Program& p);

// Before an action that must not run online: when online, asks with
// question 1204 and goes offline on Yes. False when the user declined;
// true at once when offline.
bool AskGoOffline(Program& p);

// Opens a log file as the program's log: the general and channel
// parameters it carries are range-checked and the channels initialised with
// them. With `daily`, a log older than a day is created anew. Opened for
// the user to look at (Viewing), a log another program writes into is
// shown read-only, and a damaged log says what it has lost.
void OpenProgramLog(Program& p, const std::string& file, bool daily, LogAccess access = LogAccess::ReadWrite);

}  // namespace vt8
