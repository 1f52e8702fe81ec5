#pragma once
// The command line's host: messages and one-shot timers run on the one main
// loop, notices go to stderr, questions get a fixed answer (nobody is there
// to ask when a box records unattended).
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/foundation/host.h"
#include "core/foundation/message_queue.h"
#include "platform/system_clock.h"

namespace vt8::cli {

class CliHost : public Host {
public:
    uint32_t msCounter() override { return clock_.msCounter(); }
    SystemTime localTime() override { return clock_.localTime(); }
    void sleepMs(uint32_t ms) override { clock_.sleepMs(ms); }

    void post(HostMessage message, intptr_t wParam, intptr_t lParam) override;
    void processMessages() override;
    uint32_t startOneShot(uint32_t delayMs, intptr_t tag) override;
    void killOneShot(uint32_t id) override;
    NoticeAnswer notice(const std::string& text, NoticeSymbol symbol, NoticeButtons buttons) override;

    // Milliseconds until the next one-shot timer is due (or `cap`), for the main loop's poll.
    uint32_t msUntilNextTimer(uint32_t cap);

    std::function<void(HostMessage, intptr_t, intptr_t)> onMessage;
    std::function<void(uint32_t id, intptr_t tag)> onTimer;
    // The answer to questions; Yes/No questions get Yes when this is Ok or Yes.
    NoticeAnswer questionAnswer = NoticeAnswer::No;
    // Notice texts said otherwise on the command line (the window's menus
    // mean nothing here): catalogue text -> what is printed instead.
    std::map<std::string, std::string> ownWords;
    // Error notices shown so far.
    int errorNotices = 0;

private:
    struct Timer {
        uint32_t id;
        uint32_t due;
        intptr_t tag;
    };
    platform::SystemClock clock_;
    MessageQueue queue_;  // post() may come from another thread
    std::vector<Timer> timers_;
    uint32_t nextTimerId_ = 1;
    bool dispatching_ = false;
};

}  // namespace vt8::cli
