// Encoding send definitions: frame bytes, sequence field, shifting, time and
// counter values, odd parity, short and free-payload telegrams.
#include <gtest/gtest.h>

#include "core/foundation/settings_file.h"
#include "core/link/frame_builder.h"
#include "core/link/link_test.h"
#include "core/link/telegram_encoder.h"
#include "link/send_fixture.h"

namespace vt8::test {
namespace {

using Encoder = SendTest;

// A zeroed send object with the given type, length class, data bytes and number.
T_SeObj Obj(int typ, int lg, std::initializer_list<uint8_t> bytes, uint16_t tnr = 300) {
    T_SeObj o{};
    o.typ = static_cast<int8_t>(typ);
    o.lg = static_cast<uint8_t>(lg);
    o.tnr = tnr;
    std::copy(bytes.begin(), bytes.end(), o.b);
    return o;
}

// The first n data bytes, for comparison.
Bytes Data(const T_SeObj& o, int n) { return Bytes(o.b, o.b + n); }

TEST_F(Encoder, ShiftingRotatesTheDataFieldOfTheLengthClass) {
    struct Case {
        const char* name;
        T_SeObj before;
        int mode;
        Bytes after;
        uint16_t tnr;
    } cases[] = {
        {"class 2 left: bit 8 comes round", Obj(2, 2, {0x80, 0x01}), 1, {0x01, 0x01, 0}, 300},
        {"class 2 right: bit 0 goes to bit 8", Obj(2, 2, {0x01, 0x00}), 2, {0x00, 0x01, 0}, 300},
        {"class 2 left clears B2 above the field", Obj(2, 2, {0x00, 0xFE}), 1, {0x00, 0x00, 0}, 300},
        {"class 0 left: B3 cleared", Obj(2, 0, {0x00, 0x80, 0xFF}), 1, {0x01, 0x00, 0x00}, 300},
        {"class 4 left: bit 35 to bit 0", Obj(2, 4, {0, 0, 0, 0, 0xF8}), 1, {0x01, 0, 0, 0, 0x00}, 300},
        {"class 6 right over all nine bytes", Obj(2, 6, {0x01}), 2, {0, 0, 0, 0, 0, 0, 0, 0, 0x80}, 300},
        {"type 18 left carries into the number", Obj(18, 2, {0x80}), 1, {0x01}, 301},
        {"type 18 left at number 1023", Obj(18, 2, {0x80}, 1023), 1, {0x01}, 1023},
        {"type 18 right borrows from the number", Obj(18, 2, {0x01}), 2, {0x80}, 299},
        {"type 18 right at number 0", Obj(18, 2, {0x01}, 0), 2, {0x80}, 0},
        {"no shift", Obj(2, 2, {0x80, 0x01}), 0, {0x80, 0x01}, 300},
    };
    // In class 2 the field is nine bits, B1 plus bit 0 of B2: {0x80, 0x01} shifted left moves bit
    // 7 to bit 8 and bit 8 round to bit 0, giving {0x01, 0x01}. For type 18 the shift also moves
    // the number up or down by one, except at 1023 and 0, where it stays.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        T_SeObj o = c.before;
        // Mode 1 shifts left, 2 shifts right and 0 leaves the data alone.
        ShiftData(o, c.mode);
        EXPECT_EQ(Data(o, static_cast<int>(c.after.size())), c.after);
        EXPECT_EQ(o.tnr, c.tnr);
    }
}

TEST_F(Encoder, CountersCountOnByFifteenAndToggleBit29) {
    prog.einst.opt[11] = true;
    struct Case {
        const char* name;
        int typ;
        Bytes before;
        Bytes after;
    } cases[] = {
        {"BCD past 9999999", 15, {0x99, 0x99, 0x99, 0x29}, {0x14, 0x00, 0x00, 0x00}},
        {"BCD carries over digits", 15, {0x95, 0x09, 0x00, 0x00}, {0x10, 0x10, 0x00, 0x20}},
        {"binary reading in a BCD counter", 15, {0x0A, 0x00, 0x00, 0x00}, {0x25, 0x00, 0x00, 0x20}},
        {"binary", 16, {0xFF, 0xFF, 0xFF, 0x2F}, {0x0E, 0x00, 0x00, 0x00}},
        {"binary, top nibble kept", 16, {0x01, 0x00, 0x00, 0x50}, {0x10, 0x00, 0x00, 0x70}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        T_SeObj o = Obj(c.typ, 4, {c.before[0], c.before[1], c.before[2], c.before[3]});
        // Each case adds 15 and toggles bit 29 (0x20 of B4). For example, BCD 0000995 plus 15 is
        // 0001010, giving 0x10 0x10 0x00 with bit 29 now set, while 9999999 wraps to 0000014.
        InsertTimeAndCounters(prog, o);
        EXPECT_EQ(Data(o, 4), c.after);
    }
    prog.einst.opt[11] = false;
    T_SeObj o = Obj(15, 4, {0x99, 0x99, 0x99, 0x29});
    InsertTimeAndCounters(prog, o);
    EXPECT_EQ(Data(o, 4), (Bytes{0x99, 0x99, 0x99, 0x29})) << "the option is off";
}

TEST_F(Encoder, TimeOfDayAndDateGoIntoTheirBytes) {
    prog.einst.opt[12] = true;
    host.clock.setReadStep(0);
    host.clock.setLocalTime(2024, 3, 7, 10, 23, 45, 678);
    // Loads the fake local time into the program's time base; the clock is held still so the time
    // does not move on.
    prog.timeBase.QuickSync(host);
    // 10:23:45.678 is 225678 ms into its ten minutes: 22567 = 0x5827 hundredths.
    struct Case {
        int typ;
        Bytes before;
        Bytes after;
    } cases[] = {
        {31, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0x27, 0x58, 0, 0, 0, 0, 0, 0, 0}},
        {5, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0x27, 0x58, 0, 0, 0, 0, 0}},
        {6, {0, 0, 0, 0, 0x0F, 0, 0, 0, 0}, {0, 0, 0x27, 0x58, 0x8F, 0, 0, 0, 0}},
        {17, {0, 0, 0, 0, 0, 0, 0, 0, 0xC0}, {0, 0, 0, 0, 0, 0, 0, 0, 0xC0 | 45}},
        {33, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {24, 3, 7, 10, 23, 45, 0, 0, 0}},
        {62, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {24, 3, 7, 10, 23, 45, 0, 0, 0}},
    };
    // All nine data bytes are compared, so kept bits count too: type 6 keeps 0x0F and gains 0x80
    // in B5, type 17 keeps 0xC0 beside second 45, and types 33 and 62 get year within the century,
    // month, day, hour, minute and second.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typ);
        T_SeObj o = Obj(c.typ, 6, {});
        std::copy(c.before.begin(), c.before.end(), o.b);
        InsertTimeAndCounters(prog, o);
        EXPECT_EQ(Data(o, 9), c.after);
    }
}

