#include "core/app/view_rebuild.h"

#include <algorithm>

#include "core/app/program.h"
#include "core/display/colour_table.h"
#include "core/display/display_texts.h"
#include "core/display/telegram_formatter.h"
#include "core/display/view_texts.h"
#include "core/foundation/shared_routines.h"
#include "core/log/log_reader.h"

namespace vt8 {

namespace {

constexpr int kEndOfLogText = 1191;
constexpr int kEntryText = 425;
constexpr int kOfText = 427;

// Heights of the log heading block: two bold lines and the column heading
// with their spacing.
constexpr int32_t kHeadingSpacing = 4 + 6 + 3;
constexpr int kLogHeadingLines = 3;
// Lines a formatter ever gives for one entry are far fewer; this only bounds
// the count for an entry it would not end.
constexpr int kMaxEntryLines = 64;

int64_t RelativeNr(const Program& p, int32_t nr) { return int64_t{nr} - p.log.st.firstNr; }

// The lines an entry takes in the view, counted by formatting it.
int EntryLines(Program& p, const T_Telegramm& te) {
    T_TeleAusgabe ta;
    PrepareTelOutput(p, ta, te, p.log.st.firstNr);
    int n = 0;
    while (n < kMaxEntryLines && !NextTelLine(p, ta).text.empty()) ++n;
    return n;
}

// To the last entry, then back over as many entries as fill the area below
// the heading, measured as they will be drawn: their lines, the gaps and the
// date lines between days. With the output filter on, the walk back could
// search far for each matching entry: the view then starts one matching
// entry before the last.
int64_t MoveForEnd(Program& p, const ViewArea& v) {
    ReaderToLast(p.reader);
    T_Telegramm next = ReaderEntry(p.reader);
    if (next.lga == 0 || p.ap.aflt.aktiv) return -1;
    const int64_t room = int64_t{v.bottom} - v.top;
    int64_t height = int64_t{kLogHeadingLines} * v.h + kHeadingSpacing +
                     int64_t{EntryLines(p, next)} * v.h;
    int64_t move = 0;
    while (height <= room && ReaderPrev(p.reader)) {
        const T_Telegramm te = ReaderEntry(p.reader);
        const int lines = EntryLines(p, te);
        height += int64_t{lines} * v.h + (lines > 0 ? v.gap : 0);
        if (DayOfStamp(te.dt) != DayOfStamp(next.dt)) height += v.h;
        next = te;
        move = height > room ? 1 : 0;
    }
    p.ta.dtalt = 0;
    return move;
}

// Positions the reader for the code and gives the move still to make.
int64_t MoveFor(Program& p, const ViewArea& v, int code) {
    switch (code) {
        case kViewPageUp: return -5;
        case kViewPageDown: return 5;
        case kViewEnd: return MoveForEnd(p, v);
        case kViewHome:
            ReaderToFirst(p.reader);
            if (!ReaderEntryPasses(p.reader)) ReaderNextPassing(p.reader);
            return 0;
        case kViewLineUp: return -1;
        case kViewLineDown: return 1;
        case kViewCtrlPageUp: return -500;
        case kViewCtrlPageDown: return 500;
        case kViewShiftCtrlPageUp: return -5000;
        case kViewShiftCtrlPageDown: return 5000;
        case kViewShiftPageUp: return -50;
        case kViewShiftPageDown: return 50;
        default: break;
    }
    // After a change of the time column or to formats 2..7 the view keeps its
    // place, or the matching entry before it.
    if (code >= kViewTimeColumn && code < kFormatByteSeriesBits && !ReaderEntryPasses(p.reader))
        ReaderPrevPassing(p.reader);
    return 0;
}

void DrawLogHeading(Program& p, ViewArea& v, const T_Telegramm& te) {
    const TextList& texts = p.av.TxtList;
    const char sep = ProgramSeparators(p.einst).thousands;
    v.cl = p.einst.farb.fi[kHeadingPair];
    DrawViewLine(v, ViewStatusText(p), true);
    v.y += 4;
    DrawViewLine(v,
                 LongDate(te.dt, p.einst.sprache) + Txt(texts, kEntryText) +
                     GroupedNumber(RelativeNr(p, te.nr) + 1, 0, sep) + Txt(texts, kOfText) +
                     GroupedNumber(LogEntryCount(p.log), 0, sep),
                 true);
    v.y += 6;
    DrawViewLine(v, ColumnHeadingText(p.av.TxtList, p.einst));
    v.y += 3;
    v.cl = p.ta.tcl;
}

void DrawEndOfLog(const Program& p, ViewArea& v) { DrawViewLine(v, Txt(p.av.TxtList, kEndOfLogText)); }

// Draws entries from the reader's place on until the area is full. Gives the
// place and number of the first entry shown; false when nothing was shown.
bool DrawEntries(Program& p, ViewArea& v, ReaderPos& firstPos, int32_t& firstNr) {
    bool shownAny = false;
    int32_t day = 0;
    while (!v.full) {
        if (!ReaderEntryPasses(p.reader) && !ReaderNextPassing(p.reader)) {
            DrawEndOfLog(p, v);
            return shownAny;
        }
        const T_Telegramm te = ReaderEntry(p.reader);
        PrepareTelOutput(p, p.ta, te, p.log.st.firstNr);
        v.cl = p.ta.tcl;
        if (!shownAny) {
            shownAny = true;
            firstPos = ReaderTell(p.reader);
            firstNr = te.nr;
            DrawLogHeading(p, v, te);
        } else if (DayOfStamp(te.dt) != day) {
            DrawViewLine(v, ShortDate(te.dt, p.einst.sprache));
        }
        day = DayOfStamp(te.dt);
        bool drawn = false;
        for (TelLine l = NextTelLine(p, p.ta); !l.text.empty(); l = NextTelLine(p, p.ta)) {
            v.cl = l.cl;
            DrawViewLine(v, std::move(l.text));
            drawn = true;
            if (v.full) break;
        }
        if (drawn && !v.full) AddViewGap(v);
        if (!v.full && !ReaderNextPassing(p.reader)) {
            DrawEndOfLog(p, v);
            break;
        }
    }
    return shownAny;
}

}  // namespace

void RequestViewRebuild(Program& p, int code) {
    if (p.host) p.host->post(HostMessage::ViewRebuild, code, 0);
}

int32_t RebuildView(Program& p, ViewArea& v, int code, int32_t pos) {
    const uint32_t start = ViewDurationStart(p);
    p.ta.dtalt = 0;
    if (p.einst.ausgonl) {
        p.log.online.redraw = true;
        return 0;
    }
    if (!ReaderIsOpen(p.reader)) return 0;
    ClearView(p, v);

    if (ReaderEntry(p.reader).lga == 0 || ReaderPageOverwritten(p.reader)) code = kViewEnd;
    pos = std::min(pos, kScrollRange);
    if (code == kViewRedraw && pos == 0) code = kViewHome;
    if (code == kViewRedraw && pos == kScrollRange) code = kViewEnd;
    int64_t move = MoveFor(p, v, code);
    if (code == kViewRedraw && pos > 0)
        move = LogEntryCount(p.log) * pos / kScrollRange - RelativeNr(p, ReaderEntry(p.reader).nr);
    ReaderMove(p.reader, move);

    ReaderPos firstPos;
    int32_t firstNr = 0;
    int32_t result = 0;
    if (DrawEntries(p, v, firstPos, firstNr)) {
        ReaderRestore(p.reader, firstPos);
        const int64_t count = LogEntryCount(p.log);
        if (count >= 2)
            result = static_cast<int32_t>(
                std::clamp<int64_t>(kScrollRange * RelativeNr(p, firstNr) / (count - 1), 0, kScrollRange));
    }
    DrawViewDuration(p, v, start);
    return result;
}

int ScrollCode(ScrollAction action, bool shift, bool ctrl) {
    switch (action) {
        case ScrollAction::LineUp: return kViewLineUp;
        case ScrollAction::LineDown: return kViewLineDown;
        case ScrollAction::Top: return kViewHome;
        case ScrollAction::Bottom: return kViewEnd;
        case ScrollAction::PageUp:
            return shift ? (ctrl ? kViewShiftCtrlPageUp : kViewShiftPageUp)
                         : (ctrl ? kViewCtrlPageUp : kViewPageUp);
        case ScrollAction::PageDown:
            return shift ? (ctrl ? kViewShiftCtrlPageDown : kViewShiftPageDown)
                         : (ctrl ? kViewCtrlPageDown : kViewPageDown);
    }
    return kViewRedraw;
}

}  // namespace vt8
