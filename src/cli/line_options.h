#pragma once
// The line options of monitor and record: a channel's port as a device path,
// the line settings, the emulator role and the protocol mode for this run.
#include <string>

#include "cli/session.h"
#include "core/link/line_choice.h"
#include "platform/port_map.h"

namespace vt8::cli {

class Options;

// Parses --com1/--com2 (a number or a device path), --baud, --parity,
// --data-bits, --stop-bits, --mode, --hd, --station-byte, --emulate,
// --traffic, --stations, --save-sete and --no-status; true when the word was one of them (value
// errors print their message and set failed).
bool LineOption(Options& o, SessionOptions& s, bool& failed);

// A positional word of monitor/record: the device of channel 1, then of
// channel 2. False (message printed) for a third one or a channel that has
// its port already.
bool DeviceWord(const char* command, const std::string& word, SessionOptions& s);

// The port number for a device: the number the map gives it (also through
// links: /dev/serial/by-id/... finds /dev/ttyUSB0), else the lowest number
// without a device; 0 when all are taken.
int PortNumberForDevice(const platform::PortMap& map, const std::string& device);

// The message for a refused choice, in command-line words.
std::string ChoiceMessage(ChoiceError e, const Program& p, const SessionOptions& s, int channel);

extern const char* const kLineOptionsHelp;

}  // namespace vt8::cli
