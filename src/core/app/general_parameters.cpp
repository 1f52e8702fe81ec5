/*
 * Applies the general parameters dialog. Modes 3 and 4 branch to StartToolMode, which keeps the
 * current protocol mode in a ToolRun; EndToolMode later closes channel 1 and restores that mode.
 * Other modes are compared with the stored record and need the program to go offline. After that,
 * a new log size may delete the log, and a new data directory moves the log, the send definitions
 * and the settings to it.
 */
#include "core/app/general_parameters.h"

#include <cstring>

#include "core/app/online_state.h"
#include "core/app/program_files.h"
#include "core/app/stored_parameters.h"
#include "core/app/view_kind.h"
#include "core/foundation/catalogue.h"
#include "core/foundation/settings_file.h"
#include "core/foundation/text_encoding.h"
#include "core/foundation/text_format.h"
#include "core/link/channel.h"
#include "core/log/log_file.h"
#include "core/send/send_def_file.h"
#include "core/send/send_defaults.h"

namespace vt8 {

namespace {

constexpr int kTextNoPort = 1137;
constexpr int kTextSaveChanged = 1134;
constexpr int kTextNewLogSize = 1328;
constexpr int32_t kDirectLockTime = 4;

// Without a host there is no answer, and that counts as No.
bool Ask(Program& p, const std::string& text) {
    return p.host && p.host->notice(text, NoticeSymbol::Question, NoticeButtons::YesNo) == NoticeAnswer::Yes;
}

void ShowError(Program& p, const std::string& text) {
    if (p.host) p.host->notice(text, NoticeSymbol::Error, NoticeButtons::Ok);
}

// The log, the send definitions and the settings follow the data directory.
void MoveDataDirectory(Program& p, const std::string& dataDir, SettingsStorage& storage) {
    CloseLog(p, DefaultLogName(p));
    p.av.DataDir = dataDir;
    p.av.dtlog = DefaultLogName(p);
    p.av.logopt = false;
    // Changed definitions are offered for saving under their old name before that name moves to
    // the new directory.
    if (p.av.setelisav && Ask(p, FormatText(Txt(p.av.TxtList, kTextSaveChanged), {p.av.dtSeTeLi}))) {
        const SendFileResult w = WriteSendDefFile(p, p.av.dtSeTeLi);
        if (!w.ok) ShowError(p, w.message);
    }
    p.av.setelisav = false;
    p.av.dtSeTeLi = DefaultSendDefName(p);
    // The definitions are reset to their defaults before the new directory's file is read.
    SetSendDefaults(p.seTe, p.seLi, p.av.TxtList, Utf8ToAnsi);
    const SendFileResult r = ReadSendDefFile(p, p.av.dtSeTeLi, p.av.dtSeTeLi);
    if (!r.ok) ShowError(p, r.message);
    TakeStoredParameters(p);
    if (p.window.actionCaptions) p.window.actionCaptions();
    WriteSettings(p.av, p.einst, storage);
    OpenProgramLog(p, p.av.dtlog, p.einst.opt[kOptDailyLog]);
    RefreshViewState(p);
    ShowLogView(p);
}

}  // namespace

GeneralParamsResult StartToolMode(Program& p, int mode, ToolRun& run) {
    // The program goes offline first, so channel 1 can be opened for the tool.
    if (p.einst.online) GoOffline(p);
    // A cnr of 0 means channel 1 has no port; the program then stays offline.
    if (p.com1.bp.cnr == 0) {
        p.einst.online = false;
        ShowError(p, Txt(p.av.TxtList, kTextNoPort));
        return GeneralParamsResult::NoPort;
    }
    // The mode is switched before OpenChannel is called. run keeps the previous mode so that
    // EndToolMode can restore it.
    run = {mode, p.ap.prot};
    p.ap.prot = mode;
    OpenChannel(p, p.com1);
    if (!p.com1.se.open) {
        // run.mode is already set at this point, so EndToolMode undoes the switch and
        // re-initialises the channel.
        EndToolMode(p, run);
        return GeneralParamsResult::NoPort;
    }
    RefreshViewState(p);
    return GeneralParamsResult::ToolRunning;
}

void EndToolMode(Program& p, ToolRun& run) {
    // A run.mode of 0 means no tool is running.
    if (run.mode == 0) return;
    CloseChannel(p, p.com1);
    p.ap.prot = run.returnProt;
    run = {};
    // The channel is re-initialised only after the old mode is back, so it takes that mode's
    // settings.
    InitChannel(p, p.com1);
    RefreshViewState(p);
}

GeneralParamsResult ApplyGeneralParameters(Program& p, const GeneralParamsEdit& edit, SettingsStorage& storage,
                                           ToolRun& run) {
    if (IsToolMode(edit.ap.prot)) return StartToolMode(p, edit.ap.prot, run);

    T_AllgPar next = edit.ap;
    // ilo is taken at once, so it holds even when the change is declined or nothing else differs.
    p.ap.ilo = next.ilo;
    const bool moved = edit.dataDir != p.av.DataDir;
    if (!moved) {
        // The full scales are copied in before the comparison, so changing only them yields
        // Unchanged. With a new data directory the comparison is skipped and the edit always goes
        // on.
        p.ap.mwbits8 = next.mwbits8;
        p.ap.mwbits11 = next.mwbits11;
        if (std::memcmp(&next, &p.ap, sizeof next) == 0) return GeneralParamsResult::Unchanged;
    }
    // When going offline is declined, only a redraw follows; the rest of the edit is dropped.
    if (!AskGoOffline(p)) {
        RequestRebuild(p, kRebuildPlain);
        return GeneralParamsResult::Declined;
    }
    // Switching into direct mode from another mode sets channel 1's lock time to 4.
    if (next.prot == kModeDirect && p.ap.prot != kModeDirect) p.com1.bp.spzt = kDirectLockTime;

    const int32_t oldMaxlog = p.ap.maxlog;
    p.ap = next;
    // A changed log size asks whether to delete the log; No restores the old size.
    if (oldMaxlog != p.ap.maxlog) {
        if (Ask(p, Txt(p.av.TxtList, kTextNewLogSize)))
            DeleteLog(p);
        else
            p.ap.maxlog = oldMaxlog;
    }
    TakeStoredParameters(p);
    if (moved) MoveDataDirectory(p, edit.dataDir, storage);
    RefreshViewState(p);
    RequestRebuild(p, kRebuildPlain);
    return GeneralParamsResult::Applied;
}

bool Emulator2Available(const Program& p) { return p.ap.prot == kModeDirect; }

}  // namespace vt8
