#pragma once
// The engine's PortIo on a serial device: port numbers are turned into device
// paths by a function (the port map, or one fixed device for a command line
// that names it).
#include <functional>
#include <string>

#include "core/link/port_io.h"
#include "platform/serial_port.h"

namespace vt8::platform {

class DevicePort : public PortIo {
public:
    explicit DevicePort(std::function<std::string(int)> deviceOf) : deviceOf_(std::move(deviceOf)) {}

    bool open(int comNumber, const LineSettings& settings, std::string& error) override;
    void close() override { port_.close(); }
    bool isOpen() const override { return port_.isOpen(); }
    bool changeSettings(const LineSettings& settings) override;
    size_t waiting() override;
    PortReadResult read(uint8_t* buffer, size_t max) override;
    size_t write(const uint8_t* data, size_t count) override;
    size_t outputQueued() override;
    std::optional<uint8_t> modemLines() override;
    void setRts(bool on) override { port_.setRts(on); }
    void setDtr(bool on) override { port_.setDtr(on); }
    bool exists(int comNumber) override;
    int fd() const override { return port_.fd(); }

    SerialPort& serial() { return port_; }

private:
    std::function<std::string(int)> deviceOf_;
    SerialPort port_;
};

SerialSettings ToSerialSettings(const LineSettings& s);

}  // namespace vt8::platform
