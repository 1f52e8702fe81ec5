#pragma once
// A clock and a host for engine tests: time moves only when a test moves it,
// so days run in milliseconds and every wait is exact.
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/foundation/clock.h"
#include "core/foundation/host.h"

namespace vt8::test {

// A millisecond counter and a local date and time that advance together.
// Starts with the counter at 0 on Monday 2024-01-01 00:00:00.000. The local
// time has no time zone changes; the counter wraps at 2^32 like the real one.
class FakeClock : public Clock {
public:
    FakeClock();

    uint32_t msCounter() override;  // moves on by the read step after reading
    SystemTime localTime() override;
    void sleepMs(uint32_t ms) override;  // advances the clock by ms

    // Moves counter and local time on together (across midnight, months, years).
    void advance(uint64_t ms);
    void setCounter(uint32_t counter);  // the local time stays
    void setLocalTime(int year, int month, int day, int hour = 0, int minute = 0,
                      int second = 0, int millisecond = 0);  // the counter stays
    // Every msCounter() read moves the clock on by `ms`, so that a busy wait
    // that only reads the counter comes to an end. 0 (the default) = never.
    void setReadStep(uint32_t ms) { readStep_ = ms; }

    // Milliseconds advanced since construction (setCounter and setLocalTime
    // do not count).
    uint64_t elapsedMs() const { return elapsed_; }
    uint32_t sleepCount() const { return sleeps_; }

private:
    uint32_t counter_ = 0;
    int64_t localMs_ = 0;  // set by the constructor's date
    uint64_t elapsed_ = 0;
    uint32_t readStep_ = 0;
    uint32_t sleeps_ = 0;
};

// A host on a FakeClock. It records what the engine posts and asks, answers
// notices from a script, and keeps one-shot timers that fire on advance() and
// runDue() in the order of their due time.
class FakeHost : public Host {
public:
    struct Posted {
        HostMessage message;
        intptr_t wParam;
        intptr_t lParam;
    };
    struct Notice {
        std::string text;
        NoticeSymbol symbol;
        NoticeButtons buttons;
    };
    struct Fired {
        uint32_t id;
        intptr_t tag;
        uint64_t atMs;  // clock.elapsedMs() when it fired
    };

    FakeClock clock;

    // Called for each timer as it fires (the engine's timer hook).
    std::function<void(uint32_t id, intptr_t tag)> onTimer;
    // Called by processMessages() after due timers have run.
    std::function<void()> onProcessMessages;

    std::vector<Posted> posted;   // guarded by postLock: post() may come from any thread
    std::mutex postLock;
    std::vector<Notice> notices;
    // Answers for the coming notices, first in first out. With none left a
    // notice gets its first button: Ok or Yes.
    std::deque<NoticeAnswer> answers;
    std::vector<Fired> fired;
    std::vector<uint32_t> killed;
    uint32_t processCount = 0;

    uint32_t msCounter() override { return clock.msCounter(); }
    SystemTime localTime() override { return clock.localTime(); }
    void sleepMs(uint32_t ms) override { clock.sleepMs(ms); }

    void post(HostMessage message, intptr_t wParam, intptr_t lParam) override;
    // Fires the due timers, then calls onProcessMessages.
    void processMessages() override;
    uint32_t startOneShot(uint32_t delayMs, intptr_t tag) override;
    void killOneShot(uint32_t id) override;
    NoticeAnswer notice(const std::string& text, NoticeSymbol symbol, NoticeButtons buttons) override;

    // Moves the clock on by ms, firing each timer at its own due time.
    void advance(uint64_t ms);
    // Fires the timers that are due now; returns how many fired.
    size_t runDue();
    size_t pendingTimers() const { return timers_.size(); }
    // The posted messages so far, which are then forgotten.
    std::vector<Posted> takePosted();

private:
    struct Timer {
        uint32_t id;
        intptr_t tag;
        uint64_t due;  // in clock.elapsedMs()
    };
    bool fireNext(uint64_t until);

    std::vector<Timer> timers_;
    uint32_t nextId_ = 1;
};

}  // namespace vt8::test
