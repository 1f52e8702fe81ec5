/*
 * Tests channel setup and line handling against fake ports. InitChannel derives timeouts, waits
 * and the emulator function from the mode and channel parameters. The open and close calls write
 * log entries that carry counters and line settings, and a port that fails is reported and loses
 * its number. The tests also cover RTS/DTR levels by function, which modem line changes get
 * logged, and how a lost port is probed and reopened only while online. The LinkTest fixture
 * supplies `prog`, the two fake ports, the host and `logged`.
 */
#include "core/link/channel.h"

#include <gtest/gtest.h>

#include "core/foundation/time_base.h"
#include "core/link/line_control.h"
#include "core/link/port_events.h"
#include "core/link/port_recovery.h"
#include "core/foundation/status_codes.h"
#include "support/link_fixture.h"

namespace vt8::test {
namespace {

using Channel = LinkTest;

TEST_F(Channel, InitialisationFollowsTheMode) {
    const struct {
        int prot;
        uint16_t tlg;
        uint32_t tout;
        int32_t ofs;
        int32_t pdmstrt;
        int32_t spzt;
        uint32_t chkwt;
        uint32_t scnwt;
    } cases[] = {
        // 9600 baud on the line: 704000 / 9600 + 300; waits from 55 and 154 bits.
        {2, 36, 373, 4, 0, 5, 7, 7},
        // 38400 to the line interface; waits from the 200 baud line.
        {0, 269, 318, 8, 1, 2, 13, 21},
        {1, 36, 318, 8, 1, 2, 13, 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prot);
        // `bp.spzt` is set again before each run so that every mode starts from the same input.
        prog.com1.bp.spzt = 4;
        prog.ap.prot = c.prot;
        InitChannel(prog, prog.com1);
        const T_ComVar& ch = prog.com1;
        EXPECT_EQ(ch.em.tlg, c.tlg);
        EXPECT_EQ(ch.em.TOut, c.tout);
        EXPECT_EQ(prog.av.ofs, c.ofs);
        EXPECT_EQ(ch.se.pdmstrt, c.pdmstrt);
        EXPECT_EQ(ch.se.spzt, c.spzt);
        EXPECT_EQ(ch.se.chkwt, c.chkwt);
        EXPECT_EQ(ch.se.scnwt, c.scnwt);
    }
    EXPECT_FLOAT_EQ(prog.com1.se.imp0, 5.0f);   // ms per bit at 200 baud
    EXPECT_FLOAT_EQ(prog.com1.se.imp1, 11.0f);  // (2 + 20) tenths of it
}

TEST_F(Channel, InitialisationResetsTheChannelState) {
    T_ComVar& c = prog.com1;
    // In 0xE0, DCD (0x80) stays where it is, while DSR and CTS (0x40, 0x20) move down one bit to
    // 0x20 and 0x10, which makes 0xB0.
    c.bp.paend = 0xE0;
    // A station count of 0 is raised to 1, so the first entry, 6, becomes the channel's station.
    c.bp.st = {{6, 3}, 0};
    c.bp.zykpt = 10;
    c.se.akt = 1;
    InitChannel(prog, c);
    EXPECT_EQ(c.se.paend, 0xB0) << "DCD stays, DSR and CTS move to their change bits";
    EXPECT_EQ(c.bp.st.anz, 1);
    EXPECT_EQ(c.se.st, 6);
    EXPECT_EQ(c.se.akt, 0);
    EXPECT_EQ(c.se.tfknfa, -1);
    EXPECT_EQ(c.se.pttick, 17);  // one second at 60 ms per tick
    for (uint8_t t : c.em.tfk) EXPECT_EQ(t, 31);
}

TEST_F(Channel, EmulatorFunctionFromModeTrafficAndFunction) {
    const struct {
        int prot, vka, fkt, sim;
    } cases[] = {
        {2, 0, 1, 1}, {2, 0, 2, 2}, {2, 1, 1, 3}, {1, 1, 5, 4}, {2, 0, 0, 0}, {0, 0, 1, 0},
    };
    // In direct mode with traffic type 0, the function passes through unchanged (1 and 2). Traffic
    // type 1 with function 1 gives 3, and mode 1 with function 5 gives 4. Function 0, or mode 0,
    // gives no emulation.
    for (const auto& c : cases) {
        prog.ap.prot = c.prot;
        prog.ap.vka = c.vka;
        prog.com1.bp.fkt = c.fkt;
        InitChannel(prog, prog.com1);
        EXPECT_EQ(prog.com1.se.sim, c.sim) << c.prot << c.vka << c.fkt;
    }
}

TEST_F(Channel, LineSettingsOfTheMode) {
    prog.com1.bp.baud = 1200;
    prog.com1.bp.data = 7;
    prog.com1.bp.pari = 3;
    prog.com1.bp.stop = 2;
    const struct {
        int prot;
        LineSettings expected;
    } cases[] = {
        {2, {1200, 7, 3, 2}},
        {0, {38400, 8, 2, 1}},
        {1, {38400, 8, 2, 1}},
        {3, {300, 7, 2, 2}},
        {4, {300, 7, 2, 2}},
    };
    // Mode 2 uses the channel's own parameters, modes 0 and 1 use a fixed 38400 8 2 1, and modes 3
    // and 4 use a fixed 300 7 2 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prot);
        SetMode(c.prot);
        ASSERT_TRUE(prog.com1.se.open);
        EXPECT_EQ(port1.settings.baud, c.expected.baud);
        EXPECT_EQ(port1.settings.dataBits, c.expected.dataBits);
        EXPECT_EQ(port1.settings.parity, c.expected.parity);
        EXPECT_EQ(port1.settings.stopBits, c.expected.stopBits);
    }
}

TEST_F(Channel, Channel2NeverOpensWithALineInterface) {
    // In both interface modes channel 2 stays closed and its port number is cleared, while channel
    // 1 opens.
    for (int prot : {0, 1}) {
        const int before = port2.openCount;
        SetMode(prot);
        EXPECT_FALSE(prog.com2.se.open);
        EXPECT_EQ(prog.com2.bp.cnr, 0);
        EXPECT_EQ(port2.openCount, before);
        EXPECT_TRUE(prog.com1.se.open);
    }
}

TEST_F(Channel, PortEntriesCarryCountersAndSettings) {
    CloseAllChannels(prog);
    logged.clear();
    for (int i = 0; i < 4; ++i) prog.zaehler[i] = {10 * (i + 1), i + 1};
    prog.com1.bp.fkt = 2;
    prog.ap.vka = 1;
    OpenChannel(prog, prog.com1);
    OpenChannel(prog, prog.com2);
    CloseChannel(prog, prog.com2);
    ASSERT_EQ(Stats(), (std::vector<int>{kStatPortOpened, kStatPortOpened, kStatPortClosed}));

    const T_Telegramm& e1 = logged[0];
    EXPECT_EQ(e1.ta, kTaMessage);
    EXPECT_EQ(e1.lg, 48);
    EXPECT_EQ(e1.ek, 1);
    EXPECT_EQ(e1.st, 1);
    // Channel 1's entry begins with counter pairs 0 and 1, and lng[8] carries the 9600 baud of
    // direct mode.
    const int32_t expected1[] = {10, 1, 20, 2, 30, 2, 2, 1, 9600, 0, 0};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(int32_t{e1.lng[i]}, expected1[i]) << i;

    const T_Telegramm& e2 = logged[2];  // channel 2 has no direction after S2
    EXPECT_EQ(e2.ek, 3);
    EXPECT_EQ(e2.st, 2);
    const int32_t expected2[] = {30, 3, 40, 4, 0, 0, 2, 1, 9600};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(int32_t{e2.lng[i]}, expected2[i]) << i;

    // With a line interface the bauds are those of its three directions.
    prog.com1.bp.pdm[0][0] = 100;
    prog.com1.bp.pdm[1][0] = 200;
    prog.com1.bp.pdm[2][0] = 600;
    SetMode(1);
    CloseChannel(prog, prog.com1);
    // lng[6] follows the mode that SetMode set, and lng[8..10] now hold the bauds of the three
    // interface directions instead of one line baud.
    EXPECT_EQ(int32_t{logged.back().lng[6]}, 1);
    EXPECT_EQ(int32_t{logged.back().lng[8]}, 100);
    EXPECT_EQ(int32_t{logged.back().lng[9]}, 200);
    EXPECT_EQ(int32_t{logged.back().lng[10]}, 600);
}

TEST_F(Channel, APortThatCannotOpenLosesItsNumber) {
    CloseAllChannels(prog);
    // The failed open clears the port number and resets `AnzCom` to 0. OpenAllChannels still
    // reports success, because at least one channel opened.
    prog.com1.bp.cnr = 7;  // no such port
    prog.av.AnzCom = 5;
    EXPECT_TRUE(OpenAllChannels(prog)) << "channel 2 still has its port";
    ASSERT_EQ(host.notices.size(), 1u);
    EXPECT_EQ(host.notices[0].text, "Port 7 cannot be opened\nCOM 7: No such device");
    EXPECT_EQ(host.notices[0].symbol, NoticeSymbol::Error);
    EXPECT_EQ(prog.com1.bp.cnr, 0);
    EXPECT_FALSE(prog.com1.se.open);
    EXPECT_EQ(prog.av.AnzCom, 0);
    EXPECT_TRUE(prog.com2.se.open);

    CloseAllChannels(prog);
    // Channel 1's number is still 0 from the failure above, so with port 9 missing too, neither
    // channel has a port.
    prog.com2.bp.cnr = 9;
    EXPECT_FALSE(OpenAllChannels(prog)) << "no channel kept a port";
}

TEST_F(Channel, GoingOnlineWithoutAnyPortIsRefused) {
    CloseAllChannels(prog);
    prog.com1.bp.cnr = 0;
    prog.com2.bp.cnr = 0;
    EXPECT_FALSE(OpenAllChannels(prog));
    ASSERT_EQ(host.notices.size(), 1u);
    EXPECT_EQ(host.notices[0].text, "No port chosen");
}

TEST_F(Channel, ClosingLogsWhatArrivedBeforeThePortClosedEntry) {
    prog.com1.se.hTime = 42;
    // This partial frame is logged as a frame-length error before the closing entry, and the host
    // timer 42 is killed and cleared.
    Arrive(prog.com1, {0x68, 0x06, 0x06});
    CloseChannel(prog, prog.com1);
    EXPECT_EQ(Stats(), (std::vector<int>{kStatFrameLength, kStatPortClosed}));
    EXPECT_EQ(host.killed, std::vector<uint32_t>{42});
    EXPECT_EQ(prog.com1.se.hTime, 0u);
    EXPECT_FALSE(port1.isOpen());
    CloseChannel(prog, prog.com1);
    EXPECT_EQ(logged.size(), 2u) << "closing twice does nothing";
}

TEST_F(Channel, RtsAndDtrFunctions) {
    const struct {
        uint8_t rts;
        bool restRts, dtr, transmitRts;
    } cases[] = {
        {0, true, true, true},   {1, false, true, false}, {2, false, true, true},
        {3, true, true, false},  {4, true, false, true},  {6, false, false, true},
    };
    // Each function sets a rest level for RTS and DTR and a level for transmitting, and
    // RtsBackToRest restores the rest level. For example, function 3 holds RTS high at rest and
    // drops it to transmit.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.rts));
        prog.com1.bp.rts = c.rts;
        RtsRest(prog, prog.com1);
        EXPECT_EQ(port1.rts, c.restRts);
        EXPECT_EQ(port1.dtr, c.dtr);
        RtsTransmit(prog, prog.com1);
        EXPECT_EQ(port1.rts, c.transmitRts);
        RtsBackToRest(prog, prog.com1);
        EXPECT_EQ(port1.rts, c.restRts);
    }
}

