#pragma once
// A virtual null-modem cable: two pseudo-terminals whose far ends are joined,
// so that what one program writes to the first device the other reads from
// the second. Optionally paced at a baud rate and with faults injected, for
// tests. Runs on the caller's poll loop.
#include <poll.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace vt8::platform {

struct CableOptions {
    int32_t baud = 0;       // 0 = as fast as the bytes come; else 10 bits per byte at this rate
    int32_t dropEvery = 0;  // drop every n-th byte of each direction (0 = never)
    int32_t flipEvery = 0;  // flip the lowest bit of every n-th byte of each direction
};

class VirtualCable {
public:
    explicit VirtualCable(CableOptions options = {}) : options_(options) {}
    ~VirtualCable();
    VirtualCable(const VirtualCable&) = delete;
    VirtualCable& operator=(const VirtualCable&) = delete;

    // Makes the two pseudo-terminals; false with the reason in error.
    bool open(std::string& error);
    // The device path of end 0 or 1.
    const std::string& path(int end) const { return paths_[end]; }

    // The loop's part: the descriptors to wait on, what to do when one is
    // ready, how long until paced bytes are due (-1: nothing waits), and the
    // delivery of what is due.
    void addFds(std::vector<pollfd>& fds) const;
    void ready(const pollfd& fd);
    int msUntilDue() const;
    void pump();

    // Bytes passed towards end 0 / end 1, dropped and flipped.
    uint64_t passed[2] = {0, 0};
    uint64_t dropped = 0;
    uint64_t flipped = 0;

private:
    void take(int from);  // reads end `from`'s output into the queue towards the other end
    CableOptions options_;
    int master_[2] = {-1, -1};
    int held_[2] = {-1, -1};  // each far end held open: no hang-up while no program has it open
    std::string paths_[2];
    std::deque<uint8_t> queue_[2];  // bytes on their way to end i
    uint64_t counted_[2] = {0, 0};  // bytes that entered the cable towards end i
    double credit_[2] = {0, 0};     // pacing: bytes that may go now
    uint32_t lastMs_ = 0;
};

}  // namespace vt8::platform
