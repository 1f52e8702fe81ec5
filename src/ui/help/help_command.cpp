/*
 * Runs the help window alone from the command line: a fresh Program gets only the program folder
 * and a catalogue, ShowHelp opens the section, and then either the Qt event loop runs until the
 * window closes or, with quit, the file is read again to print the section's heading.
 */
#include "ui/help/help_command.h"

#include <QApplication>
#include <cstdio>
#include <memory>

#include "core/app/help_file.h"
#include "core/app/language.h"
#include "core/foundation/catalogue.h"
#include "platform/locale_language.h"
#include "platform/paths.h"
#include "ui/help/help_window.h"

namespace vt8::ui {

int RunHelpSection(int context, int language, bool quit) {
    auto p = std::make_unique<Program>();
    p->av.ProgDir = platform::ThisProgramsFolders().progDir;
    const int lang = language >= 0 ? language : platform::DefaultLanguage();
    // Without a host the loader's message is not shown; it is said here.
    if (!LoadLanguage(*p, lang)) {
        std::fprintf(stderr, "vantor8: the text catalogue %s cannot be read\n",
                     CatalogueFileName(p->av.ProgDir, lang).c_str());
        return 1;
    }
    // A null parent makes the window belong to the active modal widget, or to no window at all.
    const HelpShown shown = ShowHelp(nullptr, *p, context);
    if (quit) {
        const std::string file = HelpFileName(p->av.TxtList, p->av.ProgDir);
        if (shown == HelpShown::NoFile) {
            std::fprintf(stderr, "vantor8: the help file %s cannot be read\n", file.c_str());
            return 1;
        }
        // ShowHelp reports only the outcome, so the heading needs a second read and search of the
        // file.
        const std::optional<std::string> html = ReadHelpFile(file);
        const std::optional<HelpSection> section = html ? FindHelpSection(*html, context) : std::nullopt;
        if (shown == HelpShown::NoSection || !section) {
            std::fprintf(stderr, "vantor8: the help file %s has no section for help context %d\n", file.c_str(),
                         context);
            return 1;
        }
        std::printf("%s\n", section->heading.c_str());
        return 0;
    }
    return QApplication::exec();
}

}  // namespace vt8::ui
