#pragma once
// Which port numbers can be offered to the user: those whose device exists.
#include <span>
#include <string>
#include <vector>

#include "platform/port_map.h"

namespace vt8::platform {

// True when the device node exists as a character device; for the on-board
// UART nodes (/dev/ttyS*), which exist whether or not a UART is fitted, only
// when the kernel found a UART behind it.
bool portDeviceExists(const std::string& device);

// The port numbers 1..256 whose device exists, ascending (at most 256).
// Numbers in openPorts (ports a channel holds open) are listed in any case.
std::vector<int> availablePorts(const PortMap& map, std::span<const int> openPorts = {});

}  // namespace vt8::platform
