#pragma once
// Where the tool windows of channel 1 open: horizontally centred on the main
// window, 54 pixels below its top.
#include <QWidget>

namespace vt8::ui {

inline void PlaceToolWindow(QWidget* w, const QWidget* mainWindow) {
    if (!mainWindow) return;
    const QRect m = mainWindow->frameGeometry();
    w->move(m.left() + (m.width() - w->width()) / 2, m.top() + 54);
}

}  // namespace vt8::ui
