#pragma once
// Wireshark's extcap control pipes: messages of a sync byte 'T', a 3-byte
// big-endian length, a control number, a command and its payload. Wireshark
// opens them when an interface declares toolbar controls; what it writes
// here is read and checked, and the end of that pipe ends the capture.
#include <poll.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace vt8::dump {

// Commands of a control message.
enum class ControlCommand : uint8_t {
    Initialized = 0,
    Set = 1,
    Add = 2,
    Remove = 3,
    Enable = 4,
    Disable = 5,
    StatusbarMessage = 6,
    InformationMessage = 7,
    WarningMessage = 8,
    ErrorMessage = 9,
};

// The controls vantor8dump declares.
inline constexpr uint8_t kControlLog = 0;  // the "Log" button: a window of the capture's lines

inline constexpr size_t kControlHeaderSize = 6;  // 'T', length, control, command
inline constexpr size_t kMaxControlPayload = 65535;

// One message; the payload is cut to kMaxControlPayload.
std::string ControlMessage(uint8_t control, ControlCommand command, std::string_view payload);

// Takes the bytes of the pipe from Wireshark as they come and counts whole
// messages; a message that breaks the framing (no sync byte, a length too
// short for control and command or longer than any payload) marks the
// stream as broken.
class ControlReader {
public:
    void take(const uint8_t* bytes, size_t count);
    uint64_t messages() const { return messages_; }
    bool broken() const { return broken_; }

private:
    std::string pending_;
    uint64_t messages_ = 0;
    bool broken_ = false;
};

// The two pipes of a capture from Wireshark with a toolbar. Neither may hold
// up the capture: Wireshark's messages are read as they come, ours wait (a
// few) until Wireshark has opened its end and are dropped when it is full.
class ControlPipes {
public:
    ControlPipes() = default;
    ~ControlPipes();
    ControlPipes(const ControlPipes&) = delete;
    ControlPipes& operator=(const ControlPipes&) = delete;

    // Either path may be empty (no toolbar); false with the reason in error
    // when a named one is no fifo or cannot be opened.
    bool open(const std::string& in, const std::string& out, std::string& error);
    void send(uint8_t control, ControlCommand command, std::string_view payload);

    // The main loop's part.
    void addFd(std::vector<pollfd>& fds) const;
    void ready(const pollfd& fd);
    void pump();

    // Wireshark closed its pipe, or wrote what is no control message: the
    // capture is to stop.
    bool ended() const { return ended_; }

private:
    int in_ = -1;
    int out_ = -1;
    std::string outPath_;
    std::deque<std::string> waiting_;
    ControlReader reader_;
    bool ended_ = false;
};

}  // namespace vt8::dump
