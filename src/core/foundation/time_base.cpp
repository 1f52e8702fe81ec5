/*
 * Arithmetic for the tick count, the millisecond counter and the time of day. TimeBase keeps an
 * offset and the counter value from its last sync, and TimeOfDayMs counts on from them, so
 * QuickSync or FineSync must run before the time of day means anything. The remaining functions
 * compute tick deadlines, tick length, short waits and the LED countdown.
 */
#include "core/foundation/time_base.h"

#include <algorithm>
#include <cmath>

namespace vt8 {

uint32_t TicksFor(double seconds, uint32_t msjetick) {
    // Example: 0.5 s at 60 ms per tick gives trunc(498.5 / 60) + 1 = 9 ticks.
    const double ticks = std::trunc(seconds * 997.0 / std::max<uint32_t>(msjetick, 1)) + 1.0;
    // Written as a negated comparison so that NaN, which fails every comparison, also ends here.
    if (!(ticks >= 1.0)) return 1;  // negative spans and NaN
    if (ticks >= 4294967295.0) return UINT32_MAX;
    return static_cast<uint32_t>(ticks);
}

uint32_t MsOfDay(const SystemTime& t) {
    const uint32_t ms = t.wHour * 3600000u + t.wMinute * 60000u + t.wSecond * 1000u + t.wMilliseconds;
    // A sum of exactly one day wraps to 0.
    return ms % kMsPerDay;
}

void TimeBase::QuickSync(Clock& clock) {
    // The counter is read after the local time: a tick of the counter between
    // the two reads shows as one millisecond early, never late.
    const uint32_t ofDay = MsOfDay(clock.localTime());
    syncCounter = clock.msCounter();
    offset = static_cast<int32_t>(ofDay) - static_cast<int32_t>(syncCounter % kMsPerDay);
}

void TimeBase::FineSync(Clock& clock) {
    // Bounded by the counter, and by the number of reads for a clock that
    // does not move at all.
    constexpr uint32_t kLimitMs = 100;
    constexpr int kMaxReads = 1000000;
    const uint32_t first = MsOfDay(clock.localTime());
    const uint32_t start = clock.msCounter();
    for (int reads = 0; reads < kMaxReads; ++reads) {
        // Stops as soon as the local time's millisecond of day changes from the first reading.
        if (MsOfDay(clock.localTime()) != first) break;
        if (clock.msCounter() - start > kLimitMs) break;
    }
    QuickSync(clock);
}

uint32_t TimeBase::TimeOfDayMs(Clock& clock) const {
    const uint32_t since = clock.msCounter() - syncCounter;  // right across the counter's wrap
    const int64_t ms = int64_t{syncCounter % kMsPerDay} + offset + since;
    const int64_t day = kMsPerDay;
    // The offset can make ms negative; e.g. 1000 - 2000 + 500 = -500 becomes 86399500.
    return static_cast<uint32_t>(((ms % day) + day) % day);
}

double TimeBase::TimeOfDay(Clock& clock) const {
    return static_cast<double>(TimeOfDayMs(clock)) / kMsPerDay;
}

void MeasureTickLength(uint32_t tick, int32_t d, int32_t& mstag, uint32_t& msjetick) {
    if (tick != 0 && d > mstag) {
        // Adding 128 before dividing by 256 rounds to the nearest millisecond; e.g. 15360 ms over
        // 256 ticks gives 60.
        const int64_t perTick = (int64_t{d} - mstag + 128) / 256;
        msjetick = static_cast<uint32_t>(std::clamp<int64_t>(perTick, kMinMsPerTick, kMaxMsPerTick));
    }
    mstag = d;
}

void Delay(Host& host, uint32_t ms) {
    const uint64_t a = ms;
    const uint32_t start = host.msCounter();
    for (;;) {
        uint64_t elapsed = host.msCounter() - start;
        if (elapsed >= a) return;
        // Messages are processed only while more than 2 ms remain.
        if (a > elapsed + 2) host.processMessages();
        elapsed = host.msCounter() - start;
        if (elapsed >= a) return;
        // Sleeps only while more than 17 ms remain, so the 10 ms nap ends with over 7 ms to spare.
        if (a > elapsed + 17) host.sleepMs(10);
    }
}

void LightLed(int& uhrLed, int& imageIndex) {
    if (uhrLed != 0) return;
    uhrLed = 3;
    imageIndex += 1;
}

void CountDownLed(int& uhrLed, int& imageIndex) {
    if (uhrLed <= 0) return;
    --uhrLed;
    // The count runs 3, 2, 1; at 1 the low bit clears and the off picture returns.
    if (uhrLed == 1) imageIndex &= ~1;
}

SenderTimer1Plan PlanSenderTimer1(int32_t a, uint32_t tick, uint32_t msjetick) {
    SenderTimer1Plan plan;
    if (a > 54) {
        plan.u1 = tick + TicksFor(a * 0.0011, msjetick) + 1;
        plan.oneShot = true;
        // Rounds to the nearest 10 ms; e.g. a = 95 and a = 104 both give 100.
        plan.oneShotDelayMs = static_cast<uint32_t>((int64_t{a} + 5) / 10 * 10);
    } else if (a > 0) {
        plan.u1 = tick + 3;
        plan.busyWait = true;
        plan.busyWaitMs = static_cast<uint32_t>(a);
    } else {
        plan.u1 = tick;
    }
    return plan;
}

}  // namespace vt8
