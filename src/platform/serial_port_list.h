#pragma once
// The serial ports of the machine as records, for the command line's `ports`
// and the desktop program's port list: each port number whose device exists,
// with what sysfs tells about it (driver, USB adapter) and whether a process
// holds it open.
#include <string>
#include <vector>

#include "platform/port_map.h"

namespace vt8::platform {

struct SerialPortRecord {
    int number = 0;            // the port number of the port map
    std::string device;        // as the map names it
    std::string realDevice;    // the device node behind links (/dev/ttyUSB0 for a by-id link)
    std::string kind;          // "uart", "usb", "acm", "pty" or "other"
    std::string driver;        // the kernel driver, from sysfs; empty when unknown
    std::string usbId;         // "0403:6001" for a USB adapter, else empty
    std::string manufacturer;  // of the USB adapter, from sysfs
    std::string product;
    std::string serial;
    bool inUse = false;        // a process holds it open, or a UUCP lock file names it
    std::string user;          // "name (pid N)" of the holder when known
};

// Where the listing looks; tests point them at a fake tree.
struct SystemRoots {
    std::string sys = "/sys";
    std::string proc = "/proc";
    std::vector<std::string> lockDirs = {"/run/lock", "/var/lock"};
};

// Driver and USB adapter (the first parent of the tty's device with idVendor)
// of /sys/class/tty/<ttyName>, where sysfs has them.
void addSysfsFacts(const std::string& sysRoot, const std::string& ttyName, SerialPortRecord& r);

// The ports of the map whose device exists (as availablePorts finds them), ascending.
std::vector<SerialPortRecord> listSerialPorts(const PortMap& map, const SystemRoots& roots = {});

}  // namespace vt8::platform
