/*
 * Implements the program's clock on POSIX clocks. It provides a monotonic millisecond counter that
 * wraps at 32 bits, local wall time through a per-minute cache of localtime_r, and a sleep that
 * resumes after interruptions.
 */
#include "platform/system_clock.h"

#include <algorithm>
#include <ctime>

namespace vt8::platform {

uint32_t SystemClock::msCounter() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // The result is truncated to 32 bits and wraps after about 49.7 days, so readings are compared
    // only by difference.
    return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u +
                                 static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

SystemTime LocalTimeCache::at(const timespec& ts) {
    const time_t s = ts.tv_sec;
    // Converts afresh when nothing is cached, when the clock went back before minuteStart_, or
    // when a minute or more has passed. With minuteStart_ 1000, s = 1059 reuses the cache with
    // second 59, while s = 1060 converts again.
    if (!valid_ || s < minuteStart_ || s - minuteStart_ >= 60) {
        tm local{};
        localtime_r(&s, &local);
        minute_.wYear = static_cast<uint16_t>(local.tm_year + 1900);
        minute_.wMonth = static_cast<uint16_t>(local.tm_mon + 1);
        minute_.wDayOfWeek = static_cast<uint16_t>(local.tm_wday);
        minute_.wDay = static_cast<uint16_t>(local.tm_mday);
        minute_.wHour = static_cast<uint16_t>(local.tm_hour);
        minute_.wMinute = static_cast<uint16_t>(local.tm_min);
        minute_.wSecond = 0;
        // A leap second (tm_sec 60, with leap-second zones) shows as 59 and
        // is not kept: the next reading converts afresh.
        valid_ = local.tm_sec < 60;
        // minuteStart_ is the first second of the local minute.
        minuteStart_ = s - local.tm_sec;
    }
    SystemTime t = minute_;
    // In the leap-second case minuteStart_ is s - 60, so the difference is 60, and it is clamped
    // to 59.
    t.wSecond = static_cast<uint16_t>(std::min<time_t>(s - minuteStart_, 59));
    t.wMilliseconds = static_cast<uint16_t>(ts.tv_nsec / 1000000);
    return t;
}

SystemTime SystemClock::localTime() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return local_.at(ts);
}

void SystemClock::sleepMs(uint32_t ms) {
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // On an interruption nanosleep writes the remaining time back into ts, so each retry sleeps
    // only the rest.
    while (nanosleep(&ts, &ts) != 0) {
    }
}

}  // namespace vt8::platform
