#pragma once
// The engine's view of one serial port. The platform layer implements it on
// termios; tests implement it in memory. A channel owns one through T_ComVar.pCp.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace vt8 {

struct LineSettings {
    int32_t baud = 9600;
    uint8_t dataBits = 8;  // 5..8
    uint8_t parity = 2;    // 0 none, 1 odd, 2 even, 3 mark, 4 space
    uint8_t stopBits = 1;  // 1 or 2
};

// Line-error bits of a read, as collected into em.fehl.
enum LineError : uint8_t {
    kLineOverrun = 0x02,
    kLineParity = 0x04,
    kLineFraming = 0x08,
    kLineBreak = 0x40,
};

// Modem line states as the engine reads them: bits 4..7 = CTS, DSR, RI, DCD.
enum ModemLine : uint8_t {
    kModemCts = 0x10,
    kModemDsr = 0x20,
    kModemRi = 0x40,
    kModemDcd = 0x80,
};

struct PortReadResult {
    size_t count = 0;        // bytes placed in the buffer
    uint8_t lineErrors = 0;  // LineError bits seen with these bytes
    bool lost = false;       // the device went away (adapter pulled, peer closed)
};

class PortIo {
public:
    virtual ~PortIo() = default;
    // Opens port number comNumber (1..256) with the given settings; on failure
    // returns false and a plain reason in error.
    virtual bool open(int comNumber, const LineSettings& settings, std::string& error) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Changes the line settings of the open port.
    virtual bool changeSettings(const LineSettings& settings) = 0;
    // Number of received bytes waiting to be read (may be an estimate; read() tells the truth).
    virtual size_t waiting() = 0;
    virtual PortReadResult read(uint8_t* buffer, size_t max) = 0;
    // Queues bytes for sending; returns the number accepted.
    virtual size_t write(const uint8_t* data, size_t count) = 0;
    // Bytes still in the output buffer.
    virtual size_t outputQueued() = 0;
    // Modem line states (ModemLine bits), or nothing where the port has no modem lines.
    virtual std::optional<uint8_t> modemLines() = 0;
    // RTS and DTR; set while the port is closed, they take effect when it opens
    // (a channel puts them into their rest state before opening).
    virtual void setRts(bool on) = 0;
    virtual void setDtr(bool on) = 0;
    // Availability probe for enumeration: can port number comNumber be opened?
    virtual bool exists(int comNumber) = 0;
    // Readiness handle for the host's event loop (-1 when there is none).
    virtual int fd() const { return -1; }
};

}  // namespace vt8
