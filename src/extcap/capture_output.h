#pragma once
// Where a live capture goes: Wireshark's fifo (or a file a user names),
// written without ever blocking the link: what the pipe cannot take at once
// waits here and goes out when it can. A device or a link to one is refused,
// so that capture bytes never land on a line.
#include <poll.h>

#include <string>
#include <string_view>
#include <vector>

namespace vt8::dump {

class CaptureOutput {
public:
    CaptureOutput() = default;
    ~CaptureOutput();
    CaptureOutput(const CaptureOutput&) = delete;
    CaptureOutput& operator=(const CaptureOutput&) = delete;

    // Opens a fifo (waiting for its reader) or a regular file (created or
    // emptied); false with the reason in error for anything else.
    bool open(const std::string& path, std::string& error);

    // Queues the bytes and writes what the pipe takes now.
    void write(std::string_view bytes);
    // Waits up to waitMs for the rest to go out (at the end of a capture).
    void drain(int waitMs);

    // The main loop's part: POLLOUT while bytes wait; errors always.
    void addFd(std::vector<pollfd>& fds) const;
    void ready(const pollfd& fd);

    // The reader went away, a write failed, or the reader fell so far behind
    // that the capture cannot go on; problem() says which.
    bool ended() const { return ended_; }
    const std::string& problem() const { return problem_; }
    size_t waiting() const { return pending_.size() - sent_; }

private:
    void flush();
    void end(const std::string& why);

    int fd_ = -1;
    std::string pending_;
    size_t sent_ = 0;  // bytes of pending_ already written
    bool ended_ = false;
    std::string problem_;
};

}  // namespace vt8::dump
