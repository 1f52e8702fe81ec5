// The station emulator in its four roles on memory ports in direct mode:
// sequence numbers, acknowledgements and repetitions, restart, cyclic link
// check, polling, and the link-test switches.
#include <gtest/gtest.h>

#include "core/foundation/telegram_fields.h"
#include "core/foundation/time_base.h"
#include "core/link/check_bits.h"
#include "core/link/emulator.h"
#include "core/link/frame_builder.h"
#include "core/link/link_test.h"
#include "link/send_fixture.h"

namespace vt8::test {
namespace {

// A direct-mode long telegram: station, H1, telegram number, length class
// and its data bytes.
// GCC 12 at -O2 takes the insert behind a four-byte vector for a write past its end.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wstringop-overread"
#endif
Bytes Long(uint8_t station, uint8_t h1, int tnr, int sl, Bytes data) {
    Bytes user{station, h1, static_cast<uint8_t>(tnr), static_cast<uint8_t>((sl << 2) | (tnr >> 8))};
    user.insert(user.end(), data.begin(), data.end());
    return VariableFrame(user);
}
#pragma GCC diagnostic pop

class Emulator : public SendTest {
protected:
    // Channel 1 plays fkt (1 central, 2 outstation) in traffic vka for the stations.
    void Role(int fkt, int vka, std::initializer_list<uint16_t> stations) {
        prog.com1.bp.fkt = fkt;
        prog.ap.vka = vka;
        prog.com1.bp.st = {};
        std::copy(stations.begin(), stations.end(), prog.com1.bp.st.a);
        prog.com1.bp.st.anz = static_cast<int32_t>(stations.size());
        SetMode(2);
    }
    // The status the frame was logged with; the engine then takes its turn.
    uint8_t Receive(const Bytes& frame) {
        Arrive(prog.com1, frame);
        const uint8_t stat = logged.back().stat;
        Dispatch();
        return stat;
    }
    // Header fields of what channel 1 sent.
    std::vector<int> SentTfk() {
        std::vector<int> out;
        for (const T_Telegramm& te : Sent()) out.push_back(Tfk(prog.av, te));
        return out;
    }
    int SentB1() { return Sent().empty() ? -1 : DataByte(prog.av, prog.ap, Sent().back(), 0); }
};

TEST_F(Emulator, CentralStationAsksForTheMissingNumber) {
    Role(1, 0, {5});
    EXPECT_EQ(Receive(Long(5, 0x45, 300, 2, {0, 0})), kStatSound);
    EXPECT_EQ(Receive(Long(5, 0x46, 300, 2, {0, 0})), kStatSound);
    EXPECT_EQ(Receive(Long(5, 0x48, 300, 2, {0, 0})), kStatSequence);
    EXPECT_EQ(prog.com1.em.tfk[0], 8);
    Tick();
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].tnr, 513);
    EXPECT_EQ(SentB1(), 7 + 0x80);
    EXPECT_EQ(Tfk(prog.av, Sent()[0]), 0) << "a central station numbers nothing";
    // The late repetition of 7 is marked and leaves the count where it is.
    EXPECT_EQ(Receive(Long(5, 0x47, 300, 2, {0, 0})), kStatRepeatRequest);
    EXPECT_EQ(prog.com1.em.tfk[0], 8);
}

