/*
 * Keeps the view as a list of placed lines that the window paints. ClearView empties the list and
 * sets top and limit from the measures LayoutView stored, so LayoutView comes first. DrawViewLine
 * places lines one height apart; it wraps back to top at the bottom and replaces any line already
 * drawn at that height. ScrollViewUp shifts lines up to make room. Every change increments
 * changes, so the window repaints only after one.
 */
#include "core/display/view_area.h"

#include <algorithm>
#include <vector>

#include "core/app/program.h"
#include "core/display/colour_table.h"
#include "core/display/view_texts.h"
#include "core/foundation/settings_file.h"
#include "core/foundation/shared_routines.h"

namespace vt8 {

namespace {

constexpr int32_t kHeadingMargin = 6;
constexpr int kStatusWidth = 80;

}  // namespace

void LayoutView(const T_Einst& einst, ViewArea& v, int32_t lineHeight, int32_t areaTop,
                int32_t gridBottom, int32_t bottom) {
    // At least one pixel, so the division in ClearView cannot divide by zero and each drawn line
    // moves y on.
    v.h = std::max(lineHeight, 1);
    v.areaTop = areaTop;
    v.gridBottom = gridBottom;
    v.bottom = bottom;
    // Kept between none and ten lines, so that drawing always moves down the area.
    v.gap = std::clamp(einst.farb.leerzl, 0, kMaxGapPercent) * v.h / 100;
    v.y = v.top;
}

void ClearView(const Program& p, ViewArea& v) {
    ++v.changes;
    v.lines.clear();
    v.cl = v.background = p.einst.farb.fi[kHeadingPair];
    v.y = v.areaTop + kHeadingMargin;
    if (p.einst.ausgonl) {
        v.y = v.gridBottom + kHeadingMargin;
        // The status line is padded to 80 characters and drawn bold.
        DrawViewLine(v, PadLeft(ViewStatusText(p), kStatusWidth), true);
        v.y += 6;
        DrawViewLine(v, ColumnHeadingText(p.av.TxtList, p.einst));
        v.y += 3;
    }
    v.top = v.y;
    // limit counts whole lines only: top 40, bottom 300 and h 16 give 40 + 16 * 16 = 296.
    v.limit = v.top + v.h * ((v.bottom - v.top) / v.h);
    v.full = false;
}

void DrawViewLine(ViewArea& v, std::string text, bool bold) {
    // A line that would pass the bottom goes back to top instead.
    if (v.y + v.h > v.bottom) v.y = v.top;
    const int32_t y = v.y;
    const int32_t h = v.h;
    ++v.changes;
    // Any line whose band overlaps [y, y + h) is removed, so after a wrap the new line replaces
    // the old one there.
    std::erase_if(v.lines, [&](const ViewLine& l) { return l.y < y + h && l.y + h > y; });
    v.lines.push_back({std::move(text), v.cl, y, bold});
    v.y += v.h;
    // full is set here and by AddViewGap, and reset only by ClearView.
    if (v.y + v.h > v.bottom) v.full = true;
}

void AddViewGap(ViewArea& v) {
    v.y += v.gap;
    if (v.y + v.h > v.bottom) v.full = true;
}

void ScrollViewUp(ViewArea& v, int32_t o) {
    if (o <= 0) return;
    ++v.changes;
    const int32_t top = v.top;
    const int32_t end = v.y;
    // Lines within the top o pixels are dropped. Those from top + o up to y move up by o.
    std::erase_if(v.lines, [&](const ViewLine& l) { return l.y >= top && l.y < top + o; });
    for (ViewLine& l : v.lines)
        if (l.y >= top + o && l.y < end) l.y -= o;
    v.y -= o;
}

uint32_t ViewDurationStart(const Program& p) {
    return p.av.t2 && p.host ? p.host->msCounter() : 0;
}

void DrawViewDuration(Program& p, ViewArea& v, uint32_t startMs) {
    if (!p.av.t2 || !p.host) return;
    // Unsigned subtraction gives the right duration even when the counter wraps between the two
    // readings.
    const uint32_t d = p.host->msCounter() - startMs;
    p.av.tmax = std::max(p.av.tmax, d);
    DrawViewLine(v, "d max: " + std::to_string(d) + " " + std::to_string(p.av.tmax) + " ");
}

}  // namespace vt8
