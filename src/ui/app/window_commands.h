#pragma once
// Where the main window's menu items meet the dialogs and windows that serve
// them: one line per command, and what the window does after each.
#include "core/app/program.h"
#include "core/foundation/data_directory.h"

namespace vt8::ui {

class MainWindow;

void ConnectCommands(MainWindow& w, Program& p, SettingsStorage& storage);

}  // namespace vt8::ui
