/*
 * Builds the Qt application object from the command line and returns exit code 0.
 */
#include "ui/app/run_desktop.h"

#include <QApplication>

namespace vt8::ui {

int RunDesktop(int argc, char** argv) {
    QApplication app(argc, argv);
    return 0;
}

}  // namespace vt8::ui
