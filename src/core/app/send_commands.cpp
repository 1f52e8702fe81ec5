/*
 * Puts the main window's send commands onto the send engine and the send definition file: loading
 * and saving with the save-changes question, starting telegrams and lists, stopping, and the
 * captions of the send and edit actions. Failures and refusals reach the user as host error
 * notices, and they are silent without a host.
 */
#include "core/app/send_commands.h"

#include <cstdio>

#include "core/app/element_texts.h"
#include "core/app/online_state.h"
#include "core/app/program_files.h"
#include "core/app/recent_files.h"
#include "core/app/stored_parameters.h"
#include "core/app/view_kind.h"
#include "core/foundation/catalogue.h"
#include "core/foundation/text_encoding.h"
#include "core/foundation/text_format.h"
#include "core/send/send_control.h"
#include "core/send/send_def_file.h"

namespace vt8 {

namespace {

constexpr int kTextSaveChanged = 1134;
constexpr int kTextTriggerShort = 864;

void ShowFailure(Program& p, const SendFileResult& r) {
    if (!r.ok && p.host) p.host->notice(r.message, NoticeSymbol::Error, NoticeButtons::Ok);
}

// refusal is a catalogue text number, and 0 means the start succeeded.
bool Start(Program& p, int refusal) {
    if (refusal != 0 && p.host)
        p.host->notice(Txt(p.av.TxtList, refusal), NoticeSymbol::Error, NoticeButtons::Ok);
    return refusal == 0;
}

// The value each trigger kind keeps in its own field.
int32_t TriggerValue(const T_SeDef& d) {
    // Minute and interval triggers share min; kinds without a value give 0.
    switch (d.anst) {
        case kTriggerTelegram: return d.anstTNr;
        case kTriggerShort: return d.anstByte;
        case kTriggerMinute:
        case kTriggerInterval: return d.min;
        default: return 0;
    }
}

}  // namespace

bool SaveChangedDefinitions(Program& p) {
    // Unchanged definitions need no question.
    if (!p.av.setelisav) return true;
    // Without a host nobody can answer, so the replacement is refused.
    if (!p.host) return false;
    const std::string question = FormatText(Txt(p.av.TxtList, kTextSaveChanged), {p.av.dtSeTeLi});
    switch (p.host->notice(question, NoticeSymbol::Question, NoticeButtons::YesNoCancel)) {
        case NoticeAnswer::Yes: {
            const SendFileResult r = WriteSendDefFile(p, p.av.dtSeTeLi);
            ShowFailure(p, r);
            return r.ok;
        }
        case NoticeAnswer::No: return true;
        default: return false;
    }
}

bool LoadSendDefinitions(Program& p, const std::string& file) {
    if (!AskGoOffline(p)) return false;
    // Reloading the current file skips the save question.
    if (file != p.av.dtSeTeLi && !SaveChangedDefinitions(p)) return false;
    // The element text file before reading: the definitions may name another one, which is loaded
    // even when the read failed.
    const std::string textFile = p.av.dtTxt;
    const SendFileResult r = ReadSendDefFile(p, file, DefaultSendDefName(p));
    ShowFailure(p, r);
    if (r.ok) {
        TakeStoredParameters(p);
        AddRecentFile(p, file);
    }
    if (p.av.dtTxt != textFile) LoadCurrentElementTexts(p);
    // Captions and view are refreshed whatever the outcome of the read.
    SendCaptionsChanged(p);
    ShowViewKind(p);
    RefreshViewState(p);
    return r.ok;
}

bool SaveSendDefinitions(Program& p, const std::string& file) {
    const SendFileResult r = WriteSendDefFile(p, file);
    ShowFailure(p, r);
    if (!r.ok) return false;
    // Only a successful write makes the file current.
    p.av.dtSeTeLi = file;
    AddRecentFile(p, file);
    RefreshViewState(p);
    return true;
}

bool StartSendTelegram(Program& p, int slot) { return Start(p, StartTelegram(p, slot)); }
bool StartSendList(Program& p, int slot) { return Start(p, StartList(p, slot)); }

void StopSending(Program& p) { StopAll(p); }

bool SendingActive(const Program& p) {
    for (const T_SeTe& t : p.seTe.te)
        if (t.def.stat != kStatIdle) return true;
    for (const T_SeLi& l : p.seLi.li)
        if (l.def.stat != kStatIdle) return true;
    return false;
}

void SendCaptionsChanged(Program& p) {
    if (p.window.actionCaptions) p.window.actionCaptions();
}

std::string SendActionCaption(const Program& p, bool list, int slot, bool edit) {
    if (slot < 1 || slot > kSendSlots) return {};
    const T_SeDef& d = list ? p.seLi.li[slot - 1].def : p.seTe.te[slot - 1].def;
    char hex[8];
    // Slots 1..12 give a single hex digit, 1 to C.
    std::snprintf(hex, sizeof hex, "%X", slot);
    std::string caption = hex;
    if (d.anst >= kTriggerUser && d.anst <= kTriggerInterval)  // a file may hold any kind
        caption += Txt(p.av.TxtList, kTextTriggerShort + d.anst);
    // The value follows the short text directly, without a blank.
    if (d.anst >= kTriggerTelegram && d.anst <= kTriggerInterval) caption += std::to_string(TriggerValue(d));
    caption += ' ' + ShortStringToUtf8(d.bez, sizeof d.bez);
    if (edit) caption += "...";
    return caption;
}

}  // namespace vt8
