#pragma once
// The text area below the tool bars that the online view and the log view
// draw into. It keeps what it shows as a list of lines with their places and
// colours, and the window paints that list; no toolkit is involved here.
// All positions are pixels of the window's client area.
#include <cstdint>
#include <string>
#include <vector>

#include "core/foundation/colour_index.h"
#include "core/foundation/settings_record.h"

namespace vt8 {

struct Program;

struct ViewLine {
    std::string text;  // UTF-8, drawn at x = 10
    T_FarbIndex cl{};  // font colour fg, background hg (drawn opaque)
    int32_t y = 0;     // top of the line
    bool bold = false; // heading lines: bold and one point larger
};

struct ViewArea {
    // Given by the window (LayoutView).
    int32_t h = 16;          // line height of the view font
    int32_t areaTop = 0;     // height of the control bar: the area starts below it
    int32_t gridBottom = 0;  // bottom edge of the status grid (online view)
    int32_t bottom = 0;      // client height less the status bar
    int32_t gap = 0;         // blank space between telegrams
    // Where drawing stands.
    int32_t top = 0;    // first telegram line
    int32_t limit = 0;  // end of the last whole line below top
    int32_t y = 0;      // next line
    bool full = false;  // the next line would not fit
    T_FarbIndex cl{};          // colour pair the next line is drawn in
    T_FarbIndex background{};  // pair the area was last filled with
    std::vector<ViewLine> lines;
    uint32_t changes = 0;  // grows with every change, so a window repaints only after one
};

// Takes the window's measures; the gap follows the colour block's
// percentage of the line height.
void LayoutView(const T_Einst& einst, ViewArea& v, int32_t lineHeight, int32_t areaTop,
                int32_t gridBottom, int32_t bottom);

// Empties the area in the main window's colours and, in the online view,
// draws its two heading lines; sets top and limit.
void ClearView(const Program& p, ViewArea& v);

// Draws one line at y in the current colours (wrapping to top when it would
// pass the bottom) and moves y on by a line.
void DrawViewLine(ViewArea& v, std::string text, bool bold = false);

// Moves y on by the gap between telegrams.
void AddViewGap(ViewArea& v);

// Moves the lines between top + o and y up by o (those above top + o leave
// the area) and y with them.
void ScrollViewUp(ViewArea& v, int32_t o);

// With the switch "t2": the milliseconds since startMs and the longest so
// far, as a line "d max: d tmax ".
void DrawViewDuration(Program& p, ViewArea& v, uint32_t startMs);

// The millisecond counter when the switch "t2" is given, else 0.
uint32_t ViewDurationStart(const Program& p);

}  // namespace vt8
