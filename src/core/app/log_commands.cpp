/*
 * Runs the log commands and the tick's day-change and write-failure handling as fixed sequences
 * over the online-state, log-file and view helpers. Open and save ask to go offline first and stop
 * when declined. Every sequence that changes the log ends with RefreshViewState.
 */
#include "core/app/log_commands.h"

#include "core/app/online_state.h"
#include "core/app/program_files.h"
#include "core/app/recent_files.h"
#include "core/app/stored_parameters.h"
#include "core/app/view_kind.h"
#include "core/foundation/settings_file.h"
#include "core/log/log_file.h"
#include "core/log/online_buffer.h"

namespace vt8 {

bool OpenLogCommand(Program& p, const std::string& file) {
    AddRecentFile(p, file);
    if (!AskGoOffline(p)) return false;
    CloseLog(p, DefaultLogName(p));
    OnlineClear(p.log.online);
    // Clearing logopt lets the next TakeDefaultLog, on going online, switch back to the default
    // log instead of recording into the opened file.
    p.av.logopt = false;
    OpenProgramLog(p, file, false, LogAccess::Viewing);
    RefreshViewState(p);
    ShowLogView(p);
    return true;
}

bool SaveLogCommand(Program& p, const std::string& file) {
    if (!AskGoOffline(p)) return false;
    AddRecentFile(p, file);
    const bool ok = SaveLogAs(p, file, DefaultLogName(p));
    TakeStoredParameters(p);
    RefreshViewState(p);
    return ok;
}

bool DeleteLogCommand(Program& p) {
    const bool deleted = AskDeleteLog(p);
    if (deleted) RefreshViewState(p);
    return deleted;
}

void NewDayLog(Program& p) {
    // The old day's log is closed under its stored name before dtlog moves to today's default
    // name.
    CloseLog(p, p.av.dtlog);
    OnlineClear(p.log.online);
    p.av.dtlog = DefaultLogName(p);
    CreateLog(p);
    RefreshViewState(p);
    ShowOnlineView(p);
}

void RecoverLog(Program& p) {
    GoOffline(p);
    RecoverFromLogError(p, DefaultLogName(p));
    TakeStoredParameters(p);
    RefreshViewState(p);
    ShowOnlineView(p);
}

}  // namespace vt8
