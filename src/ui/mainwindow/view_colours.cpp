/*
 * Turns colour table entries into QColors: an entry with a desktop role takes that role's colour
 * from the given palette, and a Fixed entry uses its stored RGB. ForegroundOf and BackgroundOf
 * look up the two entries of a colour pair and convert each in the same way.
 */
#include "ui/mainwindow/view_colours.h"

namespace vt8::ui {

QColor TableColour(const ColourEntry& e, const QPalette& palette) {
    switch (e.role) {
        case ColourRole::Fixed: break;
        case ColourRole::WindowBackground: return palette.color(QPalette::Base);
        case ColourRole::WindowText: return palette.color(QPalette::Text);
        case ColourRole::MenuBackground: return palette.color(QPalette::Window);
        // The active and inactive captions are the highlight colour of the palette's active and
        // inactive groups.
        case ColourRole::ActiveCaption: return palette.color(QPalette::Active, QPalette::Highlight);
        case ColourRole::InactiveCaption: return palette.color(QPalette::Inactive, QPalette::Highlight);
    }
    // Reached by Fixed and by any role the switch does not list.
    return QColor(e.rgb.r, e.rgb.g, e.rgb.b);
}

QColor ForegroundOf(T_FarbIndex pair, const QPalette& palette) { return TableColour(ForegroundColour(pair), palette); }
QColor BackgroundOf(T_FarbIndex pair, const QPalette& palette) { return TableColour(BackgroundColour(pair), palette); }

}  // namespace vt8::ui
