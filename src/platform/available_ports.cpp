#include "platform/available_ports.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace vt8::platform {

namespace {

// The kernel's port type of a ttyS line; 0 (PORT_UNKNOWN) means no UART.
// Read from sysfs, which needs no open (opening would raise DTR on a live
// line); when sysfs lacks it, asked of the device itself.
bool uartFitted(const std::string& name, const std::string& device) {
    std::ifstream typeFile("/sys/class/tty/" + name + "/type");
    int type = 0;
    if (typeFile >> type) return type != PORT_UNKNOWN;

    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    serial_struct info{};
    const bool fitted = ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type != PORT_UNKNOWN;
    ::close(fd);
    return fitted;
}

}  // namespace

bool portDeviceExists(const std::string& device) {
    struct stat st {};
    if (device.empty() || stat(device.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return false;
    std::error_code ec;
    const std::string name = std::filesystem::canonical(device, ec).filename().string();
    if (ec) return false;
    if (name.starts_with("ttyS")) return uartFitted(name, device);
    return true;
}

std::vector<int> availablePorts(const PortMap& map, std::span<const int> openPorts) {
    std::vector<int> numbers;
    for (int n = 1; n <= kMaxPortNumber; ++n) {
        const bool open = std::find(openPorts.begin(), openPorts.end(), n) != openPorts.end();
        if (open || portDeviceExists(map.device(n))) numbers.push_back(n);
    }
    return numbers;
}

}  // namespace vt8::platform
