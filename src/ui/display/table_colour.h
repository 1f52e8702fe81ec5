#pragma once
// The colour table's entries as Qt colours: the fixed ones as they are, the
// desktop's colours (15..19) from the palette's roles, so that a dark theme
// stays readable.
#include <QColor>
#include <QPalette>

#include "core/foundation/colour_index.h"

namespace vt8::ui {

QColor TableColour(int index, const QPalette& palette);
QColor PairForeground(T_FarbIndex pair, const QPalette& palette);
QColor PairBackground(T_FarbIndex pair, const QPalette& palette);

}  // namespace vt8::ui
