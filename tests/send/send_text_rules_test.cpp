/*
 * Tests the text rules for send telegrams: reading and showing bit, byte and impulse payloads,
 * switching a free payload between these views, and reading single bytes, type cells and the info
 * part of an object row. Payload readers write daten and set anz, which counts bits for bit and
 * byte payloads and words for impulses. The matching *Text functions render them, and many cases
 * read the rendered text back to check that it round-trips. Catalogue texts and rows come from the
 * shared send fixtures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/send/impulse_values.h"
#include "core/send/send_objects.h"
#include "core/send/send_text_rules.h"
#include "send/send_fixtures.h"

namespace vt8 {

namespace {

using testing::Row;
using testing::SendCatalogue;

// Impulse word i is two bytes of daten in native byte order; memcpy avoids an unaligned uint16_t
// read.
uint16_t Impulse(const T_SeTe& te, int i) {
    uint16_t v;
    std::memcpy(&v, te.daten + 2 * i, 2);
    return v;
}

// Copies n bytes into a vector so EXPECT_EQ prints the bytes that differ.
std::vector<uint8_t> Bytes(const uint8_t* b, int n) { return {b, b + n}; }

}  // namespace

TEST(BitPayload, ReadingFillsBytesFromTheTopAndKeepsAShortLastByteLow) {
    T_SeTe te{};
    // Four bits land at the low end of the first byte: 1011 gives 0x0B, not 0xB0.
    ReadBitPayload("1011", te);
    EXPECT_EQ(te.anz, 4);
    EXPECT_EQ(te.daten[0], 0x0B);

    // Spaces, line breaks and the trailing text add no bits, so nine bits give B3 and then 01 for
    // the ninth. Shown, each full byte is two groups of four on its own line, and the short last
    // byte is padded so its bit lines up with the end of the line above.
    ReadBitPayload("1011 0011\r\n1 (ignored: x2)", te);
    EXPECT_EQ(te.anz, 9);
    EXPECT_EQ(Bytes(te.daten, 2), (std::vector<uint8_t>{0xB3, 0x01}));
    EXPECT_EQ(BitPayloadText(te), "1011 0011\n        1");
    T_SeTe back{};
    ReadBitPayload(BitPayloadText(te), back);
    EXPECT_EQ(back.anz, 9);
    EXPECT_EQ(Bytes(back.daten, 2), Bytes(te.daten, 2));

    // The count is capped at 2112 bits, which is 264 bytes, and an empty text sets it to 0.
    ReadBitPayload(std::string(3000, '1'), te);
    EXPECT_EQ(te.anz, 2112);
    ReadBitPayload("", te);
    EXPECT_EQ(te.anz, 0);
}

TEST(BytePayload, PairsOfDigitsAndSingleDigits) {
    T_SeTe te{};
    // Hex digits are taken two at a time, and a lone digit makes a byte of its own: "a" gives 0A,
    // and "1f3" gives 1F then 03. anz counts bits, so three bytes give 24.
    ReadBytePayload("a 1f3", te);
    EXPECT_EQ(te.anz, 24);
    EXPECT_EQ(Bytes(te.daten, 3), (std::vector<uint8_t>{0x0A, 0x1F, 0x03}));
    EXPECT_EQ(BytePayloadText(te), "0A 1F 03 ");

    for (int i = 0; i < 12; ++i) te.daten[i] = static_cast<uint8_t>(i);
    // 93 bits still show all twelve bytes, ten to a line, each as two upper-case digits and a
    // space.
    te.anz = 12 * 8 - 3;  // a partial last byte still shows
    EXPECT_EQ(BytePayloadText(te), "00 01 02 03 04 05 06 07 08 09 \n0A 0B ");
    // 600 digits would be 300 bytes, so the same 2112-bit cap applies; a negative count shows
    // nothing.
    ReadBytePayload(std::string(600, 'F'), te);
    EXPECT_EQ(te.anz, 2112);
    te.anz = -8;
    EXPECT_EQ(BytePayloadText(te), "");
}

TEST(ImpulsePayload, WordsBecomeValuesWithAlternatingPolarity) {
    T_SeTe te{};
    // Here a "1" word is encoded with 3.5 ms and a "0" word with 2.5 ms. Any other number is an
    // explicit duration: 12,5 with a decimal comma gives range 3 and 1250. "abc" is dropped, so
    // anz counts three words.
    const ImpulseInput in{2.5f, 3.5f, 1};
    ReadImpulsePayload("1 0\n12,5 abc", in, te);
    ASSERT_EQ(te.anz, 3);
    EXPECT_EQ(Impulse(te, 0), kImpulseOne | EncodeImpulseDuration(3.5));
    EXPECT_EQ(Impulse(te, 1), kImpulsePolarity | EncodeImpulseDuration(2.5));
    EXPECT_EQ(Impulse(te, 2), kImpulseExplicit | 3 << 12 | 1250);

    // With the third field 0, a "0" word still gets the same value as above.
    ReadImpulsePayload("0", {2.5f, 3.5f, 0}, te);
    EXPECT_EQ(Impulse(te, 0), kImpulsePolarity | EncodeImpulseDuration(2.5));

    // Explicit durations are clamped: 0.01 and -3 both give the 0.05 ms minimum, 5 in range 3, and
    // 5000 gives 2000 ms, 200 in range 0. The 0x3FFF mask leaves the top two bits unchecked.
    ReadImpulsePayload("0.01 5000 -3", in, te);
    ASSERT_EQ(te.anz, 3);
    EXPECT_EQ(Impulse(te, 0), kImpulseExplicit | 3 << 12 | 5);
    EXPECT_EQ(Impulse(te, 1) & 0x3FFF, kImpulseExplicit | 200);  // 2000 ms: range 0
    EXPECT_EQ(Impulse(te, 2) & 0x3FFF, kImpulseExplicit | 3 << 12 | 5);

    std::string many;
    for (int i = 0; i < 130; ++i) many += "1 ";
    // 130 words are cut to 125.
    ReadImpulsePayload(many, in, te);
    EXPECT_EQ(te.anz, 125);
}

TEST(ImpulsePayload, DurationsEncodeInTheirRange) {
    struct Case {
        double ms;
        uint16_t value;
    };
    // Each range has its own step: below 20 ms is range 3 in 0.01 ms, below 200 is range 2 in 0.1
    // ms, below 2000 is range 1 in 1 ms, and from 2000 on is range 0 in 10 ms. Range 0 tops out at
    // 2041, or 20410 ms, and larger inputs stay there. Negative input gives 0. So 12.5 ms is 1250
    // steps, while 0.125 gives 12 and 0.135 gives 14.
    const Case cases[] = {
        {0.05, 3 << 12 | 5},     {12.5, 3 << 12 | 1250}, {19.99, 3 << 12 | 1999}, {20, 2 << 12 | 200},
        {199.9, 2 << 12 | 1999}, {200, 1 << 12 | 200},   {1999, 1 << 12 | 1999},  {2000, 200},
        {20409, 2041},           {20410, 2041},          {99999, 2041},           {0.125, 3 << 12 | 12},
        {0.135, 3 << 12 | 14},   {-1, 3 << 12 | 0},
    };
    for (const Case& c : cases) EXPECT_EQ(EncodeImpulseDuration(c.ms), c.value) << c.ms;
}

TEST(ImpulsePayload, ShownAsWordsEightToALine) {
    const TextList texts = SendCatalogue();
    T_SeTe te{};
    ReadImpulsePayload("1 0 12,5 1 0 1 0 1 250", {2.0f, 3.0f, 1}, te);
    // Explicit durations show with two decimals and the language's separator, 12,50 or 12.50.
    // Words run eight to a line, each followed by a space, and the German text reads back to the
    // same words.
    EXPECT_EQ(ImpulsePayloadText(texts, kGermanSeparators, te), "1 0 12,50 1 0 1 0 1 \n250 ");
    EXPECT_EQ(ImpulsePayloadText(texts, kEnglishSeparators, te).substr(0, 10), "1 0 12.50 ");
    T_SeTe back{};
    ReadImpulsePayload(ImpulsePayloadText(texts, kGermanSeparators, te), {2.0f, 3.0f, 1}, back);
    EXPECT_EQ(back.anz, te.anz);
    EXPECT_EQ(Bytes(back.daten, 2 * te.anz), Bytes(te.daten, 2 * te.anz));
    te.anz = 5000;  // a damaged count shows what daten holds and no more
    EXPECT_NO_THROW(ImpulsePayloadText(texts, kGermanSeparators, te));
}

TEST(ImpulsePayload, ABuiltTelegramIsShownBitByBitWithTheLockTime) {
    T_SeTe te{};
    te.anz = 11;
    te.daten[0] = 0xB3;
    te.daten[1] = 0x05;
    // Each byte shows as eight spaced bits from its top, with an extra space after four. The 3-bit
    // last byte 0x05 shows only its low three bits, 1 0 1, padded to the line width, and the lock
    // time 34 follows on its own line.
    EXPECT_EQ(BuiltImpulseText(te, 34), "1 0 1 1  0 0 1 1 \n1 0 1            \n34");
    // Read as impulses, every bit is a "0" or "1" and the lock time an explicit duration.
    T_SeTe imp{};
    ReadImpulsePayload(BuiltImpulseText(te, 34), {1, 1, 1}, imp);
    EXPECT_EQ(imp.anz, 12);
    // 34 ms is below 200, so it reads as range 2 in 0.1 ms steps: 340.
    EXPECT_EQ(Impulse(imp, 11) & 0x3FFF, kImpulseExplicit | 2 << 12 | 340);
}

TEST(ImpulsePayload, APayloadIsTakenFromABuiltFrame) {
    T_Telegramm frame{};
    frame.lg = 12;
    for (int i = 0; i < 12; ++i) frame.b[i] = static_cast<uint8_t>(0x10 + i);
    frame.dlg = 30;
    T_SeTe te{};
    // With 4, the whole frame is taken: lg 12 bytes give 96 bits. With 8, the payload starts 8
    // bytes in and its bit count is the frame's dlg, 30. A negative lg leaves an empty payload.
    TakePayloadFromFrame(frame, 4, te);
    EXPECT_EQ(te.anz, 96);
    EXPECT_EQ(Bytes(te.daten, 12), Bytes(frame.b, 12));
    TakePayloadFromFrame(frame, 8, te);
    EXPECT_EQ(te.anz, 30);
    EXPECT_EQ(Bytes(te.daten, 4), Bytes(frame.b + 8, 4));
    frame.lg = -3;
    TakePayloadFromFrame(frame, 4, te);
    EXPECT_EQ(te.anz, 0);
}

TEST(FreePayloadSwitch, BitsAndBytesKeepTheirBytesBothWays) {
    const TextList texts = SendCatalogue();
    const PayloadTextContext c{texts, kEnglishSeparators, {2.0f, 3.0f, 1}, 34};
    T_SeTe te{};
    // Typed as bits, shown as bytes: nine bits are two bytes, the ninth bit low.
    EXPECT_EQ(SwitchFreePayload(c, kTypeBits, "1011 0011 1", kTypeBytes, te), "B3 01 ");
    EXPECT_EQ(te.anz, 9);
    // A byte telegram through the bits and back is the same telegram.
    const std::string frame = "68 06 06 68 01 9F 08 0A 7D 00 2F 16";
    const std::string bytes = "68 06 06 68 01 9F 08 0A 7D 00 \n2F 16 ";
    const std::string bits = SwitchFreePayload(c, kTypeBytes, frame, kTypeBits, te);
    EXPECT_EQ(te.anz, 96);
    // Twelve bytes shown as bits give one line per byte, with 0x68 as 0110 1000. Back as bytes,
    // the text breaks after ten bytes as BytePayloadText does, and the count stays 96 bits.
    EXPECT_EQ(std::count(bits.begin(), bits.end(), '\n'), 11) << "one line per byte, 12 lines";
    EXPECT_EQ(bits.substr(0, 20), "0110 1000\n0000 0110\n");
    EXPECT_EQ(SwitchFreePayload(c, kTypeBits, bits, kTypeBytes, te), bytes);
    EXPECT_EQ(te.anz, 96);
    // Shown again as it was typed: nothing is read twice.
    EXPECT_EQ(SwitchFreePayload(c, kTypeBytes, bytes, kTypeBytes, te), bytes);
}

TEST(FreePayloadSwitch, ImpulsesAreTheBitsEnteredAsZeroAndOne) {
    const TextList texts = SendCatalogue();
    const PayloadTextContext c{texts, kEnglishSeparators, {2.0f, 3.0f, 1}, 34};
    T_SeTe te{};
    T_SeTe bits{};
    ReadBitPayload("1011 0011 1", bits);
    const std::string impulses = SwitchFreePayload(c, kTypeBits, "1011 0011 1", kTypeImpulses, te);
    // The context's last field, 34, is the lock time appended after the one-impulse-per-bit list.
    EXPECT_EQ(impulses, BuiltImpulseText(bits, 34)) << "one impulse per bit, then the lock time";
    EXPECT_EQ(SwitchFreePayload(c, kTypeImpulses, impulses, kTypeBits, te), "1011 0011\n        1")
        << "the lock time, a duration, is no bit";
    EXPECT_EQ(te.anz, 9);
    // Durations are dropped when impulses become bytes: 1 12,5 0 1 leaves the bits 1 0 1, three
    // bits held low in one byte, which shows as 05.
    EXPECT_EQ(SwitchFreePayload(c, kTypeImpulses, "1 12,5 0 1", kTypeBytes, te), "05 ");
    EXPECT_EQ(te.anz, 3);
}

TEST(ByteEntry, NumbersAndBitPatterns) {
    const TextList texts = SendCatalogue();
    struct Case {
        const char* text;
        int value;  // -1: refused
    };
    const Case cases[] = {
        {"", 0},         {"  ", 0},     {"255", 255},  {"256", -1},        {"-1", -1},
        {"$FF", 255},    {"12", 12},    {" 7 ", 7},    {"11111111", 255},  {"0000o..I", 1},
        {".I", 1},       {"I...", 8},   {"I2", -1},    {"abc", -1},        {"I........", 256 > 255 ? -1 : 0},
        {"12345678", -1},
    };
    for (const Case& c : cases) {
        const std::optional<int> v = ReadByteEntry(texts, c.text);
        EXPECT_EQ(v.value_or(-1), c.value) << '"' << c.text << '"';
    }
    T_AllgVar av{};
    av.bitz[0] = '0';
    av.bitz[1] = '1';
    // The text starts with bit 7, using bitz[0] and bitz[1] as the characters for 0 and 1.
    EXPECT_EQ(ByteEntryText(av, 255), "11111111");
    EXPECT_EQ(ByteEntryText(av, 5), "00000101");
}

TEST(TypeCell, NumbersAndTypeCodesGiveTheZeroBasedType) {
    const TextList texts = SendCatalogue();
    // TypeCodeText takes a one-based number: 13 gives the code that reads back as type 12.
    const std::string code12 = TypeCodeText(texts, 13);
    struct Case {
        std::string text;
        int typ;  // -1: refused
    };
    // Plain numbers from 0 to 76 are taken as they stand, and catalogue codes such as TP1 and or32
    // map to their zero-based type. Anything else, including empty text, is refused.
    const Case cases[] = {
        {"12", 12}, {" 0 ", 0}, {"76", 76}, {"77", -1}, {"1x", -1}, {"TP1", 0},
        {code12, 12}, {"or32", 76}, {"XX1", -1}, {"", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadTypeCell(texts, c.text).value_or(-1), c.typ) << c.text;
    // The cell shows the code cut or space-padded to four characters.
    EXPECT_EQ(TypeCellText(texts, 12), code12.substr(0, 4) + std::string(4 - std::min<size_t>(4, code12.size()), ' '));
}

TEST(TypeCell, LeavingItAppliesTheTypeDefaults) {
    const TextList texts = SendCatalogue();
    T_SeObj o = Row(1, 3, 999, 0xEE);
    o.sys = 6;
    // Applying type 12 replaces typ, da, lg, tnr, the info bytes and akt, while sys keeps the 6
    // set before.
    ApplyTypeDefaults(texts, o, *ReadTypeCell(texts, TypeCodeText(texts, 13)));
    EXPECT_EQ(o.typ, 12);
    EXPECT_EQ(o.da, 1);
    EXPECT_EQ(o.lg, 2);
    EXPECT_EQ(o.tnr, 513);
    EXPECT_EQ(Bytes(o.b, 9), (std::vector<uint8_t>{1, 2, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(o.akt, 1);
    EXPECT_EQ(o.sys, 6);
}

TEST(InfoPart, ReadingByTypeAndLength) {
    const TextList texts = SendCatalogue();
    struct Case {
        const char* name;
        int typ, lg;
        const char* text;
        std::vector<uint8_t> bytes;  // all nine after reading, from 0xEE each
        const char* shown;
    };
    // For typ 16, 1234567 is 0x12D687 and goes low byte first as 87 D6 12, and 87333394 is
    // 0x05349A12, whose top byte 05 is merged with $C0 into C5. For 12-bit rows a value is shifted
    // up four bits, so -5 becomes 0xFFB0, stored B0 FF. Bytes a text does not reach keep their
    // 0xEE.
    const Case cases[] = {
        {"plain, length 0", 5, 0, "$12 $34", {0x12, 0x34, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}, "$12 $34 "},
        {"counter", 16, 4, "1234567 $A0", {0x87, 0xD6, 0x12, 0xA0, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}, "1234567 $A0"},
        {"signed", 7, 4, "-1 2 -3 4", {0xFF, 0x02, 0xFD, 0x04, 0x05, 0xEE, 0xEE, 0xEE, 0xEE}, "-1 2 -3 4 "},
        {"signed, fewer values", 20, 4, "-1", {0xFF, 0, 0, 0, 0x01, 0xEE, 0xEE, 0xEE, 0xEE}, "-1 0 0 0 "},
        {"12 bit", 10, 4, "-5 100 $3C", {0xB0, 0xFF, 0x40, 0x06, 0x3C, 0xEE, 0xEE, 0xEE, 0xEE}, "-5 100 $3C"},
        {"12 bit out of range", 17, 4, "3000 0 0", {0x81, 0xBB, 0, 0, 0, 0xEE, 0xEE, 0xEE, 0xEE}, nullptr},
        {"counter of eight digits", 16, 4, "87333394 $C0", {0x12, 0x9A, 0x34, 0xC5, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}, "87333394 $C0"},
        {"counter as bits", 16, 4, "I...", {0x08, 0, 0, 0, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}, "8 $00"},
        {"12 bit, two bytes", 10, 0, "$9A", {0xEE, 0x9A, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}, "$9A"},
        {"bit pattern values", 5, 1, ".I.I.I.I", {0x55, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}, "$55 "},
        {"more than nine values", 5, 7, "1 2 3 4 5 6 7 8 9 10 11", {1, 2, 3, 4, 5, 6, 7, 8, 9}, nullptr},
        {"low 8 bits", 5, 0, "$1FF -1", {0xFF, 0xFF, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        T_SeObj o = Row(1, c.typ, 1);
        o.lg = static_cast<uint8_t>(c.lg);
        std::memset(o.b, 0xEE, 9);
        ASSERT_TRUE(ReadInfoPart(texts, c.text, o));
        EXPECT_EQ(Bytes(o.b, 9), c.bytes);
        if (c.shown) {
            EXPECT_EQ(InfoPartText(o), c.shown);
        }
    }
}

TEST(InfoPart, UnreadableOrEmptyTextsChangeNothing) {
    const TextList texts = SendCatalogue();
    for (const char* text : {"$12 $GG", "", "   ", "1 2x", "I2", "12345678"}) {
        T_SeObj o = Row(1, 5, 1, 0x33);
        const T_SeObj before = o;
        // A text with any bad value, or with no value at all, is refused and leaves the whole row
        // as it was, so a failed read never writes part of a row.
        EXPECT_FALSE(ReadInfoPart(texts, text, o)) << '"' << text << '"';
        EXPECT_EQ(std::memcmp(&o, &before, sizeof o), 0) << '"' << text << '"';
    }
}

TEST(InfoPart, WhatIsShownReadsBackForEveryTypeAndLength) {
    const TextList texts = SendCatalogue();
    for (int typ : {0, 7, 10, 16, 19, 44}) {
        for (int lg = 0; lg < 8; ++lg) {
            T_SeObj o = Row(1, typ, 1);
            o.lg = static_cast<uint8_t>(lg);
            const uint8_t sample[9] = {0x12, 0x9A, 0x34, 0xC5, 0x07, 0x80, 0x01, 0x7F, 0x03};
            std::memcpy(o.b, sample, 9);
            const std::string shown = InfoPartText(o);
            T_SeObj back = o;
            // An empty rendering has nothing to read back, so that type and length is skipped.
            if (shown.empty()) continue;
            ASSERT_TRUE(ReadInfoPart(texts, shown, back)) << typ << '/' << lg << ": " << shown;
            EXPECT_EQ(InfoPartText(back), shown) << typ << '/' << lg;
        }
    }
}

}  // namespace vt8
