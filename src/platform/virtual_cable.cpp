/*
 * Joins two pseudo-terminals in user space. Bytes read from either master are counted, dropped or
 * bit-flipped as the options say, and queued for the other master; pump then writes them out,
 * either at once or paced by a credit that grows with elapsed time. The caller's loop calls
 * addFds, polls, hands each result to ready, and calls pump, waiting no longer than msUntilDue.
 * Flow control comes from no longer asking for POLLIN once the opposite queue holds kMaxQueued
 * bytes. The slave side of each pty is held open by the cable itself.
 */
#include "platform/virtual_cable.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace vt8::platform {

namespace {

// Bytes that may wait in the cable towards one end before the other end is
// no longer read (a program that does not read its port slows its peer down
// instead of filling the memory).
constexpr size_t kMaxQueued = 64 * 1024;
// A paced cable that was idle sends at most this many bytes at once.
constexpr double kMaxCredit = 64;

uint32_t NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Only the unsigned difference of two readings is used, so a wrap of the 32-bit value still
    // gives the right elapsed time.
    return static_cast<uint32_t>(ts.tv_sec * 1000 + ts.tv_nsec / 1000000);
}

}  // namespace

VirtualCable::~VirtualCable() {
    // Closes both masters and both held slaves, skipping any still at -1, so a half-finished open
    // is cleaned up here.
    for (int fd : {master_[0], master_[1], held_[0], held_[1]})
        if (fd >= 0) ::close(fd);
}

bool VirtualCable::open(std::string& error) {
    for (int end = 0; end < 2; ++end) {
        const int m = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        if (m < 0 || ::grantpt(m) != 0 || ::unlockpt(m) != 0) {
            error = std::string("cannot make a pseudo-terminal: ") + std::strerror(errno);
            if (m >= 0) ::close(m);
            return false;
        }
        // Stored before the naming step, so the destructor closes it if a later step fails.
        master_[end] = m;
        char name[128];
        if (::ptsname_r(m, name, sizeof name) != 0) {
            error = std::string("cannot name the pseudo-terminal: ") + std::strerror(errno);
            return false;
        }
        paths_[end] = name;
        held_[end] = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        if (held_[end] < 0) {
            error = paths_[end] + ": " + std::strerror(errno);
            return false;
        }
        // Raw from the start: no echo or line editing before a program sets up the port.
        termios t{};
        if (::tcgetattr(held_[end], &t) == 0) {
            ::cfmakeraw(&t);
            ::tcsetattr(held_[end], TCSANOW, &t);
        }
    }
    // Pacing counts from the moment the cable opened.
    lastMs_ = NowMs();
    return true;
}

void VirtualCable::addFds(std::vector<pollfd>& fds) const {
    for (int end = 0; end < 2; ++end) {
        short events = 0;
        // End `end` is read only while the queue towards the other end is below the limit, which
        // stalls the writing program instead of growing the queue.
        if (queue_[1 - end].size() < kMaxQueued) events |= POLLIN;
        // POLLOUT is requested only when the cable is unpaced; paced delivery is timed through
        // msUntilDue instead.
        if (!queue_[end].empty() && options_.baud == 0) events |= POLLOUT;
        fds.push_back({master_[end], events, 0});
    }
}

void VirtualCable::ready(const pollfd& fd) {
    // Only POLLIN is acted on; other revents are ignored here.
    for (int end = 0; end < 2; ++end)
        if (fd.fd == master_[end] && (fd.revents & POLLIN)) take(end);
}

void VirtualCable::take(int from) {
    const int to = 1 - from;
    uint8_t buf[4096];
    // A failed read or end of file gives n <= 0, and nothing is queued.
    const ssize_t n = ::read(master_[from], buf, sizeof buf);
    for (ssize_t i = 0; i < n; ++i) {
        // The counter includes dropped bytes. With dropEvery 3, bytes 3, 6 and 9 are dropped; when
        // both options are 3, a dropped byte is never flipped.
        const uint64_t count = ++counted_[to];
        uint8_t b = buf[i];
        if (options_.dropEvery > 0 && count % static_cast<uint64_t>(options_.dropEvery) == 0) {
            ++dropped;
            continue;
        }
        if (options_.flipEvery > 0 && count % static_cast<uint64_t>(options_.flipEvery) == 0) {
            // 0x41 becomes 0x40, and 0x40 becomes 0x41.
            b ^= 0x01;
            ++flipped;
        }
        queue_[to].push_back(b);
    }
}

int VirtualCable::msUntilDue() const {
    if (options_.baud <= 0) return -1;
    int due = -1;
    for (int end = 0; end < 2; ++end) {
        if (queue_[end].empty()) continue;
        const double missing = std::max(0.0, 1.0 - credit_[end]);
        // At 10 bits per byte, 9600 baud gives 10000/9600 ≈ 1.04 ms per byte. With a credit of 0.5
        // the missing 0.5 byte needs ceil(0.52) = 1 ms.
        const int ms = static_cast<int>(std::ceil(missing * 10000.0 / options_.baud));
        // The earliest time over both ends; the result stays -1 when both queues are empty.
        due = due < 0 ? ms : std::min(due, ms);
    }
    return due;
}

void VirtualCable::pump() {
    const uint32_t now = NowMs();
    const uint32_t elapsed = now - lastMs_;
    lastMs_ = now;
    for (int end = 0; end < 2; ++end) {
        std::deque<uint8_t>& q = queue_[end];
        size_t allowed = q.size();
        if (options_.baud > 0) {
            // Credit grows by baud/10000 bytes per millisecond: at 9600 baud, 10 ms add 9.6,
            // capped at kMaxCredit.
            credit_[end] = std::min(kMaxCredit, credit_[end] + elapsed * options_.baud / 10000.0);
            // While nothing waits, credit is held to at most one byte, so the first byte after an
            // idle spell can go at once.
            if (q.empty()) credit_[end] = std::min(credit_[end], 1.0);
            // Only whole bytes go: a credit of 2.7 allows 2.
            allowed = std::min(allowed, static_cast<size_t>(credit_[end]));
        }
        if (allowed == 0) continue;
        uint8_t buf[4096];
        const size_t n = std::min(allowed, sizeof buf);
        // write needs contiguous memory, so at most 4096 bytes are copied out of the deque.
        std::copy_n(q.begin(), n, buf);
        const ssize_t w = ::write(master_[end], buf, n);
        if (w <= 0) continue;  // the far end's buffer is full: try again later
        // Only the written part is removed; after a partial write the rest stays at the front of
        // the queue.
        q.erase(q.begin(), q.begin() + w);
        passed[end] += static_cast<uint64_t>(w);
        // Credit falls by the bytes actually written, and its fractional part is kept.
        if (options_.baud > 0) credit_[end] -= static_cast<double>(w);
    }
}

}  // namespace vt8::platform
