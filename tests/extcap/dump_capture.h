#pragma once
// vantor8dump capturing in the background as Wireshark runs it: into a fifo
// the test reads as dumpcap does, with control pipes when asked for, stopped
// by closing the fifo, closing the control pipe or a signal.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace vt8::test {

// One record of a pcap stream of link type 250: the serial event and the frame bytes.
struct CapturedFrame {
    uint8_t event = 0;
    std::string bytes;
    std::string record;  // the whole record as written, headers included
};

inline uint32_t Le32At(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(s[at + i]);
    return v;
}

// The records of a pcap stream after its 24-byte header; stops at a record cut short.
inline std::vector<CapturedFrame> PcapRecords(const std::string& stream) {
    std::vector<CapturedFrame> frames;
    for (size_t at = 24; at + 16 <= stream.size();) {
        const uint32_t incl = Le32At(stream, at + 8);
        if (incl < 12 || at + 16 + incl > stream.size()) break;
        frames.push_back({static_cast<uint8_t>(stream[at + 16 + 8]), stream.substr(at + 16 + 12, incl - 12),
                          stream.substr(at, 16 + incl)});
        at += 16 + incl;
    }
    return frames;
}

class DumpCapture {
public:
    // With controlPipes, it runs with --extcap-control-in/out as Wireshark's toolbar does.
    DumpCapture(const std::string& dir, const std::vector<std::string>& args, const std::vector<std::string>& env,
                bool controlPipes = false)
        : dir_(dir) {
        const std::string fifo = dir + "capture.fifo";
        ::mkfifo(fifo.c_str(), 0600);
        std::vector<std::string> all = {"--capture", "--fifo", fifo};
        if (controlPipes) {
            toDump_ = dir + "control-in.fifo";
            fromDump_ = dir + "control-out.fifo";
            ::mkfifo(toDump_.c_str(), 0600);
            ::mkfifo(fromDump_.c_str(), 0600);
            all.insert(all.end(), {"--extcap-control-in", toDump_, "--extcap-control-out", fromDump_});
        }
        all.insert(all.end(), args.begin(), args.end());
        // The reading end first, without waiting: vantor8dump's open returns once it is there.
        fifo_ = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (controlPipes) control_ = ::open(fromDump_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        pid_ = ::fork();
        if (pid_ == 0) {
            const int err = ::open((dir + "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(err, 2);
            for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
            std::vector<char*> argv{const_cast<char*>(VANTOR8_DUMP)};
            for (const std::string& a : all) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(VANTOR8_DUMP, argv.data());
            std::_Exit(127);
        }
    }
    ~DumpCapture() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        for (int fd : {fifo_, control_, controlIn_})
            if (fd >= 0) ::close(fd);
    }
    DumpCapture(const DumpCapture&) = delete;
    DumpCapture& operator=(const DumpCapture&) = delete;

    // Reads the stream until it holds `count` records or `seconds` passed; whether it does.
    bool waitForFrames(size_t count, int seconds = 20) {
        return readUntil([&] { return PcapRecords(stream).size() >= count; }, seconds);
    }
    // The records read so far.
    std::vector<CapturedFrame> frames() const { return PcapRecords(stream); }

    // Reads the control messages from vantor8dump until one holds `text`.
    bool waitForControlText(const std::string& text, int seconds = 20) {
        const auto until = Deadline(seconds);
        while (controlText.find(text) == std::string::npos && std::chrono::steady_clock::now() < until) {
            pollfd p{control_, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0 && (p.revents & POLLIN)) {
                char buf[4096];
                const ssize_t n = ::read(control_, buf, sizeof buf);
                if (n > 0) controlText.append(buf, static_cast<size_t>(n));
            }
        }
        return controlText.find(text) != std::string::npos;
    }
    // Opens Wireshark's end of the control pipe to vantor8dump (once vantor8dump has its end open).
    bool openControlIn(int seconds = 20) {
        const auto until = Deadline(seconds);
        while (controlIn_ < 0 && std::chrono::steady_clock::now() < until) {
            controlIn_ = ::open(toDump_.c_str(), O_WRONLY | O_NONBLOCK);
            if (controlIn_ < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return controlIn_ >= 0;
    }
    void writeControl(const std::string& message) const {
        if (controlIn_ >= 0 && ::write(controlIn_, message.data(), message.size()) < 0) std::abort();
    }

    // The ways Wireshark stops a capture.
    void closeFifo() { CloseFd(fifo_); }
    void closeControlIn() { CloseFd(controlIn_); }
    void signal(int sig) const { ::kill(pid_, sig); }

    // Waits for the exit; its code, -1 when it did not end by itself within `seconds`.
    int waitForExit(int seconds = 20) {
        const auto until = Deadline(seconds);
        int status = 0;
        while (std::chrono::steady_clock::now() < until) {
            if (fifo_ >= 0) readSome(10);
            else std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
        }
        return -1;
    }

    std::string err() const {
        std::ifstream in(dir_ + "stderr");
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string stream;       // the capture as read from the fifo
    std::string controlText;  // what came on the control pipe from vantor8dump

private:
    static std::chrono::steady_clock::time_point Deadline(int seconds) {
        return std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    }
    static void CloseFd(int& fd) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    template <typename Done>
    bool readUntil(Done done, int seconds) {
        const auto until = Deadline(seconds);
        while (!done() && std::chrono::steady_clock::now() < until && readSome(50)) {
        }
        return done();
    }
    // One wait for bytes; false once the writer has gone.
    bool readSome(int ms) {
        pollfd p{fifo_, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0) return true;
        char buf[65536];
        const ssize_t n = ::read(fifo_, buf, sizeof buf);
        if (n > 0) stream.append(buf, static_cast<size_t>(n));
        return n != 0;
    }

    std::string dir_;
    std::string toDump_, fromDump_;
    pid_t pid_ = -1;
    int fifo_ = -1;
    int control_ = -1;
    int controlIn_ = -1;
};

}  // namespace vt8::test
