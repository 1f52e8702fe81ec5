/*
 * Switches between offline and online by setting T_Einst.online and then applying it.
 * ApplyOnlineState swaps in the default log, opens or closes the channels and shows the matching
 * view kind. GoOnline and GoOffline wrap it with the clock sync, the view switch and the refresh,
 * and the commands and AskGoOffline build on those two.
 */
#include "core/app/online_state.h"

#include "core/app/program_files.h"
#include "core/app/stored_parameters.h"
#include "core/app/view_kind.h"
#include "core/foundation/catalogue.h"
#include "core/foundation/settings_file.h"
#include "core/link/channel.h"
#include "core/log/log_file.h"
#include "core/log/online_buffer.h"

namespace vt8 {

namespace {

constexpr int kTextGoOffline = 1204;

// The default log in place of one opened by the user: going online records
// into the default log, unless a log was named on the command line.
void TakeDefaultLog(Program& p) {
    // With the daily option a log named on the command line no longer holds, so the default log
    // replaces it. When the default log is already open, it is only reopened with daily set, which
    // lets a log older than a day be created anew.
    const bool daily = p.einst.opt[kOptDailyLog];
    const std::string name = DefaultLogName(p);
    if (daily) p.av.logopt = false;
    if (name != p.av.dtlog && !p.av.logopt) {
        CloseLog(p, name);
        OnlineClear(p.log.online);
        OpenProgramLog(p, name, daily);
        RefreshViewState(p);
        ShowOnlineView(p);
    } else if (daily) {
        OpenProgramLog(p, p.av.dtlog, true);
    }
}

}  // namespace

void OpenProgramLog(Program& p, const std::string& file, bool daily, LogAccess access) {
    OpenLog(p, file, daily, access);
    TakeStoredParameters(p);
}

void ApplyOnlineState(Program& p) {
    if (p.einst.online) {
        TakeDefaultLog(p);
        // A failed channel open drops the state back to offline, and the next line then closes
        // both channels.
        if (!OpenAllChannels(p)) p.einst.online = false;
    }
    if (!p.einst.online) CloseAllChannels(p);
    ShowViewKind(p);
}

void GoOnline(Program& p) {
    if (p.host) p.timeBase.FineSync(*p.host);
    p.einst.online = true;
    ApplyOnlineState(p);
    if (p.einst.online && !p.einst.ausgonl) ShowOnlineView(p);
    RefreshViewState(p);
}

void GoOffline(Program& p) {
    p.einst.online = false;
    ApplyOnlineState(p);
    p.av.tmax = 0;
    if (p.einst.ausgonl) ShowLogView(p);
    RefreshViewState(p);
}

void ToggleOnline(Program& p) {
    if (p.einst.online) {
        GoOffline(p);
        return;
    }
    for (T_RiZaehler& c : p.zaehler) c = T_RiZaehler{};
    GoOnline(p);
}

void GoOfflineCommand(Program& p) {
    if (p.einst.online) GoOffline(p);
}

bool AskGoOffline(Program& p) {
    if (!p.einst.online) return true;
    if (!p.host || p.host->notice(Txt(p.av.TxtList, kTextGoOffline), NoticeSymbol::Question,
                                  NoticeButtons::YesNo) != NoticeAnswer::Yes)
        return false;
    GoOffline(p);
    return true;
}

}  // namespace vt8