TEST_F(Emulator, CentralStationAcknowledgesAtTensAndOnRequest) {
    struct Case {
        const char* name;
        uint8_t previous;
        uint8_t h1;
        bool noAcks;
        int b1;  // -1: nothing sent
    } cases[] = {
        {"10 in sequence", 9, 0x40 | 10, false, 10 + 0x40},
        {"10 asking", 9, 0x60 | 10, false, 10 + 0x60},
        {"11 asking", 10, 0x60 | 11, false, 11 + 0x60},
        {"11 not asking", 10, 0x40 | 11, false, -1},
        {"30 in sequence", 29, 0x40 | 30, false, 30 + 0x40},
        {"10 with acknowledgements off", 9, 0x60 | 10, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Role(1, 0, {5});
        prog.com1.se.lt[kLtNoAcknowledgements] = c.noAcks;
        Receive(Long(5, static_cast<uint8_t>(0x40 | c.previous), 300, 2, {0, 0}));
        EXPECT_EQ(Receive(Long(5, c.h1, 300, 2, {0, 0})), kStatSound);
        Tick();
        EXPECT_EQ(SentB1(), c.b1);
        ClearLinkTest(prog.com1.se);
    }
}

TEST_F(Emulator, OutstationRestartsAfterAResetAndRepeatsOnRequest) {
    Role(2, 0, {5});
    EXPECT_EQ(Receive(Long(5, 0x00, 514, 2, {0, 0})), kStatSound);
    Tick();
    Tick();
    T_SeTe& t = Telegram(1, 2, 2, {0x11, 0x00}, 1);
    t.def.anzT = 4;
    Ticks(6);
    ASSERT_EQ(SentTfk(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Sent()[0].tnr, 781) << "the restart report, once";
    const T_Telegramm fifth = Sent()[4];

    EXPECT_EQ(Receive(Long(5, 0x00, 513, 2, {0x85, 0})), kStatSound);
    Tick();
    ASSERT_EQ(Sent().size(), 6u);
    const T_Telegramm again = Sent()[5];
    EXPECT_EQ(again.stat, kStatRepetition);
    EXPECT_EQ(FrameOf(again), FrameOf(fifth));

    // A number never sent is answered with its filler.
    Receive(Long(5, 0x00, 513, 2, {0x80 + 11, 0}));
    Tick();
    EXPECT_EQ(Sent().back().tnr, 512);
    EXPECT_EQ(Tfk(prog.av, Sent().back()), 11);

    // Numbered telegrams from a central station are refused.
    EXPECT_EQ(Receive(Long(5, 0x03, 513, 2, {0x85, 0})), kStatSequence);
}

// The outstation's 513: bit 5 clears the stop flag; a number 1..30 lets bit 7
// (repeat it) and bit 6 (window limit) act, together when both are set; any
// other number is refused with status 22.
TEST_F(Emulator, OutstationCommand513) {
    struct Case {
        uint8_t b1;
        uint8_t stat;
        int32_t stop, repeat, window;
    };
    const Case cases[] = {
        {0x25, kStatSound, 0, 0, 12},           {0x05, kStatSound, 1, 0, 12},
        {0x85, kStatSound, 1, 5, 12},           {0x47, kStatSound, 1, 0, 7},
        {0xC4, kStatSound, 1, 4, 4},            {0xFE, kStatSound, 0, 30, 30},
        {0x80, kStatCommandSequence, 1, 0, 12}, {0x9F, kStatCommandSequence, 1, 0, 12},
        {0x20, kStatCommandSequence, 0, 0, 12}, {0x7F, kStatCommandSequence, 0, 0, 12},
    };
    for (const Case& c : cases) {
        Role(2, 0, {5});
        T_StatBild& store = prog.com1.se.wh[0];
        store.stop = 1;
        store.grenze = 12;
        prog.com1.se.tfknf = 0;
        Arrive(prog.com1, Long(5, 0x00, 513, 2, {c.b1, 0}));
        EXPECT_EQ(logged.back().stat, c.stat) << std::hex << int(c.b1);
        EXPECT_EQ(store.stop, c.stop) << std::hex << int(c.b1);
        EXPECT_EQ(prog.com1.se.tfknf, c.repeat) << std::hex << int(c.b1);
        EXPECT_EQ(store.grenze, c.window) << std::hex << int(c.b1);
    }
}

TEST_F(Emulator, OutstationAnswersTheLinkCheckUnlessRefused) {
    for (bool refuse : {false, true}) {
        SCOPED_TRACE(refuse);
        Role(2, 0, {5});
        prog.com1.se.lt[kLtRefuseCyclic] = refuse;
        EXPECT_EQ(Receive(Long(5, 0x00, 512, 0, {0xAA, 0x55})), refuse ? kStatRefusedCyclic : kStatSound);
        Tick();
        EXPECT_EQ(Sent().size(), refuse ? 0u : 1u);
        if (!refuse) {
            EXPECT_EQ(Sent()[0].tnr, 512);
        }
        ClearLinkTest(prog.com1.se);
    }
}

TEST_F(Emulator, TheCyclicLinkCheckMissesItsAnswer) {
    prog.com1.bp.zykpt = 1;
    Role(1, 0, {5});
    const int cycle = static_cast<int>(TicksFor(1, 60));
    Ticks(cycle);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].tnr, 512);
    prog.com1.em.tfk[0] = 7;
    // The answer is given three cycles; the step that sent counted one.
    Ticks(3 * cycle - 2);
    EXPECT_TRUE(Entries(kStatCyclicAnswerMissing).empty());
    Tick();
    EXPECT_EQ(Entries(kStatCyclicAnswerMissing).size(), 1u);
    EXPECT_EQ(prog.com1.em.tfk[0], 31) << "synchronised again";

    // An answer in time stops the watch.
    Role(1, 0, {5});
    Ticks(cycle);
    Receive(Long(5, 0x1F, 512, 0, {0xAA, 0x55}));
    Ticks(3 * cycle);
    EXPECT_TRUE(Entries(kStatCyclicAnswerMissing).empty());
}

