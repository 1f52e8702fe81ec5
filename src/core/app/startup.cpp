/*
 * Runs the start-up in a fixed order: the language 0 catalogue, the instance slot, the settings
 * and their language, the built-in send definitions and channel records, the command line and its
 * files, the recently used list and the ports, and last the tick on which the delayed step is due.
 * That step applies the online state and loads the element texts, and FinishProgram writes the
 * settings at the end.
 */
#include "core/app/startup.h"

#include <algorithm>

#include "core/app/command_line.h"
#include "core/app/element_texts.h"
#include "core/app/language.h"
#include "core/app/online_state.h"
#include "core/app/program_files.h"
#include "core/app/recent_files.h"
#include "core/app/stored_parameters.h"
#include "core/link/line_choice.h"
#include "core/app/view_kind.h"
#include "core/foundation/file_names.h"
#include "core/foundation/settings_file.h"
#include "core/foundation/text_encoding.h"
#include "core/link/channel.h"
#include "core/log/log_reader.h"
#include "core/log/program_reader.h"
#include "core/send/send_def_file.h"
#include "core/send/send_defaults.h"

namespace vt8 {

namespace {

constexpr uint32_t kDelayedStartTicks = 6;

bool ReadSendDefs(Program& p) {
    const SendFileResult r = ReadSendDefFile(p, p.av.dtSeTeLi, DefaultSendDefName(p));
    if (!r.ok) {
        p.host->notice(r.message, NoticeSymbol::Error, NoticeButtons::Ok);
        return false;
    }
    TakeStoredParameters(p);
    return true;
}

// The settings' language; a catalogue that fails to load would leave the
// program with part of its texts (and wrong file names), so language 0,
// which loaded before, comes back.
void LoadSettingsLanguage(Program& p) {
    // Language 0 was already loaded by StartProgram.
    if (p.einst.sprache == 0 || LoadLanguage(p, p.einst.sprache)) return;
    LoadLanguage(p, 0);
    p.einst.sprache = 0;
}

void BuildRecords(Program& p) {
    SetSendDefaults(p.seTe, p.seLi, p.av.TxtList, Utf8ToAnsi);
    T_ComVar& c1 = p.com1;
    // Channel 1 takes receiver number 1 and sender number 2 before channel 2 is copied from it.
    c1.bp.baud = BaudFromList(p.av.TxtList, c1.bp.BaudI);
    c1.em.enr = 1;
    c1.se.snr = 2;
    CopyChannel1To2(c1, p.com2);
}

void TakeWindowSettings(Program& p) {
    int32_t& size = p.einst.farb.groesse;
    if (size < kMinFontSize || size > kMaxFontSize) size = kFontSizeFallback;
}

void LoadFiles(Program& p, const CommandLine& cl) {
    T_AllgVar& av = p.av;
    av.dtSeTeLi.clear();
    av.dtTxt.clear();
    av.dtlog = DefaultLogName(p);
    // logopt marks a log named on the command line, which keeps the daily name off when the log
    // opens.
    av.logopt = false;
    for (const std::string& file : cl.missing) WarnMissingFile(p, file);
    if (!cl.logFile.empty()) {
        av.dtlog = cl.logFile;
        av.logopt = true;
    }
    av.dtTxt = cl.textFile;
    if (cl.online) p.einst.online = *cl.online;

    // Send definitions come from the command line, else from the settings' last file, else from
    // the default name.
    av.dtSeTeLi = cl.sendDefFile;
    if (av.dtSeTeLi.empty()) av.dtSeTeLi = ShortStringToUtf8(p.einst.lastsete, sizeof p.einst.lastsete);
    if (av.dtSeTeLi.empty()) av.dtSeTeLi = DefaultSendDefName(p);

    const bool read = ReadSendDefs(p);
    OpenProgramLog(p, av.dtlog, p.einst.opt[kOptDailyLog] && !av.logopt, LogAccess::Viewing);
    // The log's header brought its own parameters; a file named on the
    // command line is meant to win over them.
    if (read && !cl.sendDefFile.empty() && cl.logFile.empty()) ReadSendDefs(p);

    // Only the name is settled here; the texts are loaded in the delayed step.
    if (av.dtTxt.empty()) av.dtTxt = DefaultElementTextFileName(av.TxtList, av.DataDir, av.ProgDir);
}

bool PortListed(const Program& p, int32_t cnr) {
    return std::find(p.av.ComNr, p.av.ComNr + p.av.AnzCom, cnr) != p.av.ComNr + p.av.AnzCom;
}

}  // namespace

StartupResult StartProgram(Program& p, const StartupEnvironment& env) {
    T_AllgVar& av = p.av;
    av.ProgDir = env.folders.progDir;
    av.msjetick = kInitialMsPerTick;
    // Without language 0 there are no texts at all.
    if (!LoadLanguage(p, 0)) return StartupResult::NoCatalogue;
    if (env.slot != 1 && env.slot != 2) {
        av.first = false;
        return StartupResult::NoSlot;
    }
    av.first = true;
    av.pnr = env.slot;
    StartSettings(av, p.einst, env.folders, env.storage, env.defaultLanguage, p.host->localTime().wDay);
    LoadSettingsLanguage(p);
    BuildRecords(p);

    p.timeBase.FineSync(*p.host);
    av.syszt = p.host->localTime();
    const CommandLine cl = ParseCommandLine(av.TxtList, env.words);
    av.test = cl.test;
    av.t2 = cl.t2;
    TakeWindowSettings(p);
    LoadFiles(p, cl);
    RecentFilesFromSettings(p);

    EnumeratePorts(p);
    for (const T_ComVar* c : {&p.com1, &p.com2})
        if (c->bp.cnr > 0 && !PortListed(p, c->bp.cnr)) p.einst.online = false;
    // Six ticks of about 55 ms put the delayed step some 330 ms later.
    av.OpenUhr = av.Tick + kDelayedStartTicks;
    OpenLogReader(p, p.reader);
    RefreshViewState(p);
    return StartupResult::Running;
}

void DelayedStartUp(Program& p) {
    --p.av.OpenUhr;
    ApplyOnlineState(p);
    LoadCurrentElementTexts(p);
    RefreshViewState(p);
    // With the texts in, a rebuild for the file or view is requested.
    RequestRebuild(p, kRebuildFileOrView);
}

bool FinishProgram(Program& p, SettingsStorage& storage) {
    return FinishSettings(p.av, p.einst, storage);
}

}  // namespace vt8
