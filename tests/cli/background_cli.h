#pragma once
// vantor8-cli (or another program: tshark) running in the background until
// the test stops it, with what it prints on stdout at hand.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace vt8::test {

class BackgroundCli {
public:
    explicit BackgroundCli(const std::vector<std::string>& args) : BackgroundCli(VANTOR8_CLI, args) {}
    // `env` entries ("NAME=value") are added to the environment.
    BackgroundCli(const std::string& program, const std::vector<std::string>& args,
                  const std::vector<std::string>& env = {}) {
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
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
        return readUntil([&] { return printed.find(text) != std::string::npos; });
    }
    // Reads stdout until it has printed `count` lines (true) or 10 s passed without a line.
    bool waitForLines(size_t count) {
        return readUntil([&] { return static_cast<size_t>(std::count(printed.begin(), printed.end(), '\n')) >= count; });
    }
    // SIGTERM (or another signal); the exit code (-1 when it did not exit normally).
    int stop(int sig = SIGTERM) {
        ::kill(pid_, sig);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string printed;

private:
    template <typename Done>
    bool readUntil(Done done) {
        pollfd p{out_, POLLIN, 0};
        while (!done() && ::poll(&p, 1, 10000) > 0) {
            char buf[256];
            const ssize_t n = ::read(out_, buf, sizeof buf);
            if (n <= 0) return false;
            printed.append(buf, static_cast<size_t>(n));
        }
        return done();
    }

    pid_t pid_ = -1;
    int out_ = -1;
};

}  // namespace vt8::test
