#pragma once
// The main window's commands for a channel: its emulator and port parameters
// (miEmSe1, miEmSe2) and the link test (miLinkT1, miLinkT2).
#include "core/app/program.h"
#include "ui/link/channel_form_parts.h"

class QWidget;

namespace vt8::ui {

// Opens the parameter dialog of channel 1 or 2 for the protocol mode (direct
// mode or the interface modes; nothing in other modes). On OK the channel is
// closed, and after a pause for the line initialised with the new parameters
// and reopened when online; the pause runs on a timer of mainWindow. Returns
// whether the user confirmed.
bool EmulatorPortCommand(QWidget* mainWindow, Program& p, int channel);
// The same with the devices of the ports given (tests, or a window that
// holds its port map).
bool EmulatorPortCommand(QWidget* mainWindow, Program& p, int channel, const PortDevice& device);

// Shows the link-test window; the first command creates it for its channel
// (1 or 2), and it stays bound to that channel until it is closed.
void LinkTestCommand(QWidget* mainWindow, Program& p, int channel);

}  // namespace vt8::ui
