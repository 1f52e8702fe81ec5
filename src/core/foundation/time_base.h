#pragma once
// The program's three time bases: the tick count, the free-running
// millisecond counter, and the millisecond time of day derived from the
// counter. Here is their arithmetic; the tick itself lives with the program.
#include <cstdint>

#include "core/foundation/clock.h"
#include "core/foundation/host.h"
#include "core/foundation/tdatetime.h"  // kMsPerDay

namespace vt8 {

inline constexpr uint32_t kInitialMsPerTick = 60;  // msjetick until measured
inline constexpr uint32_t kMinMsPerTick = 45;
inline constexpr uint32_t kMaxMsPerTick = 70;

// Ticks for a span of seconds: Trunc(seconds x 997 / msjetick) + 1, at least
// one tick (also for negative spans), at most the whole 32-bit range.
uint32_t TicksFor(double seconds, uint32_t msjetick);

// A tick deadline has passed once the tick count reaches it.
inline bool TickReached(uint32_t tick, uint32_t deadline) { return tick >= deadline; }

// Milliseconds since midnight of a local time.
uint32_t MsOfDay(const SystemTime& t);

// The time of day runs on the millisecond counter, lined up with the system
// clock by a synchronisation.
struct TimeBase {
    // Time of day minus (counter mod a day), at the last synchronisation.
    int32_t offset = 0;
    // The counter at the last synchronisation. The time of day is counted on
    // from it, so that it stays right when the 32-bit counter wraps (its wrap
    // is not a whole number of days).
    uint32_t syncCounter = 0;

    // Lines the time of day up with the system clock now.
    void QuickSync(Clock& clock);
    // Waits (busy, at most about 100 ms) until the system time of day moves
    // on, then synchronises: the offset then matches the moment it advanced.
    void FineSync(Clock& clock);
    // Milliseconds since midnight, 0..86399999.
    uint32_t TimeOfDayMs(Clock& clock) const;
    // The time of day as a fraction of a day, 0 <= t < 1.
    double TimeOfDay(Clock& clock) const;
};

// The tick-length measurement, run when the low 8 bits of the tick count are
// 0: `d` is the local millisecond of the day now. Over a positive span the
// length of one tick is (d - mstag + 128) div 256, held to 45..70; across
// midnight (d <= mstag), or on tick 0, only mstag is set.
void MeasureTickLength(uint32_t tick, int32_t d, int32_t& mstag, uint32_t& msjetick);

// Waits at least `ms` milliseconds, letting the host process its messages
// meanwhile and napping during the longer waits. For waits up to 54 ms.
void Delay(Host& host, uint32_t ms);

// LED indicator of the tool bar: lit for two ticks, then dark for at least one.
// The "on" picture follows the "off" picture in the image list.
void LightLed(int& uhrLed, int& imageIndex);
void CountDownLed(int& uhrLed, int& imageIndex);

// What sender timer 1 does for a delay of `a` ms on tick `tick`.
struct SenderTimer1Plan {
    uint32_t u1 = 0;              // the new deadline
    bool busyWait = false;        // wait `busyWaitMs` with Delay, then set u1 to the tick
    uint32_t busyWaitMs = 0;
    bool oneShot = false;         // start a one-shot timer of `oneShotDelayMs`
    uint32_t oneShotDelayMs = 0;  // (a + 5) div 10 x 10; u1 is its fallback
};

// a > 54: one-shot timer, u1 = tick + ticks(a x 0.0011) + 1 (10 % and one
// tick later as a fallback); 0 < a <= 54: busy wait, u1 = tick + 3 meanwhile;
// a <= 0: u1 = tick.
SenderTimer1Plan PlanSenderTimer1(int32_t a, uint32_t tick, uint32_t msjetick);

}  // namespace vt8
