/*
 * Drains the online buffer into the view: the log store writes at wi, the view reads at ri, and
 * each tick draws one slot until ri reaches wi. A redraw request instead clears the area, rewinds
 * ri over the newest telegrams that pass the output filter and still fit, and draws them all in
 * one tick.
 */
#include "core/app/view_online.h"

#include <algorithm>

#include "core/app/program.h"
#include "core/display/telegram_formatter.h"
#include "core/log/filter.h"

namespace vt8 {

namespace {

// Ring arithmetic: Before(0) is kOnlineSlots - 1, and After(kOnlineSlots - 1) is 0.
int32_t Before(int32_t i) { return (i + kOnlineSlots - 1) % kOnlineSlots; }
int32_t After(int32_t i) { return (i + 1) % kOnlineSlots; }

bool Shown(const Program& p, const T_Telegramm& te) {
    return FilterPasses(p.ap.aflt, te, p.log.st.firstNr);
}

// Sets the read index back as far as the newest buffered telegrams still
// fill the area.
void Rewind(Program& p, const ViewArea& v) {
    OnlineBuffer& ob = p.log.online;
    int32_t i = Before(ob.wi);
    int64_t height = v.top;
    // A slot with lga 0 was never filled, which ends the walk in a buffer that has not yet gone
    // round.
    while (i != ob.wi && ob.te[i].lga != 0) {
        if (Shown(p, ob.te[i])) {
            height += int64_t{CountTelLines(p.ap, p.einst, ob.te[i])} * v.h + v.gap;
            if (height >= v.limit) break;
        }
        i = Before(i);
    }
    // Having gone all the way round, the last slot looked at is the one after wi.
    ob.ri = i == ob.wi ? After(i) : i;
}

void DrawBuffered(Program& p, ViewArea& v) {
    OnlineBuffer& ob = p.log.online;
    const T_Telegramm& te = ob.te[ob.ri];
    if (te.lga != 0 && Shown(p, te)) ShowOnlineTelegram(p, v, te);
    ob.ri = After(ob.ri);
}

}  // namespace

void ShowOnlineTelegram(Program& p, ViewArea& v, const T_Telegramm& te) {
    T_TeleAusgabe ta;
    PrepareTelOutput(p, ta, te, p.log.st.firstNr);
    const int64_t needed = int64_t{CountTelLines(p.ap, p.einst, te)} * v.h + v.gap + v.y;
    // Scrolls by the overflow, but never by more than the height already used, y - top.
    if (needed > v.limit)
        ScrollViewUp(v, static_cast<int32_t>(std::min<int64_t>(needed - v.limit, v.y - v.top)));
    v.full = false;
    AddViewGap(v);
    for (TelLine l = NextTelLine(p, ta); !l.text.empty(); l = NextTelLine(p, ta)) {
        v.cl = l.cl;
        DrawViewLine(v, std::move(l.text));
        if (v.full) break;
    }
}

void OnlineViewTick(Program& p, ViewArea& v) {
    OnlineBuffer& ob = p.log.online;
    if (!p.einst.ausgonl) return;
    if (ob.ri == ob.wi && !ob.redraw) return;
    const uint32_t start = ViewDurationStart(p);
    if (ob.redraw) {
        ob.redraw = false;
        ClearView(p, v);
        Rewind(p, v);
        while (ob.ri != ob.wi) DrawBuffered(p, v);
    } else {
        DrawBuffered(p, v);
    }
    DrawViewDuration(p, v, start);
}

}  // namespace vt8
