/*
 * Turns colour table entries and colour pairs into QColors. Entries with a desktop role read the
 * given palette, with the caption roles taken from the Active or Inactive highlight. Fixed entries
 * use their stored RGB.
 */
#include "ui/display/table_colour.h"

#include "core/display/colour_table.h"

namespace vt8::ui {

namespace {

QColor FromEntry(const ColourEntry& e, const QPalette& palette) {
    switch (e.role) {
        case ColourRole::WindowBackground: return palette.color(QPalette::Base);
        case ColourRole::WindowText: return palette.color(QPalette::Text);
        case ColourRole::MenuBackground: return palette.color(QPalette::Window);
        case ColourRole::ActiveCaption: return palette.color(QPalette::Active, QPalette::Highlight);
        case ColourRole::InactiveCaption: return palette.color(QPalette::Inactive, QPalette::Highlight);
        // Fixed, and any role not listed, leaves the switch and falls through to the entry's RGB
        // values.
        case ColourRole::Fixed: break;
    }
    return QColor(e.rgb.r, e.rgb.g, e.rgb.b);
}

}  // namespace

QColor TableColour(int index, const QPalette& palette) { return FromEntry(ColourTableEntry(index), palette); }

QColor PairForeground(T_FarbIndex pair, const QPalette& palette) {
    return FromEntry(ForegroundColour(pair), palette);
}

QColor PairBackground(T_FarbIndex pair, const QPalette& palette) {
    return FromEntry(BackgroundColour(pair), palette);
}

}  // namespace vt8::ui
