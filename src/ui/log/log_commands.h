#pragma once
// The main window's commands for the filters and for printing the log.
class QWidget;

namespace vt8 {
struct Program;
}

namespace vt8::ui {

// aAFilter (logFilter false) and miLFilter (true): the filter dialog on a
// copy of the filter; on OK the filter is stored, switched on exactly when it
// defines something, its display refreshed and the view rebuilt. True on OK.
bool FilterCommand(QWidget* mainWindow, Program& p, bool logFilter);

// miLogDrucken: the print and export dialog; true when it ended with OK
// (the output ran, to its end or until cancelled).
bool PrintCommand(QWidget* mainWindow, Program& p);

}  // namespace vt8::ui