TEST_F(Channel, RtsSwitchesAreLoggedInDirectModeForFunctions2And3) {
    for (uint8_t rts : {2, 0}) {
        SCOPED_TRACE(static_cast<int>(rts));
        prog.com1.bp.rts = rts;
        logged.clear();
        // For function 2, raising RTS logs st 1 and lowering it logs st 0, each with ek 2.
        // Function 0 logs nothing.
        RtsTransmit(prog, prog.com1);
        RtsBackToRest(prog, prog.com1);
        if (rts == 0) {
            EXPECT_TRUE(logged.empty());
            continue;
        }
        ASSERT_EQ(Stats(), (std::vector<int>{kStatRtsChange, kStatRtsChange}));
        EXPECT_EQ(logged[0].st, 1);
        EXPECT_EQ(logged[1].st, 0);
        EXPECT_EQ(logged[0].ek, 2);
        EXPECT_EQ(logged[0].ta, kTaLineState);
    }
    SetMode(1);
    prog.com1.bp.rts = 2;
    RtsTransmit(prog, prog.com1);
    EXPECT_TRUE(logged.empty()) << "only in direct mode";
}

TEST_F(Channel, ModemChangesOfWatchedLinesOnly) {
    CloseAllChannels(prog);
    // Only DCD is watched, so a change is logged only when DCD itself changes. The entry then
    // carries the whole modem state.
    prog.com1.bp.paend = 128;  // DCD
    port1.modem = kModemCts;
    SetMode(2);

    port1.modem = kModemCts | kModemDcd | kModemDsr;  // DCD and DSR change
    CheckModemLines(prog, prog.com1);
    ASSERT_EQ(Stats(), std::vector<int>{kStatModemChange});
    EXPECT_EQ(logged[0].st, kModemCts | kModemDcd | kModemDsr | 0x08);
    EXPECT_EQ(logged[0].ek, 1);
    EXPECT_EQ(logged[0].ta, kTaLineState);

    port1.modem = kModemDcd | kModemDsr;  // CTS changes: not watched
    // The waits let the fixture's polling run, so an unwatched change on port 2 also gets its
    // chance to log and must not.
    Wait(60);
    CheckModemLines(prog, prog.com1);
    EXPECT_EQ(logged.size(), 1u);

    // Nothing watched: no entry at all.
    port2.modem = kModemDcd;
    Wait(60);
    EXPECT_EQ(logged.size(), 1u);
}

