#pragma once
// The main window's commands on the log file, and what the tick does when
// the day changes or a write to the log failed.
#include <string>

#include "core/app/program.h"

namespace vt8 {

// Open log (file menu, recently used list): when online only after Yes to
// question 1204; goes offline, closes the log, opens the file with the
// parameters it carries and shows the log view. False when declined.
bool OpenLogCommand(Program& p, const std::string& file);

// miLogSav: when online only after Yes to question 1204; goes offline and
// copies the log to `file`, which goes to the recently used list. False when
// declined or the copy failed.
bool SaveLogCommand(Program& p, const std::string& file);

// aLogDel: asks with text 1205 and empties the log and the counters on Yes.
bool DeleteLogCommand(Program& p);

// 00:00 with the daily-log option: the new day's log file, in the online view.
void NewDayLog(Program& p);

// A write to the log failed while online: offline, the notice 1202, and the
// program goes on in its default log, in the online view.
void RecoverLog(Program& p);

}  // namespace vt8
