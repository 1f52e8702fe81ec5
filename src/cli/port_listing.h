#pragma once
// The machine's serial ports as `vantor8-cli ports` names them: the port map
// the program uses and a line about each port's adapter.
#include <string>
#include <vector>

#include "platform/port_map.h"
#include "platform/serial_port_list.h"

namespace vt8::cli {

// The port map of the data directory `dataDir` (empty: the one the program
// uses, from its configuration, else the default), then VANTOR8_PORTS.
// Problems with entries are appended to problems.
platform::PortMap UsersPortMap(std::string dataDir, std::vector<std::string>& problems);

// "FTDI FT232R USB UART (0403:6001, serial A1B2C3)"; the driver when sysfs
// names no adapter.
std::string AdapterText(const platform::SerialPortRecord& r);

}  // namespace vt8::cli
