/*
 * Adapts a SerialPort to the channels' PortIo interface. A port number becomes a device path
 * through deviceOf_, line settings records are converted to SerialSettings, and SerialPort's
 * outcome objects are reduced to bools, counts or optional values. RTS and DTR requests are stored
 * in members, so they also reach a port that opens later. Failed queries read as zero or nullopt
 * rather than as errors.
 */
#include "platform/serial_port_io.h"

#include <sys/ioctl.h>

#include "platform/available_ports.h"

namespace vt8::platform {

namespace {

SerialSettings ToSerial(const LineSettings& s) {
    // A negative baud from a record becomes a huge one, which the port refuses.
    return {static_cast<uint32_t>(s.baud), s.dataBits, static_cast<Parity>(s.parity), s.stopBits};
}

}  // namespace

// The map is moved into the lambda, so this object owns its own copy and does not see later
// changes to the caller's map.
SerialPortIo::SerialPortIo(PortMap map)
    : deviceOf_([m = std::move(map)](int n) { return m.device(n); }) {}

bool SerialPortIo::open(int comNumber, const LineSettings& settings, std::string& error) {
    const std::string device = deviceOf_(comNumber);
    // An empty device means the map has no entry for the number, e.g. "COM 3: no device for this
    // port number".
    if (device.empty()) {
        error = "COM " + std::to_string(comNumber) + ": no device for this port number";
        return false;
    }
    const PortOutcome o = port_.open(device, ToSerial(settings));
    if (!o.ok()) {
        error = o.message;
        return false;
    }
    // The stored wishes are applied right after the open, so a setRts or setDtr made while the
    // port was closed still takes effect.
    port_.setRts(rts_);
    port_.setDtr(dtr_);
    return true;
}

bool SerialPortIo::changeSettings(const LineSettings& settings) {
    return port_.changeSettings(ToSerial(settings)).ok();
}

size_t SerialPortIo::waiting() {
    int n = 0;
    // A closed port, a failing FIONREAD ioctl or a negative count all give 0 bytes waiting.
    if (!port_.isOpen() || ioctl(port_.fd(), FIONREAD, &n) != 0 || n < 0) return 0;
    return static_cast<size_t>(n);
}

PortReadResult SerialPortIo::read(uint8_t* buffer, size_t max) {
    const ReadOutcome o = port_.read(buffer, max);
    PortReadResult r;
    // A port that fails to read is as good as gone: closing it stops the
    // readiness events that would otherwise come without end.
    if (!o.ok()) {
        // lost is true only if the port is still open at this point; count and lineErrors keep
        // their defaults.
        r.lost = port_.isOpen();
        return r;
    }
    r.count = o.count;
    r.lineErrors = o.lineErrors;
    return r;
}

size_t SerialPortIo::write(const uint8_t* data, size_t count) {
    // Returns the count carried by the outcome, whatever the outcome's status.
    return port_.write(data, count).count;
}

size_t SerialPortIo::outputQueued() {
    const QueueOutcome o = port_.outputQueued();
    // A failed query reads as 0, the same as an empty output queue.
    return o.ok() ? o.bytes : 0;
}

std::optional<uint8_t> SerialPortIo::modemLines() {
    const ModemOutcome o = port_.modemStatus();
    // nullopt both when the query fails and when the port offers no modem status.
    if (!o.ok() || !o.available) return std::nullopt;
    return o.stateBits();
}

void SerialPortIo::setRts(bool on) {
    rts_ = on;
    if (port_.isOpen()) port_.setRts(on);
}

void SerialPortIo::setDtr(bool on) {
    dtr_ = on;
    if (port_.isOpen()) port_.setDtr(on);
}

bool SerialPortIo::exists(int comNumber) { return portDeviceExists(deviceOf_(comNumber)); }

}  // namespace vt8::platform