TEST_F(Encoder, ALongTelegramCarriesStationHeaderAndMaskedData) {
    prog.com1.bp.st.a[0] = 5;
    T_SeTe& t = Telegram(1, 2, 2, {0xAB, 0xFF}, 1, 0x234);
    t.def.tge = 1;
    t.def.obj.sys = 5;
    ASSERT_TRUE(EncodeDefinition(prog, prog.com1, t.def, &t));
    // Station 5 with its flag; sequence 31, spon; 0x234; system 5, class 2.
    const Bytes user{0x85, 0x5F, 0x34, 0xA8 | 0x02, 0xAB, 0x01};
    EXPECT_EQ(FrameOf(prog.com1.se.te), VariableFrame(user));
    EXPECT_EQ(prog.com1.se.te.typi, 3);

    // Without a station byte on the sender's direction everything moves up.
    prog.com1.bp.stvh[1] = 0;
    ASSERT_TRUE(EncodeDefinition(prog, prog.com1, t.def, &t));
    // The frame is one byte shorter at 11, and the sequence byte 0x5F now sits at b[4], where the
    // station byte was.
    EXPECT_EQ(prog.com1.se.te.lg, 6 + 5);
    EXPECT_EQ(prog.com1.se.te.b[4], 0x5F);
}

TEST_F(Encoder, TheSequenceFieldFollowsTheRoleAndTheLinkTest) {
    struct Case {
        int typ;
        uint8_t sequence;
    } cases[] = {{5, 31}, {17, 31}, {18, 0}, {24, 0}, {25, 31}, {44 - 1, 31}, {45, 0}, {70, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typ);
        T_SeTe& t = Telegram(1, c.typ, 0, {});
        EXPECT_EQ(SequenceField(prog, prog.com1, t.def), c.sequence);
    }
    T_SeTe& t = Telegram(1, 5, 0, {}, 0);
    t.def.ueb = 1;
    t.def.tfk = 7;
    prog.com1.se.lt[kLtSequenceFromDefinition] = true;
    // With this link-test flag the field becomes 32 plus tfk, here 39.
    EXPECT_EQ(SequenceField(prog, prog.com1, t.def), 32 + 7);
    prog.com1.se.lt[kLtSequenceFromDefinition] = false;
    prog.com1.se.lt[kLtAckBit] = true;
    ASSERT_TRUE(EncodeDefinition(prog, prog.com1, t.def, &t));
    EXPECT_EQ(prog.com1.se.te.b[5], 32 + 31) << "org, bit 5 set, sequence 31";
}

