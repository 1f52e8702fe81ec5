/*
 * Tests how AcceptFrame judges a received frame and which status it leaves in the telegram. The
 * fixture writes bytes straight into channel 1's receive state, just as the receiver would leave
 * them, then calls AcceptFrame and reads `em.te.stat`. The cases cover direct-mode long and fixed
 * frames, station checks under each emulator function, header decoding, interface frames with
 * Hamming check bits, the interface's frame sorts, texts and the spike test. `logged` gathers the
 * accepted telegrams, so later checks read their fields from `logged.back()`.
 */
#include "core/link/acceptance.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "core/link/channel.h"
#include "core/link/check_bits.h"
#include "core/foundation/status_codes.h"
#include "core/foundation/shared_routines.h"
#include "support/link_fixture.h"

namespace vt8::test {
namespace {

class Acceptance : public LinkTest {
protected:
    // Hands `bytes` to acceptance as the receiver would leave them.
    uint8_t Accept(const Bytes& bytes, bool startByteSeen = true, uint16_t lineErrors = 0) {
        // Fills every receive field that acceptance reads. `anz` is zeroed so that nothing is left
        // over from the call before.
        T_EmpfVar& em = prog.com1.em;
        std::memcpy(em.te.b, bytes.data(), bytes.size());
        em.bnr = static_cast<uint16_t>(bytes.size());
        em.syn = startByteSeen;
        // Without a start byte, the bytes are marked as lying outside a frame, which is how the
        // spike and no-start-byte cases reach acceptance.
        em.te.ta = startByteSeen ? kTaTelegram : kTaOutsideFrame;
        em.fehl = lineErrors;
        em.anz = 0;
        AcceptFrame(prog, prog.com1);
        // Acceptance leaves its verdict in the telegram's `stat`, so that is what the helper
        // returns.
        return em.te.stat;
    }
    // Channel function and traffic type, which give the emulator function.
    void Emulate(int fkt, int vka) {
        // InitChannel rebuilds the emulator function from these two inputs. Because InitChannel
        // also resets the channel's state, each call starts the next acceptance from a fresh
        // channel.
        prog.com1.bp.fkt = fkt;
        prog.ap.vka = vka;
        InitChannel(prog, prog.com1);
    }
};

// A direct-mode long telegram: station, H1 (data kind, sequence number),
// telegram number 0 and length class sl, and its data bytes.
Bytes Long(uint8_t station, uint8_t h1, int sl, size_t dataBytes) {
    // The fourth byte carries the length class shifted up by two bits. For example, sl 3 gives
    // 0x0C, and the two low bits stay free for the high part of the telegram number.
    Bytes user{station, h1, 0x00, static_cast<uint8_t>(sl << 2)};
    // Data bytes are padded with 0xA5, so only their count varies between cases.
    user.resize(user.size() + dataBytes, 0xA5);
    return VariableFrame(user);
}

TEST_F(Acceptance, DirectModeStatusCodes) {
    // With six user bytes the frame is 12 bytes long: the second length byte sits at 2, the second
    // start byte at 3, the checksum at 10 and the end byte at 11. Those are the indices where
    // `with` plants each defect.
    const Bytes sound = Long(1, 0x41, 3, 2);  // spontaneous, sequence number 1
    auto with = [&](size_t i, uint8_t v) {
        Bytes b = sound;
        b[i] = v;
        return b;
    };
    const struct {
        const char* name;
        std::function<void()> setup;
        Bytes bytes;
        bool syn;
        uint16_t errors;
        uint8_t stat;
    } cases[] = {
        {"sound", {}, sound, true, 0, kStatSound},
        {"bytes without start byte", {}, {0x55, 0x55}, false, 0, kStatNoStartByte},
        {"line error outside a frame", {}, {0x55}, false, kLineParity, kStatLineError},
        {"start bytes differ", {}, with(3, 0x10), true, 0, kStatStartBytes},
        {"length bytes differ", {}, with(2, 7), true, 0, kStatLengthBytes},
        {"length does not match", {}, Bytes(sound.begin(), sound.end() - 1), true, 0, kStatFrameLength},
        {"end byte", {}, with(11, 0x17), true, 0, kStatEndByte},
        {"checksum", {}, with(10, 0), true, 0, kStatChecksum},
        {"line error in the frame", {}, sound, true, kLineFraming, kStatLineErrorInFrame},
        {"length class 1 with one data byte", {}, Long(1, 0x41, 1, 1), true, 0, kStatBitCount},
        {"length class 4 with four data bytes", {}, Long(1, 0x41, 4, 4), true, 0, kStatBitCount},
        {"length class 6 with nine data bytes", {}, Long(1, 0x41, 6, 9), true, 0, kStatSound},
        {"cyclic without sequence number", {}, Long(1, 0x80, 3, 2), true, 0, kStatDataKind},
        {"cyclic to a polling central station", [&] { Emulate(1, 1); }, Long(1, 0x85, 3, 2), true, 0, kStatDataKind},
        {"station not served", [&] { Emulate(1, 0); }, Long(9, 0x41, 3, 2), true, 0, kStatStation},
        {"station not served, polled outstation", [&] { Emulate(2, 1); }, Long(9, 0x41, 3, 2), true, 0, kStatStationPolling},
        {"station not checked without emulation", {}, Long(9, 0x41, 3, 2), true, 0, kStatSound},
        {"fixed frame", {}, FixedFrame(1, 0), true, 0, kStatSound},
        {"fixed frame with a line error pending", {}, FixedFrame(1, 0), true, kLineParity, kStatSound},
        {"fixed frame checksum", {}, {0x10, 1, 0, 2, 0x16}, true, 0, kStatCheckBits},
        {"fixed frame end byte", {}, {0x10, 1, 0, 1, 0x17}, true, 0, kStatEndByte},
        {"fixed frame cut short", {}, {0x10, 1, 0}, true, 0, kStatFrameLength},
        {"global station, polling central", [&] { Emulate(1, 1); }, FixedFrame(0x00, 0), true, 0, kStatGlobalStation},
        {"global station with a code", [&] { Emulate(1, 0); }, FixedFrame(0x80, 0), true, 0, kStatShortCode},
        {"code 0 to a polled outstation", [&] { Emulate(2, 1); }, FixedFrame(0x01, 0), true, 0, kStatShortCode},
        {"short telegram, station not served", [&] { Emulate(2, 1); }, FixedFrame(0x09, 1), true, 0, kStatStationPolling},
    };
    // Every case starts from Emulate(0, 0), so an emulator function set up for one case cannot
    // leak into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Emulate(0, 0);
        if (c.setup) c.setup();
        EXPECT_EQ(Accept(c.bytes, c.syn, c.errors), c.stat);
        // Whatever the verdict, acceptance must empty the receive buffer, drop the start-byte flag
        // and set tlg back to 36, the value used for direct mode.
        EXPECT_EQ(prog.com1.em.bnr, 0);
        EXPECT_FALSE(prog.com1.em.syn);
        EXPECT_EQ(prog.com1.em.tlg, 36);
    }
}

TEST_F(Acceptance, StationsAreSearchedFromTheLastEntryDown) {
    // Station 7 appears at both index 1 and index 2. A search from the top of the list stops at
    // index 2, which `usi` then reports.
    prog.com1.bp.st = {{1, 7, 7}, 3};
    // A polling central station keeps the index for its answers (a
    // spontaneous one always answers on index 0).
    Emulate(1, 1);
    EXPECT_EQ(Accept(Long(7, 0x41, 3, 2)), kStatSound);
    EXPECT_EQ(prog.com1.se.usi, 2);
    // A count from a file beyond the list does not lead past it.
    prog.com1.bp.st.anz = 1000;
    // With a count of 1000, the search must still stay within the list's own entries, so station 9
    // is simply not found.
    EXPECT_EQ(Accept(Long(9, 0x41, 3, 2)), kStatStation);
}

TEST_F(Acceptance, DecodesTheHeaderFields) {
    // The header 0x85 0x41 0x34 0x0E decodes as follows: station 5 with ek 1 from the first byte,
    // and data kind 1 from H1. The 0x0E byte gives length class 3 and adds 2 as the high part of
    // the telegram number, which with 0x34 makes 0x234.
    ASSERT_EQ(Accept(VariableFrame({0x85, 0x41, 0x34, 0x0E, 0xA5, 0xA5})), kStatSound);
    const T_Telegramm& te = logged.back();
    EXPECT_EQ(te.st, 5);
    EXPECT_EQ(te.da, 1);
    EXPECT_EQ(te.sl, 3);
    EXPECT_EQ(te.tnr, 0x234);
    EXPECT_EQ(te.ek, 1);
    EXPECT_EQ(te.ta, kTaTelegram);
}

// ---- interface modes -------------------------------------------------------

// An interface frame of type 2 carrying a telegram received in direction ger:
// bytes as bit string with the check bits of `hamming` placed after n bits.
Bytes InterfaceTelegram(Bytes telegram, int n, int hamming, uint8_t ger = 1, uint8_t error = 0,
                        int dlgDelta = 0) {
    // Worked example: 41 information bits plus the 10 check bits of Hd4 give 51 bits, so 7 bytes,
    // and 51 is also the dlg a sound frame carries.
    const int bits = n + CheckBitCount(hamming);
    telegram.resize(static_cast<size_t>((bits + 7) / 8), 0);
    // Bits beyond the information bits are the check bits' place.
    for (int i = n; i < static_cast<int>(telegram.size()) * 8; ++i)
        telegram[static_cast<size_t>(i / 8)] &= static_cast<uint8_t>(~(1u << (i % 8)));
    EXPECT_TRUE(PlaceCheckBits(telegram, n, hamming));
    // The user data is sort 2, the direction, the interface error code, then the bit count dlg. A
    // dlgDelta of -1 makes dlg one short of the bits actually present.
    Bytes user{2, ger, error, static_cast<uint8_t>(bits + dlgDelta)};
    for (uint8_t b : telegram) user.push_back(b);
    return VariableFrame(user);
}

// Station 2, sequence number 1, length class 2 (41 information bits).
const Bytes kSl2 = {0x02, 0x41, 0x00, 0x08, 0x5A, 0x01};

TEST_F(Acceptance, InterfaceModeChecksBitCountAndCheckBits) {
    SetMode(1);
    // pdm[0][2] chooses receiver 1's Hamming code, which sets how many check bits acceptance
    // expects after the information bits.
    prog.com1.bp.pdm[0][2] = kHammingHd4;  // receiver 1: 10 check bits
    Bytes flipped = InterfaceTelegram(kSl2, 41, kHammingHd4);
    // Byte 8 is the first bit-string byte of the frame, so bit 43 lies in byte 13 and is check bit
    // 2 (43 - 41).
    flipped[8 + 43 / 8] ^= 1 << (43 % 8);  // one check bit
    const struct {
        const char* name;
        Bytes bytes;
        uint8_t stat;
    } cases[] = {
        {"sound, dlg 51", InterfaceTelegram(kSl2, 41, kHammingHd4), kStatSound},
        {"a check bit wrong", VariableFrame(Bytes(flipped.begin() + 4, flipped.end() - 2)), kStatCheckBits},
        {"dlg 50", InterfaceTelegram(kSl2, 41, kHammingHd4, 1, 0, -1), kStatBitCount},
        {"dlg 50 and interface error 12", InterfaceTelegram(kSl2, 41, kHammingHd4, 1, 12, -1), kStatBitCountInterface},
        {"interface error 12, dlg right", InterfaceTelegram(kSl2, 41, kHammingHd4, 1, 12), kStatInterfaceBits},
        {"the interface's own error code", InterfaceTelegram(kSl2, 41, kHammingHd4, 1, 7), 7},
        {"short telegram, Hd 2", InterfaceTelegram({0x02, 0x03}, kShortTelegramBits, kHammingHd2), kStatSound},
        {"dlg claims more bits than the frame holds",
         VariableFrame({2, 1, 0, 51, 0x02, 0x41, 0x00}), kStatBitCount},
    };
    // Each case expects the status shown. An interface error code without a count problem is
    // passed on as the status itself, as code 7 shows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Accept(c.bytes), c.stat);
    }
}

