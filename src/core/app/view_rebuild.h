#pragma once
// The log view: a window onto the log, rebuilt completely on every request
// from the entry the reader stands on, moved first by a navigation code.
#include <cstdint>

#include "core/display/view_area.h"

namespace vt8 {

struct Program;

// Navigation codes of a rebuild request. 1 = time column changed, 2..8 =
// output format changed to that format; 0 = simply redraw (or go to the
// thumb position given with it).
enum ViewCode : int {
    kViewRedraw = 0,
    kViewTimeColumn = 1,
    kViewPageUp = 33,
    kViewPageDown = 34,
    kViewEnd = 35,
    kViewHome = 36,
    kViewLineUp = 38,
    kViewLineDown = 40,
    kViewCtrlPageUp = 545,
    kViewCtrlPageDown = 546,
    kViewShiftCtrlPageUp = 1057,
    kViewShiftCtrlPageDown = 1058,
    kViewShiftPageUp = 1569,
    kViewShiftPageDown = 1570,
};

// The scroll bar's position runs 0..1000; a rebuild without one takes -1.
constexpr int32_t kNoThumb = -1;
constexpr int32_t kScrollRange = 1000;

// Asks the host for a rebuild with that code on its main loop.
void RequestViewRebuild(Program& p, int code);

// Rebuilds the log view: moves the reader by the code (or to the thumb
// position pos, 0..1000, with code 0), draws from there until the area is
// full and leaves the reader on the first entry shown. Returns the scroll
// bar position of that entry. In the online view it only asks that view for
// a redraw and returns 0.
int32_t RebuildView(Program& p, ViewArea& v, int code, int32_t pos);

enum class ScrollAction { LineUp, LineDown, PageUp, PageDown, Top, Bottom };

// The code for a scroll bar action or key with its modifiers.
int ScrollCode(ScrollAction action, bool shift, bool ctrl);

}  // namespace vt8