TEST_F(Encoder, Type18IsSentWithOddParity) {
    prog.einst.opt[12] = false;
    for (uint8_t b1 : {0x01, 0x03}) {
        SCOPED_TRACE(b1);
        T_SeTe& t = Telegram(1, 18, 1, {b1}, 2, 0x001);
        ASSERT_TRUE(EncodeDefinition(prog, prog.com1, t.def, &t));
        const T_Telegramm& te = prog.com1.se.te;
        int ones = 0;
        // Counts set bits from b[4] up to, but not including, the last two bytes; the total must
        // be odd for both values of B1.
        for (int i = 4; i < te.lg - 2; ++i) ones += __builtin_popcount(te.b[i]);
        EXPECT_EQ(ones % 2, 1);
        EXPECT_EQ(te.b[te.lg - 2], FrameChecksum(te.b, te.lg)) << "the checksum covers the parity bit";
    }
}

TEST_F(Encoder, ShortAndFreePayloadTelegrams) {
    prog.com1.bp.st.a[0] = 9;
    // Station 9 appears as 0x89, with the same 0x80 flag that made station 5 into 0x85 in the long
    // telegram.
    T_SeTe& t = Telegram(1, 76, 0, {0x03});
    t.def.tfk = 5;
    ASSERT_TRUE(EncodeDefinition(prog, prog.com1, t.def, &t));
    EXPECT_EQ(FrameOf(prog.com1.se.te), FixedFrame(0x89, 0x02)) << "code from Tfk: 5";

    T_SeLi& l = prog.seLi.li[0];
    l.def.obj = t.def.obj;
    l.def.liste = 1;
    ASSERT_TRUE(EncodeDefinition(prog, prog.com1, l.def, nullptr));
    EXPECT_EQ(FrameOf(prog.com1.se.te), FixedFrame(0x89, 0x01)) << "a list row's code is B1";

    T_SeTe& raw = Telegram(2, 78, 0, {});
    raw.anz = 24;
    raw.daten[0] = 0x11;
    raw.daten[1] = 0x22;
    raw.daten[2] = 0x33;
    ASSERT_TRUE(EncodeDefinition(prog, prog.com1, raw.def, &raw));
    EXPECT_EQ(FrameOf(prog.com1.se.te), (Bytes{0x11, 0x22, 0x33}));
    EXPECT_EQ(prog.com1.se.te.stat, 51);
    l.def.obj.typ = 78;
    EXPECT_FALSE(EncodeDefinition(prog, prog.com1, l.def, nullptr)) << "a list row has no payload";

    T_SeTe& imp = Telegram(3, 79, 0, {});
    imp.anz = 1000;  // more than the record holds
    ASSERT_TRUE(EncodeDefinition(prog, prog.com1, imp.def, &imp));
    // With anz at 1000, dlg ends at 125 and the status is 56.
    EXPECT_EQ(prog.com1.se.te.stat, 56);
    EXPECT_EQ(prog.com1.se.te.dlg, 125);
}

TEST_F(Encoder, AStationIndexOutOfRangeBecomesTheFirstStation) {
    prog.com1.bp.st.a[0] = 4;
    T_SeTe& t = Telegram(1, 2, 0, {});
    t.def.stNr = 40;
    ASSERT_TRUE(EncodeDefinition(prog, prog.com1, t.def, &t));
    // The out-of-range index is rewritten in the definition itself, so later encodings also use
    // entry 0.
    EXPECT_EQ(t.def.stNr, 0);
    EXPECT_EQ(prog.com1.se.te.b[4], 4);
    t.def.stNr = 1;  // the entry after the list: the broadcast station
    ASSERT_TRUE(EncodeDefinition(prog, prog.com1, t.def, &t));
    EXPECT_EQ(prog.com1.se.te.b[4], 0);
}

}  // namespace
}  // namespace vt8::test
