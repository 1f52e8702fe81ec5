#pragma once
// vantor8dump's interfaces as Wireshark lists them: the built-in demo link
// and each serial port of the port map, named by its port number so that a
// stored configuration stays with the number the user knows.
#include <optional>
#include <string>
#include <vector>

#include "platform/port_map.h"
#include "platform/serial_port_list.h"

namespace vt8::dump {

inline constexpr const char* kDemoInterface = "vantor8-demo";
inline constexpr const char* kPortInterfacePrefix = "vantor8-port";
inline constexpr int kLinkTypeSerial = 250;

struct DumpInterface {
    std::string name;     // vantor8-demo, vantor8-port33
    int port = 0;         // the port number; 0 for the demo
    std::string device;   // the port's device
};

// The interface a name stands for: the demo, or a port number of the map
// with a device; nothing for any other name.
std::optional<DumpInterface> FindInterface(const std::string& name, const platform::PortMap& map);

// Text for a field of an extcap line: no braces, no control characters.
std::string ExtcapText(const std::string& text);

// The lines of --extcap-interfaces: the program, the demo, the ports found
// and the toolbar's Log button.
std::string InterfaceLines(const std::vector<platform::SerialPortRecord>& ports, const char* version);

// The line of --extcap-dlts.
std::string DltLines();

// The lines of --extcap-config for an interface: the line, protocol and
// emulator options of a port (the second port chosen among `ports`, the bit
// rates from `bauds`), and the log of every interface.
std::string ConfigLines(const DumpInterface& interface, const std::vector<int32_t>& bauds,
                        const std::vector<platform::SerialPortRecord>& ports);

}  // namespace vt8::dump
