#pragma once
// The colour table's entries as Qt colours. The desktop's colours (window
// background and text, menu, captions) come from the palette, so that a dark
// theme keeps the view readable.
#include <QColor>
#include <QPalette>

#include "core/display/colour_table.h"

namespace vt8::ui {

QColor TableColour(const ColourEntry& e, const QPalette& palette);
QColor ForegroundOf(T_FarbIndex pair, const QPalette& palette);
QColor BackgroundOf(T_FarbIndex pair, const QPalette& palette);

}  // namespace vt8::ui
