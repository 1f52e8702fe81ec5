#pragma once
// The main window's entries to the tools on channel 1: the programming device
// (protocol mode 4) and the system terminal (mode 3). Each sets the mode,
// opens channel 1 with the tool's line settings and shows its window (modal,
// without blocking the caller); when the window closes, channel 1 is closed,
// the previous mode is back and `closed` runs. The caller goes offline
// first. Returns the window, or null when channel 1 has no port (notice 1137)
// or its port cannot be opened (notice 1208); `closed` then does not run.
#include <functional>

class QDialog;
class QWidget;

namespace vt8 {
struct Program;
}

namespace vt8::ui {

QDialog* OpenProgDeviceWindow(QWidget* mainWindow, Program& p, std::function<void()> closed);
QDialog* OpenTerminalWindow(QWidget* mainWindow, Program& p, std::function<void()> closed);

}  // namespace vt8::ui
