#pragma once
// The port a command works on: a device path (--port) or a COM number
// (--com) looked up in the port map.
#include <string>

namespace vt8::cli {

// The device for --port DEVICE or --com NUMBER (exactly one of them given:
// device non-empty or com > 0). Empty, with the reason in error, when there
// is none.
std::string PortDevice(const std::string& device, int com, std::string& error);

}  // namespace vt8::cli
