// The send engine on memory ports and the fake clock: transmit phases and
// their waits, the line interface's states, repetitions and list passes,
// the one-shot timer of the sender.
#include <gtest/gtest.h>

#include "core/foundation/time_base.h"
#include "core/link/send_picker.h"
#include "core/link/transmit_phases.h"
#include "core/send/send_control.h"
#include "link/send_fixture.h"

namespace vt8::test {
namespace {

using SendEngine = SendTest;

// In these cases the lock term is spzt + 1 (4 gives 5, 0 gives 1), and modes 1 and 0 use the
// interface rate instead of the channel's 1200 baud, so both give 6.
TEST_F(SendEngine, TransmissionTimeIsTheLineTimeOfTheFramePlusTheLockTime) {
    struct Case {
        int prot;
        int32_t baud;
        int32_t spzt;
        int32_t expected;
    } cases[] = {
        {2, 1200, 4, 117},   // round(133000 / 1200) + 1 + 5
        {1, 1200, 4, 6},     // to the interface at 38400; its lock time is 1
        {0, 1200, 4, 6},
        {2, 9600, 0, 16},    // round(13.85) + 1 + 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prot);
        prog.com1.bp.baud = c.baud;
        prog.com1.bp.spzt = c.spzt;
        // SetMode also empties the fixture's per-entry tick and clock records.
        SetMode(c.prot);
        EXPECT_EQ(TransmissionTimeMs(prog, prog.com1, 12), c.expected);
    }
}

// At 1200 baud the 117 ms line time is too long to wait out, so the sender sets a one-shot timer
// and also a tick deadline as a backstop.
TEST_F(SendEngine, ALongLineWaitEndsWithTheOneShotTimerAndItsTickBackstop) {
    prog.com1.bp.baud = 1200;
    prog.com1.bp.spzt = 4;
    SetMode(2);
    host.clock.setReadStep(0);  // no short wait here: the clock stands still between ticks
    Telegram(1, 2, 0, {0x12, 0x34});
    Tick();
    ASSERT_EQ(Sent().size(), 1u);
    ASSERT_EQ(port1.written.size(), 12u);
    const uint32_t sentTick = loggedTick.back();
    EXPECT_TRUE(prog.com1.se.wait);
    // The backstop is the send tick, plus the ticks covering 117 ms stretched by a tenth (128.7
    // ms), plus one.
    EXPECT_EQ(prog.com1.se.u1, sentTick + TicksFor(117 * 0.0011, 60) + 1);
    ASSERT_EQ(host.pendingTimers(), 1u);

    Tick();  // 60 ms: still on the line
    EXPECT_TRUE(prog.com1.se.wait);
    Tick();
    ASSERT_EQ(host.fired.size(), 1u);
    EXPECT_EQ(host.fired[0].atMs - loggedMs.back(), 120u) << "117 ms on a 10 ms timer";
    // Once the timer ends the wait, the phase state and the stored timer id are both back to zero.
    EXPECT_FALSE(prog.com1.se.wait);
    EXPECT_EQ(prog.com1.se.stat, 0);
    EXPECT_EQ(prog.com1.se.hTime, 0u);
}

TEST_F(SendEngine, TheLineInterfaceIsParameterisedAndEveryFrameAwaitsItsAnswer) {
    SetMode(1);
    prog.com1.se.pdmstrt = 1;  // as after the channel's initialisation
    Telegram(1, 2, 0, {0x12, 0x34});
    Telegram(2, 2, 0, {0x56, 0x78});
    Tick();
    ASSERT_EQ(logged.size(), 1u);
    // On the first tick only one entry is logged, with status 53 and 58 bytes, before either
    // telegram; pdmstrt then reads 2.
    EXPECT_EQ(logged[0].stat, 53);
    EXPECT_EQ(logged[0].lg, 58);
    EXPECT_EQ(prog.com1.se.pdmstrt, 2);
    EXPECT_EQ(host.pendingTimers(), 0u) << "6 ms on the interface line is a short wait";

    // No answer: entry 34 at the interface's deadline, then the next frame.
    const uint32_t deadline = loggedTick[0] + TicksFor(120.0 / 200, 60) + 20;
    while (prog.av.Tick <= deadline + 1) Tick();
    // The deadline is the ticks for 0.6 s after the first entry plus 20 more; ticking one past it
    // lets both the missing-answer entry and the next frame be logged.
    ASSERT_EQ(Stats(), (std::vector<int>{53, kStatNoInterfaceAnswer, kStatSound}));
    // The missing-answer entry falls exactly on the deadline tick and the following frame one tick
    // later.
    EXPECT_EQ(loggedTick[1], deadline);
    EXPECT_EQ(loggedTick[2], deadline + 1);

    // An answer (type 1) ends the wait at once: the next telegram follows.
    Arrive(prog.com1, VariableFrame({1, 0, 0, 0}));
    Tick();
    ASSERT_EQ(Sent().size(), 3u);
    EXPECT_EQ(Sent()[2].stat, kStatSound);
    EXPECT_EQ(Entries(kStatNoInterfaceAnswer).size(), 1u);
}

TEST_F(SendEngine, ARepeatedTelegramKeepsItsPauseAndStops) {
    T_SeTe& t = Telegram(1, 2, 0, {1, 2});
    t.def.anzT = 3;
    t.def.wzt = 500;
    Ticks(80);
    ASSERT_EQ(Sent().size(), 3u);
    const uint32_t pause = 1 + TicksFor(0.5, 60);  // the step that starts it, then 500 ms
    EXPECT_EQ(loggedTick[1] - loggedTick[0], pause);
    EXPECT_EQ(loggedTick[2] - loggedTick[1], pause);
    // After the third send, stat and anzS are both back to 0, so the definition does not send
    // again.
    EXPECT_EQ(t.def.stat, 0);
    EXPECT_EQ(t.def.anzS, 0);
}

TEST_F(SendEngine, AListSendsItsActiveRowsPassByPass) {
    struct Case {
        const char* name;
        int32_t anzO;  // rows per pass
        int32_t anzT;  // passes
        std::vector<int> rows;
        int32_t nextRow;
    } cases[] = {
        {"whole passes", 0, 2, {1, 2, 4, 5, 6, 1, 2, 4, 5, 6}, 1},
        {"two rows a pass", 2, 3, {1, 2, 4, 5, 6, 1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logged.clear();
        loggedTick.clear();
        progress.clear();
        T_SeLi& l = prog.seLi.li[2];
        for (int r = 1; r <= 6; ++r) {
            T_SeObj& o = l.objs[r - 1];
            o = prog.seTe.te[0].def.obj;
            o.typ = 2;
            o.lg = 0;
            o.tnr = static_cast<uint16_t>(r);
            // Row 3 is inactive, so a whole pass sends rows 1, 2, 4, 5 and 6, which is five rows.
            o.akt = r == 3 ? 0 : 1;
        }
        l.def.send = 2;
        l.def.anzO = c.anzO;
        l.def.anzT = c.anzT;
        l.def.wzt = 500;
        l.def.hwnd = 77;
        // Runs after the rows are filled and before the list is armed.
        CountRows(prog.av, l);
        l.def.stat = 1;
        Ticks(120);
        std::vector<int> rows;
        for (const T_Telegramm& te : Sent()) rows.push_back(te.tnr);
        EXPECT_EQ(rows, c.rows);
        // One progress message per pass, each carrying 3 for list slot li[2].
        EXPECT_EQ(progress, std::vector<intptr_t>(static_cast<size_t>(c.anzT), 3));
        EXPECT_EQ(l.def.stat, 0);
        // With two rows a pass, three passes send 1, 2 | 4, 5 | 6, 1, so the list resumes at row
        // 2; whole passes leave it at row 1.
        EXPECT_EQ(l.objNr, c.nextRow);
        // Rows of a pass follow each other; a pause lies between passes.
        const size_t perPass = c.anzO == 0 ? 5 : static_cast<size_t>(c.anzO);
        // Inside a pass each row follows one tick after the last; at a pass boundary the gap is
        // one tick plus the ticks for 500 ms.
        for (size_t i = 1; i < loggedTick.size(); ++i)
            EXPECT_EQ(loggedTick[i] - loggedTick[i - 1], i % perPass == 0 ? 1 + TicksFor(0.5, 60) : 1u) << i;
    }
}

TEST_F(SendEngine, AStaleOneShotTimerLeavesTheNewerWaitAlone) {
    // A second wait kills the first timer and stores a new id in hTime.
    SenderWait(prog, prog.com1, 100);
    const uint32_t first = prog.com1.se.hTime;
    SenderWait(prog, prog.com1, 200);
    const uint32_t second = prog.com1.se.hTime;
    ASSERT_NE(first, second);
    EXPECT_EQ(host.killed, (std::vector<uint32_t>{first}));
    const uint32_t waitsTill = prog.com1.se.u1;
    host.takePosted();

    // A stale id, or the current id with a tag other than 1, must leave hTime, u1 and the posted
    // messages as they were.
    OnSenderTimer(prog, first, 1);   // stale
    OnSenderTimer(prog, second, 2);  // another channel's tag
    OnSenderTimer(prog, second, 9);
    EXPECT_EQ(prog.com1.se.hTime, second);
    EXPECT_EQ(prog.com1.se.u1, waitsTill);
    EXPECT_EQ(EngineSteps(), 0);

    // Once the current id fires with tag 1, hTime clears, u1 becomes the current tick and exactly
    // one engine step is posted.
    prog.av.Tick += 2;
    OnSenderTimer(prog, second, 1);
    EXPECT_EQ(prog.com1.se.hTime, 0u);
    EXPECT_EQ(prog.com1.se.u1, prog.av.Tick);
    EXPECT_EQ(EngineSteps(), 1);
}

// 54 ms is still waited out on the clock with no timer, and u1 stays at the current tick; 55 ms
// goes to a one-shot timer.
TEST_F(SendEngine, ShortWaitsAreWaitedOutLongOnesGoToTheTimer) {
    const uint64_t before = host.clock.elapsedMs();
    SenderWait(prog, prog.com1, 54);
    EXPECT_GE(host.clock.elapsedMs() - before, 54u);
    EXPECT_EQ(prog.com1.se.u1, prog.av.Tick);
    EXPECT_EQ(host.pendingTimers(), 0u);
    SenderWait(prog, prog.com1, 55);
    ASSERT_EQ(host.pendingTimers(), 1u);
    const uint64_t started = host.clock.elapsedMs();
    host.advance(100);
    ASSERT_EQ(host.fired.size(), 1u);
    // 55 ms fires at 60 ms, which matches the earlier case where 117 ms fired at 120 ms: the timer
    // runs in 10 ms steps.
    EXPECT_EQ(host.fired[0].atMs - started, 60u);
}

TEST_F(SendEngine, DirectModeKeysRtsAroundTheFrameAfterTheSendDelay) {
    prog.com1.bp.baud = 1200;  // 117 ms on the line: every wait on the timer
    prog.com1.bp.spzt = 4;
    prog.com1.bp.rts = 2;  // RTS raised for sending
    prog.com1.bp.sverz = 70;
    prog.com1.bp.tv = 100;
    prog.com1.bp.tn = 80;
    SetMode(2);
    host.clock.setReadStep(0);
    Telegram(1, 2, 0, {1, 2});
    Ticks(10);
    // Three entries: RTS raised (st 1), the frame, then RTS dropped (st 0).
    ASSERT_EQ(Stats(), (std::vector<int>{kStatRtsChange, kStatSound, kStatRtsChange}));
    EXPECT_EQ(logged[0].st, 1);
    EXPECT_EQ(logged[2].st, 0);
    EXPECT_FALSE(port1.rts);
    // Four timers fire in order: send delay, lead time of 100, line time rounded to 120, and lag
    // of 80.
    ASSERT_EQ(host.fired.size(), 4u);
    // Send delay, lead, line time, lag: each ends on its timer.
    EXPECT_EQ(host.fired[1].atMs - host.fired[0].atMs, 100u);
    EXPECT_EQ(loggedMs[1], host.fired[1].atMs) << "written when the lead time is over";
    EXPECT_EQ(host.fired[2].atMs - host.fired[1].atMs, 120u);
    EXPECT_EQ(host.fired[3].atMs - host.fired[2].atMs, 80u);
    EXPECT_EQ(loggedMs[2], host.fired[3].atMs);
    EXPECT_EQ(prog.com1.se.stat, 0);
}

TEST_F(SendEngine, AClosedPortGetsNothingAndStopAllEndsEverything) {
    // The channel is closed before any tick, so the armed telegram never reaches the port.
    Telegram(1, 2, 0, {1, 2}).def.anzT = 0;
    CloseChannel(prog, prog.com1);
    logged.clear();
    Ticks(5);
    EXPECT_TRUE(port1.written.empty());
    EXPECT_TRUE(logged.empty());
    // StopAllSending must leave the definition's stat at 0.
    StopAllSending(prog);
    EXPECT_EQ(prog.seTe.te[0].def.stat, 0);
}

}  // namespace
}  // namespace vt8::test
