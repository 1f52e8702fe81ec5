/*
 * Frames and reads Wireshark's extcap control messages and runs the two control pipes without
 * blocking. ControlMessage builds one message, and ControlReader buffers the incoming bytes and
 * counts whole messages until the framing breaks. ControlPipes opens the incoming fifo at once but
 * only checks the outgoing one; pump retries opening that one until Wireshark has its end open.
 * send queues a message and then pumps. The main loop polls only the incoming pipe through addFd
 * and ready, and ready sets ended_ when that pipe ends or its framing breaks.
 */
#include "extcap/control_pipe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vt8::dump {

namespace {

constexpr char kSync = 'T';
// Messages kept until Wireshark opens its end of our pipe.
constexpr size_t kMaxWaitingMessages = 64;

bool IsFifo(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode);
}

}  // namespace

std::string ControlMessage(uint8_t control, ControlCommand command, std::string_view payload) {
    // At most 65535 payload bytes, so the length below is at most 65537 and fits its three bytes.
    // Example: payload "abc" gives length 5 and the 9 bytes 'T', 0, 0, 5, control, command, 'a',
    // 'b', 'c'.
    payload = payload.substr(0, std::min(payload.size(), kMaxControlPayload));
    // The length counts control number, command and payload.
    const size_t length = payload.size() + 2;
    std::string m;
    m.reserve(kControlHeaderSize + payload.size());
    m += kSync;
    m += static_cast<char>((length >> 16) & 0xFF);
    m += static_cast<char>((length >> 8) & 0xFF);
    m += static_cast<char>(length & 0xFF);
    m += static_cast<char>(control);
    m += static_cast<char>(command);
    m.append(payload);
    return m;
}

void ControlReader::take(const uint8_t* bytes, size_t count) {
    if (broken_) return;
    pending_.append(reinterpret_cast<const char*>(bytes), count);
    size_t at = 0;
    while (pending_.size() - at >= 4) {
        const auto* p = reinterpret_cast<const uint8_t*>(pending_.data() + at);
        const size_t length = (size_t{p[1]} << 16) | (size_t{p[2]} << 8) | p[3];
        // Each header is checked as soon as its four bytes are here, so the first bad one breaks
        // the stream; broken_ then makes take ignore all later bytes.
        if (p[0] != kSync || length < 2 || length > kMaxControlPayload + 2) {
            broken_ = true;
            pending_.clear();
            return;
        }
        // An incomplete message waits for more bytes: with length 5 it needs 9 bytes, so 7 leave
        // it in pending_.
        if (pending_.size() - at < 4 + length) break;
        at += 4 + length;
        ++messages_;
    }
    pending_.erase(0, at);
}

ControlPipes::~ControlPipes() {
    if (in_ >= 0) ::close(in_);
    if (out_ >= 0) ::close(out_);
}

bool ControlPipes::open(const std::string& in, const std::string& out, std::string& error) {
    if (!in.empty()) {
        // Without waiting for Wireshark's end; the pipe reports its end only
        // after Wireshark had it open.
        in_ = ::open(in.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (in_ < 0 || !IsFifo(in_)) {
            error = in + ": " + (in_ < 0 ? std::strerror(errno) : "not a fifo");
            return false;
        }
    }
    if (!out.empty()) {
        struct stat st {};
        // The output fifo is only checked here, not opened, because its non-blocking open fails
        // until Wireshark opens the reading end.
        if (::stat(out.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode)) {
            error = out + ": not a fifo";
            return false;
        }
    }
    outPath_ = out;
    pump();
    return true;
}

void ControlPipes::send(uint8_t control, ControlCommand command, std::string_view payload) {
    if (outPath_.empty()) return;
    // A message within PIPE_BUF goes into the pipe whole or not at all.
    if (waiting_.size() < kMaxWaitingMessages)
        waiting_.push_back(ControlMessage(control, command, payload.substr(0, std::min<size_t>(payload.size(), 2048))));
    pump();
}

void ControlPipes::pump() {
    if (outPath_.empty()) return;
    if (out_ < 0) {
        // Fails with ENXIO until Wireshark has opened its end.
        out_ = ::open(outPath_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (out_ < 0) return;
        // A name that turns out to be no fifo clears outPath_, so later send and pump calls do
        // nothing.
        if (!IsFifo(out_)) {
            ::close(out_);
            out_ = -1;
            outPath_.clear();
            return;
        }
    }
    while (!waiting_.empty()) {
        const std::string& m = waiting_.front();
        const ssize_t n = ::write(out_, m.data(), m.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;  // kept for the next round
        waiting_.pop_front();  // written, or Wireshark's end has gone
    }
}

void ControlPipes::addFd(std::vector<pollfd>& fds) const {
    if (in_ >= 0 && !ended_) fds.push_back({in_, POLLIN, 0});
}

void ControlPipes::ready(const pollfd& fd) {
    if (fd.fd != in_ || ended_) return;
    uint8_t buf[4096];
    const ssize_t n = ::read(in_, buf, sizeof buf);
    if (n > 0) reader_.take(buf, static_cast<size_t>(n));
    // Reading zero bytes means Wireshark closed its end.
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR) || reader_.broken()) ended_ = true;
}

}  // namespace vt8::dump
