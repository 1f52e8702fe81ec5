#pragma once
// The desktop program from its command line to its exit code.
namespace vt8::ui {

int RunDesktop(int argc, char** argv);

}  // namespace vt8::ui
