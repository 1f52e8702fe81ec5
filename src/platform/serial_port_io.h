#pragma once
// The channels' port interface on a real serial port: port numbers become
// devices through the port map.
#include <functional>
#include <string>

#include "core/foundation/port_io.h"
#include "platform/port_map.h"
#include "platform/serial_port.h"

namespace vt8::platform {

class SerialPortIo : public PortIo {
public:
    using DeviceOf = std::function<std::string(int comNumber)>;

    // Port numbers become devices through the port map.
    explicit SerialPortIo(PortMap map);
    // Port numbers become devices through a function, e.g. every number to
    // the one device a command line names.
    explicit SerialPortIo(DeviceOf deviceOf) : deviceOf_(std::move(deviceOf)) {}

    bool open(int comNumber, const LineSettings& settings, std::string& error) override;
    void close() override { port_.close(); }
    bool isOpen() const override { return port_.isOpen(); }
    bool changeSettings(const LineSettings& settings) override;
    size_t waiting() override;
    PortReadResult read(uint8_t* buffer, size_t max) override;
    size_t write(const uint8_t* data, size_t count) override;
    size_t outputQueued() override;
    std::optional<uint8_t> modemLines() override;
    void setRts(bool on) override;
    void setDtr(bool on) override;
    bool exists(int comNumber) override;
    int fd() const override { return port_.fd(); }

    const SerialPort& port() const { return port_; }

private:
    DeviceOf deviceOf_;
    SerialPort port_;
    // Kept for a port that opens later: RTS and DTR are set before opening.
    bool rts_ = false;
    bool dtr_ = false;
};

}  // namespace vt8::platform
