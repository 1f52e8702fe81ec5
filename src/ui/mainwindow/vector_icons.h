#pragma once
// The images of the LED and button tool bars, drawn as vector shapes at
// whatever size and pixel ratio the screen asks for, so they stay sharp on
// high-DPI screens.
#include <QIcon>

namespace vt8::ui {

enum class LedKind { Receive, Transmit };
// A LED lit or dark: receive green, transmit red.
QIcon LedIcon(LedKind kind, bool lit);
// The online button: a plug, joined when online.
QIcon OnlineIcon(bool online);
// The view button: lines of a log (log view) or lines with a heading and a
// grid (online view).
QIcon ViewIcon(bool onlineView);

}  // namespace vt8::ui
