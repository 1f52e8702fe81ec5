#pragma once
// A serial port on a Linux tty: raw mode, any baud rate, parity including mark
// and space, line errors and breaks learnt byte by byte, modem lines, RTS/DTR.
// Non-blocking: the host watches fd() for readiness (poll, a socket notifier)
// and calls read(). Pseudo-terminals are accepted as ports without hardware.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/line_errors.h"
#include "platform/parmrk_decoder.h"
#include "platform/serial_settings.h"

namespace vt8::platform {

enum class PortStatus {
    Ok,
    Lost,    // the device went away (adapter unplugged, peer of a pty closed)
    Failed,  // see error and message
};

struct PortOutcome {
    PortStatus status = PortStatus::Ok;
    int error = 0;        // errno when not Ok
    std::string message;  // for the user when not Ok, e.g. "/dev/ttyUSB3: No such file or directory"

    bool ok() const { return status == PortStatus::Ok; }
};

struct ReadOutcome : PortOutcome {
    size_t count = 0;        // clean data bytes placed in the buffer
    uint8_t lineErrors = 0;  // line_error bits collected since the previous read
};

struct WriteOutcome : PortOutcome {
    size_t count = 0;  // bytes handed to the driver
};

struct QueueOutcome : PortOutcome {
    size_t bytes = 0;  // bytes waiting to be sent
};

struct ModemOutcome : PortOutcome {
    bool available = false;  // false on ports without modem lines (pseudo-terminals)
    bool cts = false;
    bool dsr = false;
    bool ri = false;
    bool dcd = false;

    // The line states as bits 4..7 of the channels' modem status byte:
    // CTS 0x10, DSR 0x20, RI 0x40, DCD 0x80.
    uint8_t stateBits() const;
};

class SerialPort {
public:
    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens the device exclusively with the settings. On a pseudo-terminal,
    // settings it refuses (parity, fewer than 8 data bits) are left off.
    PortOutcome open(const std::string& device, const SerialSettings& settings);
    // New settings while open; takes effect at once, queued bytes included.
    PortOutcome changeSettings(const SerialSettings& settings);
    void close();

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::string& device() const { return device_; }
    const SerialSettings& settings() const { return settings_; }
    bool isPseudoTerminal() const { return pty_; }
    // False when the pseudo-terminal left parity and the data width off.
    bool framingApplied() const { return framingApplied_; }

    // Reads up to max clean data bytes. Lost when the device has gone.
    ReadOutcome read(uint8_t* buffer, size_t max);
    // Writes all bytes, waiting (bounded by the time the line needs for them)
    // when the driver's buffer is full.
    WriteOutcome write(const uint8_t* bytes, size_t n);
    QueueOutcome outputQueued();
    ModemOutcome modemStatus();
    PortOutcome setRts(bool on);
    PortOutcome setDtr(bool on);

private:
    PortOutcome applySettings(const SerialSettings& settings);
    PortOutcome failure(int error, const std::string& what);
    PortOutcome gone() const;
    PortOutcome setModemLine(int line, bool on);
    ErrorCounters counterGrowth();

    int fd_ = -1;
    std::string device_;
    SerialSettings settings_;
    bool pty_ = false;
    bool framingApplied_ = true;
    bool lost_ = false;
    ParmrkDecoder decoder_;

    // The driver's error counters at the previous read, where it keeps them.
    bool countersAvailable_ = false;
    ErrorCounters counters_;
};

// True for a device that is a pseudo-terminal (either side).
bool isPseudoTerminal(int fd);

}  // namespace vt8::platform
