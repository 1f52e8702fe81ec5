#include "cli/stop_signal.h"

#include <csignal>

namespace vt8::cli {

namespace {

std::atomic<bool> stopFlag{false};

void OnSignal(int) { stopFlag = true; }

}  // namespace

std::atomic<bool>& StopRequested() { return stopFlag; }

void CatchStopSignals() {
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);  // the terminal went away: close the log properly
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace vt8::cli
