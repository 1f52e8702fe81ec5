#include <gtest/gtest.h>

#include <string>

#include "core/foundation/time_base.h"
#include "support/fake_clock.h"

namespace vt8 {
namespace {

TEST(TimeBase, TicksFor) {
    EXPECT_EQ(TicksFor(1.0, 60), 17u);
    EXPECT_EQ(TicksFor(1.0, 45), 23u);
    EXPECT_EQ(TicksFor(1.0, 70), 15u);
    EXPECT_EQ(TicksFor(0.0, 60), 1u);
    EXPECT_EQ(TicksFor(-3.0, 60), 1u);
    EXPECT_EQ(TicksFor(1.0, 0), 998u);  // no division by zero
    EXPECT_EQ(TicksFor(1e12, 45), UINT32_MAX);
}

TEST(TimeBase, TickLengthMeasurement) {
    struct Case {
        uint32_t tick;
        int32_t mstag;
        int32_t d;
        uint32_t msjetick;  // afterwards, from 60
    };
    const Case cases[] = {
        {256, 1000, 1000 + 30 * 256, 45},      // 30 ms is held to 45
        {256, 1000, 1000 + 90 * 256, 70},      // 90 ms is held to 70
        {512, 0, 55 * 256 + 127, 55},          // (span + 128) div 256
        {512, 0, 55 * 256 + 128, 56},
        {256, 86399000, 500, 60},              // across midnight: not measured
        {256, 5000, 5000, 60},                 // no time passed
        {0, 0, 50 * 256, 60},                  // tick 0: not measured
    };
    for (const Case& c : cases) {
        int32_t mstag = c.mstag;
        uint32_t msjetick = kInitialMsPerTick;
        MeasureTickLength(c.tick, c.d, mstag, msjetick);
        EXPECT_EQ(msjetick, c.msjetick) << c.d;
        EXPECT_EQ(mstag, c.d);
    }
}

TEST(TimeBase, LedBlinksUnderContinuousTraffic) {
    int uhr = 0;
    int image = 2;  // transmit LED: 2 off, 3 on
    std::string shown;
    for (int tick = 0; tick < 6; ++tick) {
        LightLed(uhr, image);
        shown += image == 3 ? '1' : '0';
        CountDownLed(uhr, image);
    }
    EXPECT_EQ(shown, "110110");
    for (int tick = 0; tick < 3; ++tick) CountDownLed(uhr, image);
    EXPECT_EQ(uhr, 0);
    EXPECT_EQ(image, 2);
}

TEST(TimeBase, SenderTimer1) {
    struct Case {
        int32_t a;
        uint32_t u1;
        bool busy;
        bool oneShot;
        uint32_t delay;
    };
    const uint32_t tick = 1000;
    const Case cases[] = {
        {54, tick + 3, true, false, 0},
        {55, tick + 3, false, true, 60},      // ticks(0.0605 s) = 2, plus one
        {1000, tick + 20, false, true, 1000}, // ticks(1.1 s) = 19, plus one
        {64, tick + 3, false, true, 60},
        {65, tick + 3, false, true, 70},
        {1, tick + 3, true, false, 0},
        {0, tick, false, false, 0},
        {-7, tick, false, false, 0},
    };
    for (const Case& c : cases) {
        const SenderTimer1Plan p = PlanSenderTimer1(c.a, tick, 60);
        EXPECT_EQ(p.u1, c.u1) << c.a;
        EXPECT_EQ(p.busyWait, c.busy) << c.a;
        EXPECT_EQ(p.busyWaitMs, c.busy ? static_cast<uint32_t>(c.a) : 0u) << c.a;
        EXPECT_EQ(p.oneShot, c.oneShot) << c.a;
        EXPECT_EQ(p.oneShotDelayMs, c.delay) << c.a;
    }
    EXPECT_FALSE(TickReached(tick + 2, tick + 3));
    EXPECT_TRUE(TickReached(tick + 3, tick + 3));
}

TEST(TimeBase, TimeOfDayFollowsTheCounterAcrossMidnight) {
    test::FakeClock clock;
    clock.setCounter(123456);
    clock.setLocalTime(2024, 2, 28, 23, 59, 59, 900);
    TimeBase tb;
    tb.QuickSync(clock);
    EXPECT_EQ(tb.TimeOfDayMs(clock), 86399900u);
    clock.advance(250);
    EXPECT_EQ(tb.TimeOfDayMs(clock), 150u);
    clock.advance(12 * 3600000 - 150);
    EXPECT_EQ(tb.TimeOfDayMs(clock), 43200000u);
    EXPECT_DOUBLE_EQ(tb.TimeOfDay(clock), 0.5);
}

TEST(TimeBase, UnsyncedTimeOfDayIsTheCounterModuloADay) {
    test::FakeClock clock;
    clock.setCounter(3 * kMsPerDay + 777);
    EXPECT_EQ(TimeBase{}.TimeOfDayMs(clock), 777u);
}

// The 32-bit counter wraps after 49.7 days, which is not a whole number of
// days: the time of day must run on unbroken, also in the evening hours when
// counter plus offset passes 2^32.
TEST(TimeBase, TimeOfDayStaysRightWhenTheCounterWraps) {
    test::FakeClock clock;
    clock.setCounter(0xFFFFFFFFu - 5000);
    clock.setLocalTime(2024, 3, 1, 20, 0, 0, 0);
    TimeBase tb;
    tb.QuickSync(clock);
    EXPECT_EQ(tb.TimeOfDayMs(clock), 72000000u);
    clock.advance(10000);  // the counter wraps
    EXPECT_LT(clock.msCounter(), 10000u);
    EXPECT_EQ(tb.TimeOfDayMs(clock), 72010000u);
    tb.QuickSync(clock);
    EXPECT_EQ(tb.TimeOfDayMs(clock), 72010000u);
}

TEST(TimeBase, FineSyncWaitsForTheSystemClockToMove) {
    test::FakeClock clock;
    clock.setLocalTime(2024, 5, 5, 8, 30, 0, 0);
    clock.setReadStep(1);
    TimeBase tb;
    tb.FineSync(clock);
    EXPECT_GE(clock.elapsedMs(), 1u);
    const uint32_t tod = tb.TimeOfDayMs(clock);
    EXPECT_NEAR(static_cast<double>(tod), MsOfDay(clock.localTime()), 1.0);

    test::FakeClock stuck;  // a clock that never moves does not hang the sync
    tb.FineSync(stuck);
    EXPECT_EQ(tb.TimeOfDayMs(stuck), 0u);
}

TEST(TimeBase, DelayWaitsAndKeepsMessagesFlowing) {
    test::FakeHost host;
    host.clock.setReadStep(1);
    host.startOneShot(20, 7);
    const uint64_t start = host.clock.elapsedMs();
    Delay(host, 54);
    EXPECT_GE(host.clock.elapsedMs() - start, 54u);
    EXPECT_LT(host.clock.elapsedMs() - start, 70u);
    EXPECT_GE(host.clock.sleepCount(), 1u);  // naps while far from the end
    ASSERT_EQ(host.fired.size(), 1u);        // the timer fired during the wait

    test::FakeHost shortWait;
    shortWait.clock.setReadStep(1);
    Delay(shortWait, 10);
    EXPECT_EQ(shortWait.clock.sleepCount(), 0u);  // short waits never sleep
    Delay(shortWait, 0);
    const uint32_t processed = shortWait.processCount;
    Delay(shortWait, 2);
    EXPECT_EQ(shortWait.processCount, processed);  // too short to process messages
}

}  // namespace
}  // namespace vt8
