#pragma once
// A serial port in memory for engine tests: the test scripts what arrives
// (with line errors), which port numbers exist, the modem lines and the loss
// of the device, and reads back what the engine wrote and switched.
#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/foundation/port_io.h"

namespace vt8::test {

class MemoryPort : public PortIo {
public:
    // ---- what the test scripts ----
    std::set<int> present{1, 2};  // port numbers that exist and open
    bool refuseOpen = false;      // open fails although the number exists
    std::optional<uint8_t> modem = uint8_t{0};  // ModemLine bits; nothing = no modem lines
    // Bytes arriving; the line errors come with the read that takes the
    // first of them.
    void receive(const std::vector<uint8_t>& bytes, uint8_t lineErrors = 0);
    // The device goes away (reads report lost, the number stops existing) or
    // comes back.
    void loseDevice();
    void restoreDevice();
    // Writes go into the peer's input, as over a null-modem cable.
    MemoryPort* peer = nullptr;

    // ---- what the test reads back ----
    std::vector<uint8_t> written;
    std::vector<size_t> readSizes;  // count of each read that returned data
    int openedAs = 0;               // port number of the last successful open
    LineSettings settings;
    int openCount = 0;
    bool rts = false;
    bool dtr = false;

    bool open(int comNumber, const LineSettings& s, std::string& error) override;
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    bool changeSettings(const LineSettings& s) override;
    size_t waiting() override { return input_.size(); }
    PortReadResult read(uint8_t* buffer, size_t max) override;
    size_t write(const uint8_t* data, size_t count) override;
    size_t outputQueued() override { return 0; }
    std::optional<uint8_t> modemLines() override { return open_ ? modem : std::nullopt; }
    void setRts(bool on) override { rts = on; }
    void setDtr(bool on) override { dtr = on; }
    bool exists(int comNumber) override { return present.count(comNumber) != 0 && !gone_; }

private:
    struct Pending {
        size_t at;  // bytes before them still in the input when they came
        uint8_t errors;
        bool withBytes;  // else a line error (a break) that brought no byte
    };
    std::deque<uint8_t> input_;
    std::deque<Pending> errors_;
    bool open_ = false;
    bool gone_ = false;
};

// Two memory ports joined like the two ends of a cable.
struct MemoryPortPair {
    MemoryPortPair() {
        a.peer = &b;
        b.peer = &a;
    }
    MemoryPort a;
    MemoryPort b;
};

}  // namespace vt8::test