TEST_F(Emulator, PollingOutstationAnswersForItsStations) {
    Role(2, 1, {5, 6});
    T_SeTe& t = Telegram(1, 2, 2, {0x11, 0x00}, 1);  // for station 5
    Receive(FixedFrame(0x80 | 6, 0));                  // scan of station 6
    Tick();
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(FrameOf(Sent()[0]), FixedFrame(0x80 | 6, 0)) << "nothing for 6";

    Receive(FixedFrame(0x80 | 5, 0));  // scan of station 5
    Tick();
    ASSERT_EQ(Sent().size(), 2u);
    EXPECT_EQ(Sent()[1].b[4], 0x80 | 5) << "its telegram, nothing more to come";
    EXPECT_EQ(t.def.stat, 0);

    // The general interrogation is answered by the first station with data,
    // or, under the link test, with a null frame.
    Telegram(2, 2, 2, {0x22, 0x00}, 1).def.stNr = 1;
    Receive(FixedFrame(0x00, 0));
    Tick();
    EXPECT_EQ(FrameOf(Sent()[2]), FixedFrame(6, 0));
    prog.com1.se.lt[kLtNullFrame] = true;
    Receive(FixedFrame(0x00, 0));
    Tick();
    EXPECT_EQ(Sent()[3].stat, kStatBitCount);
    EXPECT_EQ(FrameOf(Sent()[3]), Bytes{0x00});
}

TEST_F(Emulator, PollingCentralStationScansAndAsksTheListsInTurn) {
    prog.com1.bp.listnr = 2;
    prog.com1.bp.zykchk = 1000;
    Role(1, 1, {1, 2, 3});
    std::vector<std::pair<int, int>> shorts;  // station, code
    bool damaged = false;
    for (int i = 0; i < 400 && shorts.size() < 10; ++i) {
        const size_t before = Sent().size();
        Tick();
        for (size_t k = before; k < Sent().size(); ++k) {
            const T_Telegramm te = Sent()[k];
            shorts.emplace_back(Station(prog.av, prog.ap, te), DataByte(prog.av, prog.ap, te, 0));
        }
        // A damaged reception during the first general interrogation.
        if (!damaged && shorts.size() == 2) {
            Bytes bad = VariableFrame({1, 0x41, 0, 8, 0, 0});
            ++bad[10];
            Arrive(prog.com1, bad);
            damaged = true;
        }
    }
    const std::vector<std::pair<int, int>> expected{{1, 3}, {0, 0}, {1, 1}, {2, 1}, {3, 1},
                                                    {2, 3}, {0, 0}, {3, 3}, {0, 0}, {1, 3}};
    EXPECT_EQ(shorts, expected);
}

TEST_F(Emulator, SenderSideLinkTestSwitches) {
    // Not sent: logged with status 21, nothing on the port.
    Telegram(1, 2, 0, {1, 2});
    prog.com1.se.lt[kLtNotSent] = true;
    Tick();
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].stat, kStatNotSent);
    EXPECT_TRUE(port1.written.empty());
    ClearLinkTest(prog.com1.se);

    // Every frame damaged, direct mode: the checksum one too high.
    prog.com1.se.lt[kLtDamageAll] = true;
    Telegram(1, 2, 0, {1, 2});
    Tick();
    const T_Telegramm d = Sent().back();
    EXPECT_EQ(d.stat, kStatChecksum);
    EXPECT_EQ(d.b[d.lg - 2], static_cast<uint8_t>(FrameChecksum(d.b, d.lg) + 1));
    EXPECT_EQ(Bytes(port1.written.end() - d.lg, port1.written.end()), FrameOf(d));
    ClearLinkTest(prog.com1.se);

    // Short telegrams code 0 to a station: damaged; code 1 and the broadcast are not.
    prog.com1.se.lt[kLtDamagePollShorts] = true;
    for (auto [station, code, stat] : {std::tuple{5, 0, kStatChecksum}, {5, 1, kStatSound}, {0, 0, kStatSound}}) {
        SendShortTelegram(prog, prog.com1, station, code);
        EXPECT_EQ(Sent().back().stat, stat) << station << " " << code;
    }
    ClearLinkTest(prog.com1.se);

    // Mode 1: the last check bit inverted under a right checksum.
    SetMode(1);
    prog.com1.se.lt[kLtDamageAll] = true;
    Telegram(1, 2, 0, {1, 2});
    Tick();
    const T_Telegramm m = Sent().back();
    EXPECT_EQ(m.stat, kStatCheckBits);
    EXPECT_EQ(m.b[m.lg - 2], FrameChecksum(m.b, m.lg));
    T_Telegramm sound = m;
    const int bit = m.dlg - 1;
    sound.b[8 + bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
    EXPECT_EQ(VerifyCheckBits(std::span<const uint8_t>(sound.b + 8, 12), bit + 1 - 2, 0), -1)
        << "with the bit put back the check bits are right";
}

TEST_F(Emulator, WithoutSequencingAnOutstationKeepsItsNumber) {
    Role(2, 0, {5});
    prog.com1.se.wh[0].letzte = 4;
    prog.com1.se.lt[kLtNoSequencing] = true;
    T_SeTe& t = Telegram(1, 2, 2, {0x11, 0x00}, 1);
    t.def.anzT = 2;
    Ticks(3);
    EXPECT_EQ(SentTfk(), (std::vector<int>{4, 4}));
    EXPECT_EQ(prog.com1.se.wh[0].letzte, 4);
    EXPECT_EQ(prog.com1.se.wh[0].te[3].tnr, 512) << "no copy kept";
}

}  // namespace
}  // namespace vt8::test
