#include "extcap/capture_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vt8::dump {

namespace {

// Far more than a serial line brings while Wireshark is merely busy: a
// reader this far behind has stopped reading.
constexpr size_t kMaxWaiting = 16 * 1024 * 1024;

bool FifoOrFile(mode_t mode) { return S_ISFIFO(mode) || S_ISREG(mode); }

}  // namespace

CaptureOutput::~CaptureOutput() {
    if (fd_ >= 0) ::close(fd_);
}

bool CaptureOutput::open(const std::string& path, std::string& error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !FifoOrFile(st.st_mode)) {
        error = path + ": neither a fifo nor a file";
        return false;
    }
    // A fifo's open waits for Wireshark to open the other end; a stop signal ends the wait.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error = path + ": " + (errno == EINTR ? std::string("stopped before it was opened") : std::strerror(errno));
        return false;
    }
    // Checked again on what was opened: the name may have changed meanwhile.
    if (::fstat(fd_, &st) != 0 || !FifoOrFile(st.st_mode) || (S_ISREG(st.st_mode) && ::ftruncate(fd_, 0) != 0)) {
        error = path + ": neither a fifo nor a file that can be written";
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    return true;
}

void CaptureOutput::write(std::string_view bytes) {
    if (ended_ || fd_ < 0) return;
    if (sent_ == pending_.size()) {
        pending_.clear();
        sent_ = 0;
    }
    pending_.append(bytes);
    if (waiting() > kMaxWaiting) {
        end("Wireshark stopped reading the capture");
        return;
    }
    flush();
}

void CaptureOutput::flush() {
    while (!ended_ && sent_ < pending_.size()) {
        const ssize_t n = ::write(fd_, pending_.data() + sent_, pending_.size() - sent_);
        if (n > 0) {
            sent_ += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        } else {
            end(errno == EPIPE ? "the capture's reader has gone" : std::string("writing the capture failed: ") +
                                                                        std::strerror(errno));
        }
    }
    // Keep the buffer from growing with what went out long ago.
    if (sent_ > 1024 * 1024) {
        pending_.erase(0, sent_);
        sent_ = 0;
    }
}

void CaptureOutput::drain(int waitMs) {
    for (int waited = 0; !ended_ && fd_ >= 0 && waiting() > 0 && waited < waitMs; waited += 10) {
        pollfd p{fd_, POLLOUT, 0};
        ::poll(&p, 1, 10);
        if (p.revents & (POLLERR | POLLHUP)) end("the capture's reader has gone");
        else flush();
    }
}

void CaptureOutput::addFd(std::vector<pollfd>& fds) const {
    if (fd_ >= 0 && !ended_) fds.push_back({fd_, static_cast<short>(waiting() > 0 ? POLLOUT : 0), 0});
}

void CaptureOutput::ready(const pollfd& fd) {
    if (fd.fd != fd_ || ended_) return;
    // A fifo whose reader closed reports an error to its writer.
    if (fd.revents & (POLLERR | POLLHUP | POLLNVAL)) end("the capture's reader has gone");
    else if (fd.revents & POLLOUT) flush();
}

void CaptureOutput::end(const std::string& why) {
    ended_ = true;
    problem_ = why;
}

}  // namespace vt8::dump
