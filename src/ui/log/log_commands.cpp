/*
 * Entry points for menu commands: FilterCommand edits a copy of the log or output filter and
 * stores it through StoreEditedFilter only on OK, and PrintCommand reports whether the print
 * dialog was accepted.
 */
#include "ui/log/log_commands.h"

#include "core/app/filter_commands.h"
#include "core/app/program.h"
#include "ui/log/filter_dialog.h"
#include "ui/log/print_dialog.h"

namespace vt8::ui {

bool FilterCommand(QWidget* mainWindow, Program& p, bool logFilter) {
    T_Filter f = logFilter ? p.ap.lflt : p.ap.aflt;
    if (!EditFilter(mainWindow, p, logFilter, f)) return false;
    StoreEditedFilter(p, logFilter, f);
    return true;
}

bool PrintCommand(QWidget* mainWindow, Program& p) {
    PrintDialog d(mainWindow, p);
    return d.exec() == QDialog::Accepted;
}

}  // namespace vt8::ui
