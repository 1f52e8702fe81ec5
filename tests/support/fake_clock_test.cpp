/*
 * Checks that FakeClock's counter and local date move together across a leap day, a 32-bit counter
 * wrap and a year end. Also checks that FakeHost fires timers at their due times and in due order,
 * keeps posted messages until they are taken, and answers notices from its script before falling
 * back to the first button.
 */
#include "support/fake_clock.h"

#include <gtest/gtest.h>

namespace vt8::test {
namespace {

TEST(FakeClock, LocalTimeAndCounterMoveTogether) {
    FakeClock clock;
    SystemTime t = clock.localTime();
    EXPECT_EQ(t.wYear, 2024);
    EXPECT_EQ(t.wDayOfWeek, 1);  // Monday
    clock.setLocalTime(2024, 2, 28, 23, 59, 59, 999);
    clock.setCounter(0xFFFFFFFFu);
    // One step wraps the counter to 0 and carries the local time into 29 February, a Thursday (4).
    clock.advance(1);
    t = clock.localTime();
    EXPECT_EQ(clock.msCounter(), 0u);
    EXPECT_EQ(t.wMonth, 2);
    EXPECT_EQ(t.wDay, 29);  // leap day
    EXPECT_EQ(t.wHour, 0);
    EXPECT_EQ(t.wDayOfWeek, 4);
    // 307 days after 29 February 2024 is 1 January 2025, a Wednesday (3).
    clock.advance(86400000ull * 307);
    t = clock.localTime();
    EXPECT_EQ(t.wYear, 2025);
    EXPECT_EQ(t.wMonth, 1);
    EXPECT_EQ(t.wDay, 1);
    EXPECT_EQ(t.wDayOfWeek, 3);
}

TEST(FakeHost, TimersFireInOrderAtTheirTime) {
    FakeHost host;
    std::vector<intptr_t> tags;
    std::vector<uint32_t> counters;
    host.onTimer = [&](uint32_t, intptr_t tag) {
        tags.push_back(tag);
        counters.push_back(host.msCounter());
    };
    const uint32_t late = host.startOneShot(60, 1);
    const uint32_t early = host.startOneShot(20, 2);
    const uint32_t killed = host.startOneShot(40, 3);
    EXPECT_NE(late, 0u);
    EXPECT_NE(early, late);
    host.killOneShot(killed);
    // Nothing is due at elapsed 0, and the killed timer never fires.
    EXPECT_EQ(host.runDue(), 0u);
    host.advance(100);
    EXPECT_EQ(tags, (std::vector<intptr_t>{2, 1}));
    // The hook reads the counter at each due time, 20 and then 60, and afterwards the clock stands
    // at exactly 100.
    EXPECT_EQ(counters, (std::vector<uint32_t>{20, 60}));
    EXPECT_EQ(host.msCounter(), 100u);
    EXPECT_EQ(host.pendingTimers(), 0u);

    host.startOneShot(5, 4);
    host.clock.advance(10);  // the clock alone fires nothing ...
    EXPECT_EQ(host.fired.size(), 2u);
    host.processMessages();  // ... the main loop does
    EXPECT_EQ(host.fired.size(), 3u);
}

TEST(FakeHost, RecordsMessagesAndScriptedAnswers) {
    FakeHost host;
    host.post(HostMessage::EngineStep, 2, 0);
    ASSERT_EQ(host.takePosted().size(), 1u);
    // Taking clears the list, so a second take is empty.
    EXPECT_TRUE(host.takePosted().empty());
    host.answers = {NoticeAnswer::No};
    EXPECT_EQ(host.notice("a", NoticeSymbol::Question, NoticeButtons::YesNo), NoticeAnswer::No);
    EXPECT_EQ(host.notice("b", NoticeSymbol::Question, NoticeButtons::YesNo), NoticeAnswer::Yes);
    EXPECT_EQ(host.notice("c", NoticeSymbol::Error, NoticeButtons::Ok), NoticeAnswer::Ok);
    ASSERT_EQ(host.notices.size(), 3u);
    EXPECT_EQ(host.notices[2].symbol, NoticeSymbol::Error);
}

}  // namespace
}  // namespace vt8::test
