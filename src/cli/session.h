#pragma once
// A whole run of the engine on the command line, as the main window runs it:
// start-up with the catalogue, an instance slot, the settings and the files;
// online with the channels' ports; the main loop over the ports' readiness,
// posted messages, one-shot timers and the 55 ms tick; the close sequence.
// monitor, record and demo are this run with different options.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <poll.h>

#include "cli/cli_host.h"
#include "cli/entry_output.h"
#include "core/app/program.h"
#include "core/link/line_choice.h"

namespace vt8::cli {

struct SessionOptions {
    std::string dataDir;      // --data-dir: use this data directory, remember nothing
    std::string lockDir;      // where the instance slots are taken; empty = the usual place
    std::string sendDefFile;  // --sete
    std::string logFile;      // --log
    std::string filterFile;   // --filter: the output filter
    std::vector<std::string> portEntries;  // --port N=DEVICE
    int com[2] = {-1, -1};                 // --com1 / --com2: port numbers; -1 = as the files say
    std::string device[2];                 // --com1 / --com2 DEVICE or a positional device: mapped and chosen
    bool positionalDevices = false;        // devices named as words: a channel not named gets no port
    LineChoice line;                       // --baud ... --stations for the channels this run names
    ModeChoice mode;                       // --mode, --traffic
    std::string saveSendDefFile;           // --save-sete: the resulting send definition file
    bool statusLine = true;                // --no-status turns the terminal's status line off
    std::vector<int> startTelegrams;       // --start-telegram
    std::vector<int> startLists;           // --start-list
    int durationMs = -1;                   // --duration; -1 = until stopped
    OutputChoice output;
    bool print = true;    // print every entry that passes the output filter
    bool summary = false; // print the counts at the end
    bool dailyLog = false;  // --daily: one log per day of the month in the data directory
    int statusEveryMs = 0;  // --status-interval: a status line on stdout this often when it is no terminal
    bool listenOnly = false;  // nothing is transmitted: the senders stay idle
};

// Something else the main loop serves beside the channels (the demo's cable).
struct LoopGuest {
    std::function<void(std::vector<pollfd>&)> addFds;
    std::function<void(const pollfd&)> ready;
    std::function<int()> msUntilDue;  // -1 when nothing is due
    std::function<void()> pump;       // after each wake-up
    std::function<void(const T_Telegramm&)> logged;  // every entry the log took
    std::function<bool()> done;       // the guest wants the run to end
};

// Parses an option shared by monitor, record and demo; true when the word was
// one of them (value errors set failed). Other words are left to the caller.
class Options;
bool SessionOption(Options& o, SessionOptions& s, bool& failed);
// The help lines of those options.
extern const char* const kSessionOptionsHelp;

// Runs the whole session; returns the exit code. `configure` may change the
// records after start-up and before going online (the demo's own setup).
int RunSession(const char* command, const SessionOptions& options,
               const std::function<bool(Program&)>& configure = {}, LoopGuest* guest = nullptr);

}  // namespace vt8::cli
