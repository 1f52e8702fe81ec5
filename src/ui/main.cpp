// vantor8: the desktop program.
#include "ui/app/desktop.h"

int main(int argc, char** argv) { return vt8::ui::RunDesktop(argc, argv); }
