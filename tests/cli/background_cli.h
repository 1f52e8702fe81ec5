#pragma once
// vantor8-cli running in the background (a simulator, a cable) until the
// test stops it, with what it prints on stdout at hand.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace vt8::test {

class BackgroundCli {
public:
    explicit BackgroundCli(const std::vector<std::string>& args) {
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            std::vector<char*> argv{const_cast<char*>(VANTOR8_CLI)};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(VANTOR8_CLI, argv.data());
            std::_Exit(127);
        }
        ::close(out[1]);
        out_ = out[0];
    }
    ~BackgroundCli() {
        if (pid_ > 0) stop();
        if (out_ >= 0) ::close(out_);
    }
    BackgroundCli(const BackgroundCli&) = delete;
    BackgroundCli& operator=(const BackgroundCli&) = delete;

    // Reads stdout until `text` has appeared (true) or 10 s passed without it.
    bool waitFor(const std::string& text) {
        pollfd p{out_, POLLIN, 0};
        while (printed.find(text) == std::string::npos && ::poll(&p, 1, 10000) > 0) {
            char buf[256];
            const ssize_t n = ::read(out_, buf, sizeof buf);
            if (n <= 0) return false;
            printed.append(buf, static_cast<size_t>(n));
        }
        return printed.find(text) != std::string::npos;
    }
    // SIGTERM; the exit code (-1 when it did not exit normally).
    int stop() {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string printed;

private:
    pid_t pid_ = -1;
    int out_ = -1;
};

}  // namespace vt8::test
