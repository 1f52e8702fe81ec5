#pragma once
// The start and the end of a run: from the text catalogue to the running
// main window, the delayed step six ticks later that opens the ports, and
// the settings written when the run ends.
#include <string>
#include <vector>

#include "core/app/program.h"
#include "core/foundation/data_directory.h"

namespace vt8 {

// What the system gives the start-up.
struct StartupEnvironment {
    SystemFolders folders;
    int slot = 0;                    // instance slot taken by the caller: 1 or 2; 0 = both in use
    int defaultLanguage = 1;         // 0 for a German user locale
    SettingsStorage& storage;
    std::vector<std::string> words;  // the command line, without the program's name
};

enum class StartupResult {
    Running,      // the main window may be shown
    NoCatalogue,  // language 0 could not be loaded: the program ends with exit code 99
    NoSlot,       // two instances run already: the program ends without a window
};

// The whole start-up up to the running window: catalogue, instance slot,
// settings and their language, built-in send definitions, channel records,
// the command line, the send definition file, the log file, the element
// text file's name and the recently used files. The host and the channels'
// ports must be bound. The delayed step is due six ticks later.
StartupResult StartProgram(Program& p, const StartupEnvironment& env);

// The tick on which Tick reaches OpenUhr: applies the online state (which
// opens the ports when online) and loads the element texts.
void DelayedStartUp(Program& p);

// The end of the run: writes the settings, unless this run had no slot.
bool FinishProgram(Program& p, SettingsStorage& storage);

}  // namespace vt8