TEST_F(Acceptance, InterfaceModeWithoutStationByte) {
    SetMode(1);
    // With `stvh[0]` at 0 the telegram has no station byte, so length class 2 has 33 information
    // bits instead of 41. Sending 41 bits is therefore a bit-count error.
    prog.com1.bp.stvh[0] = 0;
    const Bytes noStation(kSl2.begin() + 1, kSl2.end());
    EXPECT_EQ(Accept(InterfaceTelegram(noStation, 33, kHammingHd2)), kStatSound);
    EXPECT_EQ(Accept(InterfaceTelegram(noStation, 41, kHammingHd2)), kStatBitCount);
}

TEST_F(Acceptance, TheInterfaceDirectionChoosesEkAndTheLed) {
    SetMode(1);
    // Direction 3 is judged with receiver 2's code from pdm[2][2]. The receive LED that lights is
    // then channel 2's, not channel 1's.
    prog.com1.bp.pdm[2][2] = kHammingHd6;  // receiver 2
    ASSERT_EQ(Accept(InterfaceTelegram(kSl2, 41, kHammingHd6, 3)), kStatSound);
    EXPECT_EQ(logged.back().ek, 3);
    EXPECT_EQ(prog.com2.LedR.uhrLed, 3);
    EXPECT_EQ(prog.com1.LedR.uhrLed, 0);
    // Direction 9 falls back to receiver 1's settings, which is why an Hd2 frame is accepted here.
    ASSERT_EQ(Accept(InterfaceTelegram(kSl2, 41, kHammingHd2, 9)), kStatSound);
    EXPECT_EQ(logged.back().ek, 1) << "other values count as receiver 1";
}

