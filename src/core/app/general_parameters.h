#pragma once
// Taking the general parameters as edited in their dialog: by what changed,
// nothing is restarted, or the channels' derived settings, the log file's
// size, or (a new data directory) the log file, the send definitions and the
// settings file. Protocol modes 3 and 4 are never taken: they run the
// terminal or the programming device on channel 1 and then return to the
// previous mode.
#include <string>

#include "core/app/program.h"
#include "core/foundation/data_directory.h"
#include "core/foundation/protocol_mode.h"

namespace vt8 {

// What the dialog hands back: the edited copy and the data directory.
struct GeneralParamsEdit {
    T_AllgPar ap{};
    std::string dataDir;  // with trailing '/'
};

enum class GeneralParamsResult {
    Unchanged,     // at most the full-scale values changed: taken, nothing restarted, no rebuild
    Declined,      // online, and going offline was declined: all but the focus and full scales dropped
    Applied,       // taken; what it needed restarted; a view rebuild requested
    NoPort,        // mode 3 or 4 chosen, but channel 1 has no port (notice 1137 shown)
    ToolRunning,   // mode 3 or 4 runs on channel 1 until EndToolMode
};

// A running terminal or programming device: its mode and the protocol mode
// to return to. The window that runs the tool keeps it until the tool closes.
struct ToolRun {
    int mode = 0;         // 3 or 4; 0 = no tool runs
    int32_t returnProt = 0;
};

// The main window's general parameters command after OK. With a new data
// directory the settings are written through `storage`.
// Modes 3 and 4 start the tool (StartToolMode) and fill `run`.
GeneralParamsResult ApplyGeneralParameters(Program& p, const GeneralParamsEdit& edit, SettingsStorage& storage,
                                           ToolRun& run);

// Mode 3 (terminal) or 4 (programming device): offline first; channel 1
// opened for the tool (300 bit/s, 7 data bits, even parity, 2 stop bits);
// `run` keeps the current mode. NoPort when channel 1 has no port or its
// port could not be opened (the mode is then the old one again).
GeneralParamsResult StartToolMode(Program& p, int mode, ToolRun& run);

// When the tool's window has closed: channel 1 closed and re-initialised
// for the mode kept, which is the protocol mode again; `run` is then empty.
// Nothing when no tool runs.
void EndToolMode(Program& p, ToolRun& run);

// Whether the emulator of channel 2 may be edited (direct mode only).
bool Emulator2Available(const Program& p);

}  // namespace vt8
