/*
 * Makes a pseudo-terminal pair and keeps the master and the slave's path, closing the slave so the
 * code under test opens it by path. write loops until every byte is written and retries on EINTR.
 * read gathers bytes until n have come or a poll waits timeoutMs with no data.
 */
#include "support/pty_pair.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <cerrno>

namespace vt8::test {

PtyPair::PtyPair() {
    int slave = -1;
    char name[256] = {};
    if (openpty(&master_, &slave, name, nullptr, nullptr) != 0) {
        ADD_FAILURE() << "openpty: " << strerror(errno);
        return;
    }
    slavePath_ = name;
    // The code under test opens the slave itself.
    ::close(slave);
}

PtyPair::~PtyPair() { closeMaster(); }

void PtyPair::closeMaster() {
    // Setting -1 lets the destructor run after an explicit closeMaster without a second close.
    if (master_ >= 0) ::close(master_);
    master_ = -1;
}

void PtyPair::write(const std::vector<uint8_t>& bytes) const {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t w = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (w < 0 && errno == EINTR) continue;
        ASSERT_GT(w, 0) << "write to pty master: " << strerror(errno);
        done += static_cast<size_t>(w);
    }
}

std::vector<uint8_t> PtyPair::read(size_t n, int timeoutMs) const {
    std::vector<uint8_t> got;
    while (got.size() < n) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) break;
        uint8_t buf[512];
        // Each read asks only for the bytes still wanted, capped at the buffer size.
        const ssize_t r = ::read(master_, buf, std::min(sizeof buf, n - got.size()));
        if (r <= 0) break;
        got.insert(got.end(), buf, buf + r);
    }
    return got;
}

}  // namespace vt8::test
