/*
 * Binds the main window's named actions to the engine's dialog commands. Each lambda keeps the
 * window pointer and holds the program and storage by reference, so both must outlive the window's
 * commands. After a command reports a change, the window reapplies what that change touches:
 * protocol mode, shortcuts or view font. The general parameters may hand channel 1 to a tool
 * window, so the second emulator's enabled state is refreshed after that command and again when
 * the tool window closes.
 */
#include "ui/app/window_commands.h"

#include <memory>

#include "core/app/general_parameters.h"
#include "core/app/help_contexts.h"
#include "ui/display/colour_dialog.h"
#include "ui/general/general_parameters_dialog.h"
#include "ui/general/info_window.h"
#include "ui/general/options_dialog.h"
#include "ui/help/help_window.h"
#include "ui/link/channel_commands.h"
#include "ui/log/log_commands.h"
#include "ui/progdevice/tool_windows.h"
#include "ui/send/send_editor_commands.h"
#include "ui/mainwindow/main_window.h"

namespace vt8::ui {

void ConnectCommands(MainWindow& w, Program& p, SettingsStorage& storage) {
    MainWindow* window = &w;
    // Applied only reapplies the protocol mode; ToolRunning also opens the tool's window, which
    // holds channel 1 until it is closed.
    w.setCommand("miAllg", [window, &p, &storage] {
        const GeneralParametersOutcome o = GeneralParametersCommand(window, p, storage);
        if (o.result == GeneralParamsResult::Applied) window->applyProtocolMode();
        if (o.result == GeneralParamsResult::ToolRunning) {
            // The tool's window takes channel 1 itself and gives the previous
            // protocol mode back when it closes.
            ToolRun run = o.tool;
            // The mode is copied before EndToolMode is handed the run, and it then picks the
            // window to open.
            const int mode = run.mode;
            EndToolMode(p, run);
            auto closed = [window, &p] {
                window->applyProtocolMode();
                window->action("miEmSe2")->setEnabled(Emulator2Available(p));
            };
            // Mode 3 opens the terminal window, and any other mode opens the ProgDevice window;
            // both call `closed` on closing.
            if (mode == 3) OpenTerminalWindow(window, p, closed);
            else OpenProgDeviceWindow(window, p, closed);
            window->applyProtocolMode();
        }
        window->action("miEmSe2")->setEnabled(Emulator2Available(p));
    });
    w.setCommand("miOpt", [window, &p] {
        if (OptionsCommand(window, p)) window->applyShortcuts();
    });
    w.setCommand("miEmSe1", [window, &p] { EmulatorPortCommand(window, p, 1); });
    w.setCommand("miEmSe2", [window, &p] { EmulatorPortCommand(window, p, 2); });
    w.setCommand("miLinkT1", [window, &p] { LinkTestCommand(window, p, 1); });
    w.setCommand("miLinkT2", [window, &p] { LinkTestCommand(window, p, 2); });
    // The starting state, set once here; afterwards only the miAllg command updates it.
    w.action("miEmSe2")->setEnabled(Emulator2Available(p));
    w.setCommand("aAFilter", [window, &p] { FilterCommand(window, p, false); });
    w.setCommand("miLFilter", [window, &p] { FilterCommand(window, p, true); });
    w.setCommand("miLogDrucken", [window, &p] { PrintCommand(window, p); });
    // Gives twelve actions for send telegrams (aPaTe1 to aPaTe12) and twelve for send lists
    // (aPaLi1 to aPaLi12), each capturing its n by value.
    for (int n = 1; n <= 12; ++n) {
        w.setCommand(QString("aPaTe%1").arg(n), [window, &p, n] { EditSendTelegramCommand(window, p, n); });
        w.setCommand(QString("aPaLi%1").arg(n), [window, &p, n] { EditSendListCommand(window, p, n); });
    }
    w.setCommand("miVersion", [window, &p] { InfoCommand(window, p); });
    w.setCommand("miHelp2", [window, &p] { ShowHelp(window, p, kHelpContents); });
    w.setCommand("aHelpF1", [window, &p] { ShowHelp(window, p, kHelpMainWindow); });
    w.setCommand("miTelSize", [window, &p] {
        if (ColoursCommand(window, p)) window->applyViewFont();
    });
}

}  // namespace vt8::ui
