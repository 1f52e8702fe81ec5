/*
 * Checks RunTick directly on a LinkTest program, with every TickHooks callback replaced by a note
 * naming the event and the tick it came in. Each tick advances the host clock first and then runs
 * one tick, so the notes show the order of the steps within a tick and how often each one runs:
 * the clock check, the daily log switch, the measured tick length and going offline after a failed
 * log write.
 */
#include "core/app/tick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/foundation/status_codes.h"
#include "support/link_fixture.h"

namespace vt8::test {
namespace {

class Tick : public LinkTest {
protected:
    Tick() {
        // Every hook only records a note; goOffline also clears online, since the real one is not
        // run.
        hooks.clockTriggers = [this] { Note("clock"); };
        hooks.newDayLog = [this] { Note("new day"); };
        hooks.refreshView = [this] { Note("view"); };
        hooks.delayedStartUp = [this] { Note("start-up"); };
        hooks.goOffline = [this] {
            Note("offline");
            prog.einst.online = false;
        };
        // Logged entries are noted by status, which replaces the fixture's own log watch.
        prog.onLogged = [this](const T_Telegramm& te) { Note("log " + std::to_string(te.stat)); };
    }
    // Notes carry av.Tick as it is when the step runs, before the tick increments it.
    void Note(const std::string& what) { events.push_back(what + " @" + std::to_string(prog.av.Tick)); }
    // The host clock moves first, so each tick sees the time already advanced by msPerTick.
    void Run(int ticks, uint32_t msPerTick = 55) {
        for (int i = 0; i < ticks; ++i) {
            host.advance(msPerTick);
            RunTick(prog, hooks);
        }
    }

    TickHooks hooks;
    std::vector<std::string> events;
};

// One tick with every step due: min -1 forces a minute change, OpenUhr equals Tick, and two frames
// are pending on the channels.
TEST_F(Tick, WorksInItsFixedOrder) {
    prog.einst.online = true;
    prog.av.anstzeit = true;
    prog.av.Tick = 10;
    prog.av.OpenUhr = 10;
    prog.av.min = -1;
    // A frame in progress on each channel, both past their deadline.
    Arrive(prog.com2, {0x10, 0x01});
    Arrive(prog.com1, {0x68, 0x06});
    // A full second gone puts both frames past their deadlines, so each ends in an entry with
    // status 8.
    host.advance(1000);
    RunTick(prog, hooks);
    EXPECT_EQ(events, (std::vector<std::string>{"clock @10", "log 8 @10", "log 8 @10", "view @10",
                                                "start-up @10"}));
    EXPECT_EQ(prog.av.Tick, 11u);
    EXPECT_EQ(logged.size(), 0u);  // the notes replaced the fixture's log watch
}

TEST_F(Tick, LooksAtTheClockOnEvenTicksWhileOnline) {
    prog.av.anstzeit = true;
    prog.av.min = 0;
    hooks.refreshView = nullptr;
    hooks.delayedStartUp = nullptr;
    // 2200 ticks of 55 ms, about two minutes, pass offline without any clock check.
    Run(2 * 1100);  // two minutes of ticks, offline
    EXPECT_TRUE(events.empty());

    prog.einst.online = true;
    Run(1);  // the minute changed while offline: seen at the first even tick
    // The first online tick is tick 2200, even, and checks the clock; tick 2201 is odd and adds
    // nothing.
    Run(1);
    EXPECT_EQ(events, std::vector<std::string>{"clock @2200"});

    events.clear();
    prog.av.anstzeit = false;  // nothing on the clock: no look
    Run(2200);
    EXPECT_TRUE(events.empty());
}

TEST_F(Tick, SwitchesTheDailyLogAtMidnight) {
    prog.einst.online = true;
    prog.einst.opt[kOptDailyLog] = true;
    hooks.refreshView = nullptr;
    // 3300 ticks of 55 ms, 181.5 s, take the clock from 23:58:00 past 00:01.
    host.clock.setLocalTime(2024, 3, 5, 23, 58, 0);
    Run(3 * 1100);  // past midnight and a minute more
    std::vector<std::string> days;
    for (const std::string& e : events)
        if (e.rfind("new day", 0) == 0) days.push_back(e);
    // Exactly one day switch, and no clock check because anstzeit is off.
    EXPECT_EQ(days.size(), 1u);
    EXPECT_TRUE(std::find_if(events.begin(), events.end(), [](const std::string& e) {
                    return e.rfind("clock", 0) == 0;
                }) == events.end())
        << "the clock triggers only when some definition runs on the clock";
}

TEST_F(Tick, MeasuresTheTickLengthEvery256Ticks) {
    Run(256, 30);
    // The value changes only on ticks that are multiples of 256, so a whole block of 90 ms ticks
    // leaves 45 until tick 768.
    EXPECT_EQ(prog.av.msjetick, 60u) << "tick 0 only takes the time";
    Run(256, 30);
    EXPECT_EQ(prog.av.msjetick, 45u);
    Run(256, 90);  // measured at the first of them: still the 30 ms ticks
    EXPECT_EQ(prog.av.msjetick, 45u);
    Run(1, 90);
    EXPECT_EQ(prog.av.msjetick, 70u);
}

TEST_F(Tick, GoesOfflineWhenTheLogFailed) {
    hooks.refreshView = nullptr;
    hooks.delayedStartUp = nullptr;
    prog.av.logerr = true;
    // While offline the failed write stops nothing.
    Run(64);
    EXPECT_TRUE(events.empty()) << "offline: nothing to stop";

    prog.einst.online = true;
    prog.av.Tick = 0;
    // Online from tick 0, the step comes on the tick whose counter reads 5, with one notice "Log
    // file error", and logerr is cleared.
    Run(4);
    EXPECT_TRUE(events.empty());
    Run(1);  // Tick becomes 5
    EXPECT_EQ(events, std::vector<std::string>{"offline @5"});
    ASSERT_EQ(host.notices.size(), 1u);
    EXPECT_EQ(host.notices[0].text, "Log file error");
    EXPECT_FALSE(prog.av.logerr);
}

}  // namespace
}  // namespace vt8::test
