#include "ui/app/window_commands.h"

#include <memory>

#include "core/app/general_parameters.h"
#include "ui/display/colour_dialog.h"
#include "ui/general/general_parameters_dialog.h"
#include "ui/general/info_window.h"
#include "ui/general/options_dialog.h"
#include "ui/log/log_commands.h"
#include "ui/send/send_editor_commands.h"
#include "ui/mainwindow/main_window.h"

namespace vt8::ui {

void ConnectCommands(MainWindow& w, Program& p, SettingsStorage& storage) {
    MainWindow* window = &w;
    w.setCommand("miAllg", [window, &p, &storage] {
        const GeneralParametersOutcome o = GeneralParametersCommand(window, p, storage);
        if (o.result == GeneralParamsResult::Applied) window->applyProtocolMode();
        window->action("miEmSe2")->setEnabled(Emulator2Available(p));
    });
    w.setCommand("miOpt", [window, &p] {
        if (OptionsCommand(window, p)) window->applyShortcuts();
    });
    w.setCommand("aAFilter", [window, &p] { FilterCommand(window, p, false); });
    w.setCommand("miLFilter", [window, &p] { FilterCommand(window, p, true); });
    w.setCommand("miLogDrucken", [window, &p] { PrintCommand(window, p); });
    for (int n = 1; n <= 12; ++n) {
        w.setCommand(QString("aPaTe%1").arg(n), [window, &p, n] { EditSendTelegramCommand(window, p, n); });
        w.setCommand(QString("aPaLi%1").arg(n), [window, &p, n] { EditSendListCommand(window, p, n); });
    }
    w.setCommand("miVersion", [window, &p] { InfoCommand(window, p); });
    w.setCommand("miTelSize", [window, &p] {
        if (ColoursCommand(window, p)) window->applyViewFont();
    });
}

}  // namespace vt8::ui
