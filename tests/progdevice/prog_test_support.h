#pragma once
// What the programming-device tests share: the station simulator wired
// straight to the engine as its port (with the fake clock), a host on the
// real clock, two pseudo-terminals joined like a null-modem cable, and a
// Program with the shipped English catalogue.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "core/app/program.h"
#include "core/foundation/catalogue.h"
#include "core/progdevice/prog_device.h"
#include "core/progdevice/prog_line.h"
#include "core/progdevice/station_sim.h"
#include "platform/system_clock.h"
#include "support/pty_pair.h"

namespace vt8::test {

inline std::unique_ptr<Program> ProgramWithCatalogue(Host& host) {
    auto p = std::make_unique<Program>();
    p->host = &host;
    p->av.msjetick = 60;
    const CatalogueResult r =
        LoadCatalogueFile(std::string(VANTOR8_SOURCE_DIR) + "/catalogue/Vt8Text.usa", p->av.TxtList);
    EXPECT_TRUE(r.ok) << r.message;
    return p;
}

// The simulator as the engine's port. What the station sends is delivered
// when the engine reads; its pauses run on the clock given. Bytes that cross
// while the two sides are on different line settings arrive garbled, as they
// would on a real line.
class SimPort : public PortIo {
public:
    SimPort(StationSim& sim, Clock& clock) : sim_(sim), clock_(clock) {}

    bool open(int, const LineSettings& settings, std::string&) override {
        line = settings;
        return true;
    }
    void close() override {}
    bool isOpen() const override { return !closed; }
    bool changeSettings(const LineSettings& settings) override {
        line = settings;
        switches.push_back(settings);
        return true;
    }
    size_t waiting() override {
        pump();
        return inbox_.size();
    }
    PortReadResult read(uint8_t* buffer, size_t max) override {
        pump();
        PortReadResult r;
        while (r.count < max && !inbox_.empty()) {
            buffer[r.count++] = inbox_.front();
            inbox_.erase(inbox_.begin());
        }
        return r;
    }
    size_t write(const uint8_t* data, size_t count) override {
        for (size_t i = 0; i < count; ++i) {
            written.push_back(data[i]);
            if (!dead) SimReceive(sim_, Cross(data[i]), clock_.msCounter());
        }
        return count;
    }
    size_t outputQueued() override { return 0; }
    std::optional<uint8_t> modemLines() override { return std::nullopt; }
    void setRts(bool) override {}
    void setDtr(bool) override {}
    bool exists(int) override { return true; }

    LineSettings line = kProgCommandLine;       // the engine's side
    LineSettings stationLine = kProgCommandLine;
    std::vector<LineSettings> switches;         // the engine's changes, in order
    std::vector<uint8_t> written;               // everything the engine sent
    bool dead = false;                          // no station on the line
    bool closed = false;                        // the port went away (the adapter pulled out)

private:
    uint8_t Cross(uint8_t b) const { return line.baud == stationLine.baud ? b : static_cast<uint8_t>(b ^ 0x5A); }
    // The station goes on only once the engine has taken what it sent: that
    // is when its bytes have left the line, and its pauses count from there.
    void pump() {
        while (inbox_.empty()) {
            SimAction a = SimNextAction(sim_, clock_.msCounter());
            if (a.kind == SimAction::None) return;
            if (a.kind == SimAction::Switch) stationLine = a.line;
            for (uint8_t b : a.bytes) inbox_.push_back(Cross(b));
        }
    }

    StationSim& sim_;
    Clock& clock_;
    std::vector<uint8_t> inbox_;
};

// A host on the real clock for runs over pseudo-terminals: no message loop,
// questions answered with Yes.
class RealHost : public Host {
public:
    uint32_t msCounter() override { return clock_.msCounter(); }
    SystemTime localTime() override { return clock_.localTime(); }
    void sleepMs(uint32_t ms) override { clock_.sleepMs(ms); }
    void post(HostMessage, intptr_t, intptr_t) override {}
    void processMessages() override {}
    uint32_t startOneShot(uint32_t, intptr_t) override { return 1; }
    void killOneShot(uint32_t) override {}
    NoticeAnswer notice(const std::string& text, NoticeSymbol, NoticeButtons buttons) override {
        notices.push_back(text);
        return buttons == NoticeButtons::YesNo ? NoticeAnswer::Yes : NoticeAnswer::Ok;
    }
    std::vector<std::string> notices;

private:
    platform::SystemClock clock_;
};

// Two pseudo-terminals whose masters are joined: what is written to one
// slave is read from the other, like two ports on a null-modem cable.
class PtyCable {
public:
    PtyCable() : relay_([this] { Relay(); }) {}
    ~PtyCable() {
        stop_ = true;
        relay_.join();
    }
    const std::string& end1() const { return a_.slavePath(); }
    const std::string& end2() const { return b_.slavePath(); }

private:
    void Relay() {
        while (!stop_) {
            pollfd fds[2] = {{a_.master(), POLLIN, 0}, {b_.master(), POLLIN, 0}};
            if (::poll(fds, 2, 20) <= 0) continue;
            bool idle = true;
            for (int i = 0; i < 2; ++i) {
                if (!(fds[i].revents & POLLIN)) continue;
                uint8_t buf[4096];
                const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
                if (n <= 0) continue;
                idle = false;
                const int to = fds[1 - i].fd;
                for (ssize_t done = 0; done < n;) {
                    const ssize_t w = ::write(to, buf + done, static_cast<size_t>(n - done));
                    if (w <= 0) break;
                    done += w;
                }
            }
            // A side whose slave is closed reports a hang-up without data.
            if (idle) ::usleep(5000);
        }
    }

    PtyPair a_, b_;
    std::atomic<bool> stop_{false};
    std::thread relay_;
};

// Every line the device logged, memo clears notwithstanding.
struct LogRecorder {
    explicit LogRecorder(ProgDevice& d) {
        d.log.onLine = [this](const std::string& line) { lines.push_back(line); };
    }
    bool has(const std::string& fragment) const {
        for (const std::string& l : lines)
            if (l.find(fragment) != std::string::npos) return true;
        return false;
    }
    std::string all() const {
        std::string s;
        for (const std::string& l : lines) s += l + "\n";
        return s;
    }
    std::vector<std::string> lines;
};

}  // namespace vt8::test
