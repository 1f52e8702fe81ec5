#pragma once
// What the fuzz targets share: a host that answers every notice and whose
// clock moves when a target moves it (or, with readStep, on every read), a
// port that hands over scripted blocks, a port with the simulated station
// behind it, a reader over the fuzz input, and a scratch directory for the
// readers that take a file name.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/foundation/host.h"
#include "core/foundation/port_io.h"
#include "core/progdevice/station_sim.h"

namespace vt8::fuzz {

class QuietHost : public Host {
public:
    uint32_t ms = 1000;
    // Moves the clock on every read, so that a busy wait on the counter ends.
    uint32_t readStep = 0;
    SystemTime now{2024, 3, 5, 12, 10, 30, 15, 250};

    uint32_t msCounter() override { return ms += readStep; }
    SystemTime localTime() override { return now; }
    void sleepMs(uint32_t m) override { ms += m; }
    void post(HostMessage, intptr_t, intptr_t) override {}
    void processMessages() override {}
    uint32_t startOneShot(uint32_t, intptr_t) override { return 1; }
    void killOneShot(uint32_t) override {}
    NoticeAnswer notice(const std::string&, NoticeSymbol, NoticeButtons buttons) override {
        return buttons == NoticeButtons::Ok || buttons == NoticeButtons::OkCancel ? NoticeAnswer::Ok
                                                                                   : NoticeAnswer::Yes;
    }
};

// A port that opens under any number and delivers the blocks queued with
// push(), one per read; what the engine writes is dropped.
class ScriptedPort : public PortIo {
public:
    void push(std::vector<uint8_t> bytes, uint8_t lineErrors);

    bool open(int, const LineSettings&, std::string&) override { return open_ = true; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    bool changeSettings(const LineSettings&) override { return true; }
    size_t waiting() override { return blocks_.empty() ? 0 : blocks_.front().bytes.size(); }
    PortReadResult read(uint8_t* buffer, size_t max) override;
    size_t write(const uint8_t*, size_t count) override { return count; }
    size_t outputQueued() override { return 0; }
    std::optional<uint8_t> modemLines() override { return uint8_t{0}; }
    void setRts(bool) override {}
    void setDtr(bool) override {}
    bool exists(int) override { return true; }

private:
    struct Block {
        std::vector<uint8_t> bytes;
        uint8_t lineErrors;
    };
    std::deque<Block> blocks_;
    bool open_ = false;
};

// The simulated station as channel 1's port: what the engine writes goes to
// it at once, what it sends waits for the engine's reads.
class StationPort : public PortIo {
public:
    StationPort(StationSim& sim, Host& host) : sim_(sim), host_(host) {}

    bool open(int, const LineSettings&, std::string&) override { return true; }
    void close() override {}
    bool isOpen() const override { return true; }
    bool changeSettings(const LineSettings&) override { return true; }
    size_t waiting() override { return inbox_.size(); }
    PortReadResult read(uint8_t* buffer, size_t max) override;
    size_t write(const uint8_t* data, size_t count) override;
    size_t outputQueued() override { return 0; }
    std::optional<uint8_t> modemLines() override { return std::nullopt; }
    void setRts(bool) override {}
    void setDtr(bool) override {}
    bool exists(int) override { return true; }

    // What each read that found anything delivered, in order.
    std::vector<std::vector<uint8_t>> delivered;

private:
    StationSim& sim_;
    Host& host_;
    std::deque<uint8_t> inbox_;
};

// Takes values from the front of the fuzz input; past its end every value is 0.
class InputReader {
public:
    InputReader(const uint8_t* data, size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}
    uint8_t byte();
    // Two bytes, the low one first.
    uint16_t word();
    std::string_view bytes(size_t n);
    // The bytes up to the next 0 byte, which is taken too.
    std::string_view untilZero();
    std::string_view rest();
    bool empty() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

// A path in a directory of this process that is removed when it ends.
std::string ScratchPath(const std::string& name);
// Writes bytes to ScratchPath(name) and returns that path.
std::string WriteScratchFile(const std::string& name, std::string_view bytes);

}  // namespace vt8::fuzz