TEST_F(Acceptance, InterfaceFramesBySort) {
    SetMode(0);
    // Column 5 holds the tolerance. With it set in mode 0, an impulse frame is logged with da 1.
    prog.com1.bp.pdm[0][5] = 40;  // tolerance
    Bytes paramsBadSum = VariableFrame({1, 0, 0, 0});
    // Four user bytes place the checksum at index 8, so this flips only the checksum.
    paramsBadSum[8] ^= 1;

    // A pdmstrt of 2 stands for a wait on the line interface's answer. Both a parameter answer and
    // a file-block answer must set it back to 0.
    prog.com1.se.pdmstrt = 2;
    EXPECT_EQ(Accept(paramsBadSum), kStatChecksum);
    EXPECT_EQ(prog.com1.se.pdmstrt, 0) << "a damaged answer still ends the wait";
    EXPECT_EQ(Accept(VariableFrame({1, 0, 0, 0})), kStatParametersAccepted);
    prog.com1.se.pdmstrt = 2;
    EXPECT_EQ(Accept(VariableFrame({5, 0, 0, 0})), kStatFileBlockAccepted);
    EXPECT_EQ(prog.com1.se.pdmstrt, 0);

    EXPECT_EQ(Accept(VariableFrame({3, 1, 0, 2, 0x10, 0x00, 0x20, 0x00})), kStatSound);
    EXPECT_EQ(logged.back().ta, kTaImpulses);
    EXPECT_EQ(logged.back().da, 1) << "mode 0 with a tolerance";

    EXPECT_EQ(Accept(VariableFrame({6, 1, 0, 0})), kStatSound);
    EXPECT_EQ(logged.back().ta, kTaMessage);
    EXPECT_EQ(logged.back().lg, 0);

    // Sort 4 is accepted with kStatSound either way, but it is logged only while `av.test` is set.
    const size_t before = logged.size();
    EXPECT_EQ(Accept(VariableFrame({4, 1, 0, 0})), kStatSound);
    EXPECT_EQ(logged.size(), before) << "other sorts only in test mode";
    prog.av.test = true;
    Accept(VariableFrame({4, 1, 0, 0}));
    ASSERT_EQ(logged.size(), before + 1);
    EXPECT_EQ(logged.back().ta, kTaInterface);
}

