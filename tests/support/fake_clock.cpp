/*
 * Implements a clock whose time moves only through explicit calls, and a host that records what is
 * posted and asked and runs one-shot timers against that clock. FakeClock keeps three values in
 * step: the 32-bit millisecond counter, local time as milliseconds since 1970-01-01, and elapsed
 * milliseconds. Date fields are computed from the local milliseconds on each localTime call.
 * FakeHost timers are due at a clock.elapsedMs() value, and only advance, runDue and
 * processMessages fire them. Each firing first moves the clock to the timer's due time, so a hook
 * sees the counter as it would be at that moment.
 */
#include "support/fake_clock.h"

#include <algorithm>
#include <utility>

namespace vt8::test {

namespace {

constexpr int64_t kMsPerDay = 86400000;

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // The year is counted from March, so the leap day falls last, and each 400-year era is 146097
    // days. For 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306, doe 135080, and 4 × 146097 +
    // 135080 = 719468, which the final offset turns into day 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, int& m, int& d) {
    // Inverse of DaysFromCivil, using the same March-based year and 400-year eras; the era
    // division rounds down for days before the year-0 epoch.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

// Rounds toward minus infinity, so -1 ms falls on day -1 with 86399999 ms into that day, not on
// day 0 with a negative time.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

FakeClock::FakeClock() { setLocalTime(2024, 1, 1); }

uint32_t FakeClock::msCounter() {
    const uint32_t value = counter_;
    // The value returned is the one from before the step.
    if (readStep_ != 0) advance(readStep_);
    return value;
}

SystemTime FakeClock::localTime() {
    const int64_t days = FloorDiv(localMs_, kMsPerDay);
    const int64_t ofDay = localMs_ - days * kMsPerDay;
    int64_t year = 0;
    int month = 0;
    int day = 0;
    CivilFromDays(days, year, month, day);
    SystemTime t;
    t.wYear = static_cast<uint16_t>(year);
    t.wMonth = static_cast<uint16_t>(month);
    t.wDay = static_cast<uint16_t>(day);
    // days % 7 may be negative, and adding 11 keeps the result in range: day 0 gives 4, Thursday
    // with Sunday as 0, and day -1 gives 3.
    t.wDayOfWeek = static_cast<uint16_t>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    t.wHour = static_cast<uint16_t>(ofDay / 3600000);
    t.wMinute = static_cast<uint16_t>(ofDay / 60000 % 60);
    t.wSecond = static_cast<uint16_t>(ofDay / 1000 % 60);
    t.wMilliseconds = static_cast<uint16_t>(ofDay % 1000);
    return t;
}

void FakeClock::sleepMs(uint32_t ms) {
    ++sleeps_;
    advance(ms);
}

void FakeClock::advance(uint64_t ms) {
    // counter_ wraps modulo 2^32, while localMs_ and elapsed_ keep counting.
    counter_ += static_cast<uint32_t>(ms);
    localMs_ += static_cast<int64_t>(ms);
    elapsed_ += ms;
}

void FakeClock::setCounter(uint32_t counter) { counter_ = counter; }

void FakeClock::setLocalTime(int year, int month, int day, int hour, int minute, int second,
                             int millisecond) {
    // The LL literals keep the whole sum in 64 bits.
    localMs_ = DaysFromCivil(year, month, day) * kMsPerDay + hour * 3600000LL + minute * 60000LL +
               second * 1000LL + millisecond;
}

void FakeHost::post(HostMessage message, intptr_t wParam, intptr_t lParam) {
    std::lock_guard<std::mutex> lock(postLock);
    posted.push_back({message, wParam, lParam});
}

std::vector<FakeHost::Posted> FakeHost::takePosted() {
    std::lock_guard<std::mutex> lock(postLock);
    // Swapping under the lock returns and clears the list in one step, so a post from another
    // thread lands either in this result or in the next one.
    return std::exchange(posted, {});
}

void FakeHost::processMessages() {
    ++processCount;
    runDue();
    if (onProcessMessages) onProcessMessages();
}

uint32_t FakeHost::startOneShot(uint32_t delayMs, intptr_t tag) {
    const uint32_t id = nextId_++;
    // Ids skip 0 after wrapping, so 0 never names a timer.
    if (nextId_ == 0) nextId_ = 1;
    timers_.push_back({id, tag, clock.elapsedMs() + delayMs});
    return id;
}

void FakeHost::killOneShot(uint32_t id) {
    // The id is recorded even when no pending timer has it.
    killed.push_back(id);
    std::erase_if(timers_, [id](const Timer& t) { return t.id == id; });
}

NoticeAnswer FakeHost::notice(const std::string& text, NoticeSymbol symbol, NoticeButtons buttons) {
    notices.push_back({text, symbol, buttons});
    if (!answers.empty()) {
        const NoticeAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    // With no scripted answer left, Ok and OkCancel get Ok, and every other button set gets Yes.
    return buttons == NoticeButtons::Ok || buttons == NoticeButtons::OkCancel ? NoticeAnswer::Ok
                                                                               : NoticeAnswer::Yes;
}

// Fires the earliest timer due at or before `until` (ties in start order),
// first moving the clock to its due time.
bool FakeHost::fireNext(uint64_t until) {
    // min_element returns the first of equal due times, and since timers are appended, that is the
    // earliest started.
    auto next = std::min_element(timers_.begin(), timers_.end(),
                                 [](const Timer& a, const Timer& b) { return a.due < b.due; });
    if (next == timers_.end() || next->due > until) return false;
    const Timer t = *next;
    // The timer is removed before the hook runs, so the hook may start or kill timers.
    timers_.erase(next);
    // A timer that is already overdue fires without moving the clock back.
    if (t.due > clock.elapsedMs()) clock.advance(t.due - clock.elapsedMs());
    fired.push_back({t.id, t.tag, clock.elapsedMs()});
    if (onTimer) onTimer(t.id, t.tag);
    return true;
}

void FakeHost::advance(uint64_t ms) {
    const uint64_t target = clock.elapsedMs() + ms;
    while (fireNext(target)) {
    }
    // Moves the rest of the way after the last timer, so the clock ends exactly at the target.
    if (clock.elapsedMs() < target) clock.advance(target - clock.elapsedMs());
}

size_t FakeHost::runDue() {
    size_t count = 0;
    while (fireNext(clock.elapsedMs())) ++count;
    return count;
}

}  // namespace vt8::test