TEST_F(Channel, ALostPortClosesAndComesBackWhileOnline) {
    prog.einst.online = true;
    Arrive(prog.com1, {0x68, 0x06});
    port1.loseDevice();
    // While online, losing the device logs what had arrived, then closes the port and posts a
    // notice. The port number is kept so that the probe can reopen it.
    OnReceivedData(prog, prog.com1);
    EXPECT_FALSE(prog.com1.se.open);
    EXPECT_EQ(Stats(), (std::vector<int>{kStatFrameLength, kStatPortClosed}));
    ASSERT_EQ(host.notices.size(), 1u);
    EXPECT_EQ(host.notices[0].text, "Port 1 closed");
    EXPECT_EQ(prog.com1.bp.cnr, 1) << "kept for the return";

    // The probe period is given in ticks. Three whole periods with the device absent must leave
    // the port closed, and once the device returns, one period is enough to reopen it and receive
    // again.
    const uint32_t probe = TicksFor(kLostPortProbeSeconds, prog.av.msjetick);
    for (uint32_t i = 0; i < 3 * probe; ++i) {
        Wait(55);
        ++prog.av.Tick;
    }
    EXPECT_FALSE(prog.com1.se.open);

    port1.restoreDevice();
    for (uint32_t i = 0; i <= probe && !prog.com1.se.open; ++i) {
        Wait(55);
        ++prog.av.Tick;
    }
    EXPECT_TRUE(prog.com1.se.open);
    EXPECT_EQ(logged.back().stat, kStatPortOpened);
    Arrive(prog.com1, FixedFrame(1, 0));
    EXPECT_EQ(logged.back().stat, kStatSound);
}

TEST_F(Channel, ALostPortStaysClosedOffline) {
    prog.einst.online = false;
    port1.loseDevice();
    OnReceivedData(prog, prog.com1);
    port1.restoreDevice();
    // Offline, no probe reopens the port, even after 200 ticks with the device back.
    for (int i = 0; i < 200; ++i) {
        Wait(55);
        ++prog.av.Tick;
    }
    EXPECT_FALSE(prog.com1.se.open);
}

TEST_F(Channel, EnumerationListsPresentAndOpenPorts) {
    port1.present = {1, 5, 256};
    port1.openedAs = 0;
    prog.com2.bp.cnr = 2;  // open on port 2, which port1 does not see
    // The ports port1 reports are merged with port 2, which channel 2 has open, into one ascending
    // list of four.
    EnumeratePorts(prog);
    ASSERT_EQ(prog.av.AnzCom, 4);
    EXPECT_EQ(std::vector<int>(prog.av.ComNr, prog.av.ComNr + 4), (std::vector<int>{1, 2, 5, 256}));
}

}  // namespace
}  // namespace vt8::test