TEST_F(Acceptance, TextsOfTheInterfaceBecomeMessages) {
    SetMode(1);
    // A text frame is sort 0, followed by a length byte and the characters. It is logged as a
    // message with ek 0.
    EXPECT_EQ(Accept(VariableFrame({0, 0, 0, 0, 5, 'H', 'e', 'l', 'l', 'o'})), kStatText);
    T_Telegramm te = logged.back();
    EXPECT_EQ(te.ta, kTaMessage);
    EXPECT_EQ(te.ek, 0);
    EXPECT_EQ(ShortString(te.b, sizeof te.b), "Hello");
    // A length byte that claims more than the frame brought is held to it.
    EXPECT_EQ(Accept(VariableFrame({0, 0, 0, 0, 200, 'H', 'i'})), kStatText);
    te = logged.back();
    EXPECT_EQ(ShortString(te.b, sizeof te.b), "Hi");
    // Text frames that are damaged beyond the checksum stay frames.
    Bytes cut = VariableFrame({0, 0, 0, 0, 2, 'H', 'i'});
    cut.pop_back();
    EXPECT_EQ(Accept(cut), kStatFrameLength);
}

TEST_F(Acceptance, TheSpikeTestSuppressesUpToTwoShortDefects) {
    // With `spik` at 1, only the first two of the four lone spikes are logged before the sound
    // telegram. The spike after it is not logged at all.
    prog.com1.bp.spik = 1;
    const Bytes spike{0x55};
    const Bytes sound = Long(1, 0x41, 3, 2);
    // Only the sound telegram is passed with its start byte seen, because each spike is a lone
    // 0x55.
    for (const Bytes* b : {&spike, &spike, &spike, &spike, &sound, &spike}) Accept(*b, (*b)[0] != 0x55);
    EXPECT_EQ(Stats(), (std::vector<int>{kStatNoStartByte, kStatNoStartByte, kStatSound}));
    EXPECT_EQ(EngineSteps(), 6) << "the engine wakes for suppressed ones too";

    logged.clear();
    // With the spike test off, a single spike goes straight into the log.
    prog.com1.bp.spik = 0;
    Accept(spike, false);
    EXPECT_EQ(logged.size(), 1u);
}

}  // namespace
}  // namespace vt8::test
