/*
 * Adapts a SerialPort to the engine's PortIo. open and exists turn a port number into a device
 * path through the function given at construction, and settings pass through ToSerialSettings. The
 * reading, writing, queue and modem methods answer 0 or nothing while the port is closed.
 */
#include "platform/device_port.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace vt8::platform {

SerialSettings ToSerialSettings(const LineSettings& s) {
    SerialSettings out;
    // A zero or negative baud becomes 0. The parity number is cast straight onto Parity, so the
    // two enumerations have to keep the same order.
    out.baud = s.baud > 0 ? static_cast<uint32_t>(s.baud) : 0;
    out.dataBits = s.dataBits;
    out.parity = static_cast<Parity>(s.parity);
    out.stopBits = s.stopBits;
    return out;
}

bool DevicePort::open(int comNumber, const LineSettings& settings, std::string& error) {
    const std::string device = deviceOf_ ? deviceOf_(comNumber) : std::string();
    if (device.empty()) {
        error = "COM " + std::to_string(comNumber) + " has no device";
        return false;
    }
    const PortOutcome o = port_.open(device, ToSerialSettings(settings));
    if (!o.ok()) error = o.message;
    return o.ok();
}

bool DevicePort::changeSettings(const LineSettings& settings) {
    return port_.changeSettings(ToSerialSettings(settings)).ok();
}

size_t DevicePort::waiting() {
    int n = 0;
    // FIONREAD gives the bytes already received; a failed call or a negative count reports 0
    // rather than an error.
    if (!port_.isOpen() || ::ioctl(port_.fd(), FIONREAD, &n) != 0 || n < 0) return 0;
    return static_cast<size_t>(n);
}

PortReadResult DevicePort::read(uint8_t* buffer, size_t max) {
    PortReadResult r;
    if (!port_.isOpen()) return r;
    const ReadOutcome o = port_.read(buffer, max);
    r.count = o.count;
    r.lineErrors = o.lineErrors;
    r.lost = o.status == PortStatus::Lost;
    return r;
}

size_t DevicePort::write(const uint8_t* data, size_t count) {
    if (!port_.isOpen()) return 0;
    return port_.write(data, count).count;
}

size_t DevicePort::outputQueued() {
    if (!port_.isOpen()) return 0;
    const QueueOutcome o = port_.outputQueued();
    return o.ok() ? o.bytes : 0;
}

std::optional<uint8_t> DevicePort::modemLines() {
    if (!port_.isOpen()) return std::nullopt;
    const ModemOutcome o = port_.modemStatus();
    if (!o.ok() || !o.available) return std::nullopt;
    return o.stateBits();
}

bool DevicePort::exists(int comNumber) {
    const std::string device = deviceOf_ ? deviceOf_(comNumber) : std::string();
    if (device.empty()) return false;
    // Presence is tested by opening the device, so a device that is there but busy or not
    // permitted reports false; O_NONBLOCK keeps the open from waiting for a carrier.
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

}  // namespace vt8::platform
