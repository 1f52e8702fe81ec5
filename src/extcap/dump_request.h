#pragma once
// What Wireshark (or a user) asks of vantor8dump, read from its command line:
// one of the extcap steps, the interface, the capture's fifo and control
// pipes, and the options of the interface's configuration dialog.
#include <optional>
#include <string>

#include "cli/commands.h"
#include "cli/session.h"

namespace vt8::dump {

enum class DumpStep { None, Interfaces, Dlts, Config, Capture, Help, Version };

// The dialog's defaults, which a capture takes for an option not given:
// Wireshark passes only what the user set.
inline constexpr int32_t kDefaultBaud = 9600;
inline constexpr int32_t kDefaultParity = 2;  // even
inline constexpr int32_t kDefaultDataBits = 8;
inline constexpr int32_t kDefaultStopBits = 1;
inline constexpr int32_t kDefaultMode = 2;  // direct: the port is the line
inline constexpr int32_t kDefaultHd = 2;
inline constexpr bool kDefaultStationByte = true;
inline constexpr int32_t kDefaultFunction = 0;  // listen only
inline constexpr int32_t kDefaultTraffic = 0;   // spontaneous
inline constexpr const char* kDefaultStations = "1";

struct DumpRequest {
    DumpStep step = DumpStep::None;
    std::string interface;   // --extcap-interface
    std::string fifo;        // --fifo: where the capture goes
    std::string controlIn;   // --extcap-control-in: Wireshark's messages to us
    std::string controlOut;  // --extcap-control-out: ours to Wireshark
    std::optional<std::string> captureFilter;  // --extcap-capture-filter
    std::optional<int> secondPort;             // --com2: port number of channel 2 (0 = none)
    cli::SessionOptions session;               // line, emulator, mode and --log
};

// Reads the command line into r (the dialog's defaults first); kExitOk, or the
// exit code after one line on stderr saying what is wrong.
int ReadDumpRequest(const cli::Args& args, DumpRequest& r);

// The --help text.
extern const char* const kDumpUsage;

}  // namespace vt8::dump
