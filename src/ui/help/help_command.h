#pragma once
// `vantor8 --help-section CONTEXT [--language ger|usa] [--quit]`: the help
// window alone, without the main window, an instance slot or settings.

namespace vt8::ui {

// Opens the help at `context` in `language` (0 German, 1 English, -1 the
// user's locale) and runs until the window closes. With `quit` it prints
// the section's heading instead and returns at once: 0 when the section is
// there, 1 with a message on stderr when the catalogue, the help file or the
// section is missing.
int RunHelpSection(int context, int language, bool quit);

}  // namespace vt8::ui
