/*
 * Carries out the main window's view commands on the program state. Each command changes a setting
 * in einst or the log state, asks the window to show its state again, and posts a rebuild request
 * that the host handles later on its main loop. einst.ausgonl chooses between the two kinds of
 * view. The log view needs its reader opened, and the online view has it closed.
 */
#include "core/app/view_kind.h"

#include <cstring>

#include "core/foundation/catalogue.h"
#include "core/foundation/text_encoding.h"
#include "core/foundation/status_codes.h"
#include "core/log/log_reader.h"
#include "core/log/program_reader.h"
#include "core/log/log_store.h"

namespace vt8 {

namespace {

constexpr int kFormatExport = 7;
constexpr int kFirstFormat = 2;
constexpr int kLastFormat = 8;
constexpr int kTextReset = 585;
constexpr int kTextNoOutputFilter = 1215;

}  // namespace

void RequestRebuild(Program& p, int code) {
    if (p.host) p.host->post(HostMessage::ViewRebuild, code, 0);
}

void RefreshViewState(Program& p) {
    if (p.window.viewState) p.window.viewState();
}

void ShowOnlineView(Program& p) {
    ReaderClose(p.reader);
    p.einst.ausgonl = true;
    RefreshViewState(p);
    RequestRebuild(p, kRebuildPlain);
}

void ShowLogView(Program& p) {
    p.einst.ausgonl = false;
    OpenLogReader(p, p.reader);
    RefreshViewState(p);
    RequestRebuild(p, kRebuildFileOrView);
}

void ShowViewKind(Program& p) {
    if (p.einst.ausgonl) ShowOnlineView(p);
    else ShowLogView(p);
}

void ToggleViewKind(Program& p) {
    if (p.einst.ausgonl) ShowLogView(p);
    else ShowOnlineView(p);
}

void ToOnlineView(Program& p) {
    if (!p.einst.ausgonl) ShowOnlineView(p);
}

void ToggleTimeColumn(Program& p) {
    // The time column stays on in the export format, since SetOutputFormat forces it on there.
    if (p.einst.format == kFormatExport) return;
    p.einst.zeit = !p.einst.zeit;
    RefreshViewState(p);
    RequestRebuild(p, kRebuildTimeColumn);
}

void SetOutputFormat(Program& p, int format) {
    // A format outside 2..8 is ignored with no change and no rebuild. Otherwise the format number
    // itself is posted as the rebuild code.
    if (format < kFirstFormat || format > kLastFormat) return;
    p.einst.format = format;
    if (format == kFormatExport) p.einst.zeit = true;
    RefreshViewState(p);
    RequestRebuild(p, format);
}

void ClearOnlineView(Program& p) {
    OnlineClear(p.log.online);
    RequestRebuild(p, kRebuildPlain);
}

void ResetCounters(Program& p) {
    T_Telegramm te{};
    te.stat = kStatText;
    te.ta = kTaMessage;
    te.ek = p.com1.em.enr;
    Utf8ToShortString(Txt(p.av.TxtList, kTextReset), te.s0, sizeof te.s0);
    // lg is s0[0] + 1, so 13 when s0[0] is 12.
    te.lg = static_cast<int16_t>(te.s0[0] + 1);
    LogTel(p, te);
    // Every per-direction counter goes back to its default value.
    for (T_RiZaehler& c : p.zaehler) c = T_RiZaehler{};
    RefreshViewState(p);
}

bool ToggleOutputFilter(Program& p) {
    T_Filter& f = p.ap.aflt;
    const bool defined = f.def != 0;
    if (defined) f.aktiv = !f.aktiv;
    else if (p.host) p.host->notice(Txt(p.av.TxtList, kTextNoOutputFilter), NoticeSymbol::Error, NoticeButtons::Ok);
    RefreshViewState(p);
    RequestRebuild(p, kRebuildPlain);
    return defined;
}

}  // namespace vt8
