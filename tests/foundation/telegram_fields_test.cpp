/*
 * Tests the telegram field accessors, the decoding and type classification built on them, and the
 * type-code and type-definition texts. Hand-built frames are read in the two modes set up by
 * InterfaceMode and DirectMode, which differ in the header offset av.ofs and the protocol ap.prot.
 * A frame's own ofs shifts every header field by one byte when there is no station byte. Accessors
 * return 0 for any byte outside te.lg or the 270-byte buffer. TypeIndex is checked exhaustively
 * against the group tables in ExpectedTypeIndex, and type codes must read back through
 * ParseTypeCode.
 */
#include "core/foundation/telegram_fields.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <utility>

namespace vt8 {
namespace {

// Bundles the two records every accessor takes, so a test can switch modes as one value.
struct Mode {
    T_AllgVar av;
    T_AllgPar ap{};
};

// Interface mode reads the station byte at frame byte 8, the first byte after the interface header
// in the frames below, such as 0x85 in the first test.
Mode InterfaceMode() {
    Mode m;
    m.av.ofs = 8;
    // Every station expected in these tests equals the station byte masked with 127: 0x85 gives 5,
    // 0x83 gives 3, 0x8A gives 10 and 0x07 gives 7.
    m.av.mskst = 127;
    m.ap.prot = 0;
    return m;
}

// Direct mode moves the station byte to frame byte 4 and sets protocol 2. Only in this mode is a
// fixed frame accepted as a short telegram.
Mode DirectMode() {
    Mode m = InterfaceMode();
    m.av.ofs = 4;
    m.ap.prot = 2;
    return m;
}

// te{} zeroes everything not set here, so unset bytes read as 0. The default status 40 is the one
// most tests use; the faulty fixed frame passes 3.
T_Telegramm Frame(std::initializer_list<uint8_t> bytes, int8_t ofs = 0, uint8_t stat = 40) {
    T_Telegramm te{};
    int i = 0;
    for (uint8_t b : bytes) te.b[i++] = b;
    te.lg = static_cast<int16_t>(i);
    te.ofs = ofs;
    te.stat = stat;
    return te;
}

// Interface header typ 2, then S = 0x85 (station 5, flag 1), H1 = 0xBD (da 2,
// Ueb 1, Tfk 29), H2 = 0x34, H3 = 0xBA (tnr 0x234, sl 6, Sys 5), data 11 22.
TEST(TelegramFields, HeaderFieldsInInterfaceMode) {
    const Mode m = InterfaceMode();
    const T_Telegramm te =
        Frame({0x68, 10, 10, 0x68, 2, 1, 0, 57, 0x85, 0xBD, 0x34, 0xBA, 0x11, 0x22, 0x00, 0x16});
    EXPECT_FALSE(HasNoHeader(m.av, m.ap, te));
    EXPECT_EQ(Station(m.av, m.ap, te), 5);
    EXPECT_EQ(Tge(m.av, te), 1);
    EXPECT_EQ(Da(m.av, te), 2);
    EXPECT_EQ(Ueb(m.av, te), 1);
    EXPECT_EQ(Tfk(m.av, te), 29);
    EXPECT_EQ(TelNr(m.av, te), 0x234);
    EXPECT_EQ(Sl(m.av, te), 6);
    EXPECT_EQ(Sys(m.av, te), 5);
    // Data begins after the station byte and three header bytes, at frame byte 8 + 0 + 4 = 12,
    // which holds 0x11.
    EXPECT_EQ(DataByte(m.av, m.ap, te, 0), 0x11);
    EXPECT_EQ(DataByte(m.av, m.ap, te, 1), 0x22);
}

TEST(TelegramFields, WithoutStationByteEverythingMovesForward) {
    const Mode m = InterfaceMode();
    // With te.ofs -1, every field is read one byte earlier, so data byte 0 is frame byte 8 - 1 + 4
    // = 11, again 0x11.
    T_Telegramm te = Frame({0x68, 9, 9, 0x68, 2, 1, 0, 49, 0xBD, 0x34, 0xBA, 0x11, 0x22, 0x00, 0x16}, -1);
    EXPECT_EQ(Da(m.av, te), 2);
    EXPECT_EQ(TelNr(m.av, te), 0x234);
    EXPECT_EQ(DataByte(m.av, m.ap, te, 0), 0x11);

    // st is preset to 99 to show that DecodeTelegram writes 0 instead of leaving the old value.
    te.st = 99;
    DecodeTelegram(m.av, m.ap, te);
    EXPECT_EQ(te.st, 0);  // no station byte: st is not taken
    EXPECT_EQ(te.da, 2);
    EXPECT_EQ(te.sl, 6);
    EXPECT_EQ(te.tnr, 0x234);
}

TEST(TelegramFields, DirectModeVariableAndFixedFrames) {
    const Mode m = DirectMode();
    const T_Telegramm var = Frame({0x68, 6, 6, 0x68, 0x83, 0x47, 0x00, 0x0B, 0x01, 0x02, 0xD8, 0x16});
    EXPECT_EQ(Station(m.av, m.ap, var), 3);
    EXPECT_EQ(Da(m.av, var), 1);
    EXPECT_EQ(Tfk(m.av, var), 7);

    // The expected data byte 1 | (6 << 1) = 13 is built from the 0x06 that follows the station
    // byte.
    const T_Telegramm fixed = Frame({0x10, 0x85, 0x06, 0x8B, 0x16});
    EXPECT_TRUE(IsAcceptedFixedFrame(m.ap, fixed));
    EXPECT_TRUE(HasNoHeader(m.av, m.ap, fixed));
    EXPECT_EQ(Station(m.av, m.ap, fixed), 5);
    EXPECT_EQ(DataByte(m.av, m.ap, fixed, 0), 1 | (6 << 1));

    // Not accepted: no short telegram, and the data bytes lie beyond the frame.
    const T_Telegramm faulty = Frame({0x10, 0x85, 0x06, 0x00, 0x16}, 0, 3);
    EXPECT_FALSE(IsAcceptedFixedFrame(m.ap, faulty));
    EXPECT_FALSE(HasNoHeader(m.av, m.ap, faulty));
    // A data byte of a frame that is not accepted reads as 0, like any read outside the frame.
    EXPECT_EQ(DataByte(m.av, m.ap, faulty, 0), 0);
    // A fixed frame outside direct mode is no short telegram.
    EXPECT_FALSE(IsAcceptedFixedFrame(InterfaceMode().ap, fixed));
}

TEST(TelegramFields, ShortTelegramInAVariableFrame) {
    for (const Mode& m : {InterfaceMode(), DirectMode()}) {
        T_Telegramm te{};
        te.b[0] = 0x68;
        // The same short layout is placed at av.ofs in both modes. te.lg covers the station byte
        // and three more, and typi is preset so the test can see that classification leaves it
        // alone.
        te.b[m.av.ofs] = 0x8A;     // station 10, code bit 0
        te.b[m.av.ofs + 1] = 0xF5; // code bits 1..3 = 5
        te.lg = static_cast<int16_t>(m.av.ofs + 4);
        te.stat = 40;
        te.typi = 77;
        ASSERT_TRUE(HasNoHeader(m.av, m.ap, te));
        // Bit 0 is set and the code 5 fills bits 1..3: 1 | (5 << 1) = 11.
        EXPECT_EQ(DataByte(m.av, m.ap, te, 0), 1 | (5 << 1));
        EXPECT_EQ(Station(m.av, m.ap, te), 10);

        DecodeTelegram(m.av, m.ap, te);
        EXPECT_EQ(te.st, 10);
        // A short telegram has no header, so DecodeTelegram takes only the station and sets sl, da
        // and tnr to 0.
        EXPECT_EQ(te.sl, 0);
        EXPECT_EQ(te.da, 0);
        EXPECT_EQ(te.tnr, 0);
        ClassifyTelegram(m.av, m.ap, te);
        EXPECT_EQ(te.typi, 77);  // kept
    }
}

TEST(TelegramFields, ReadsNothingOutsideTheFrame) {
    const Mode m = InterfaceMode();
    T_Telegramm te{};
    // Filling the buffer with 0xFF makes any read that slips past the bounds checks show up as
    // 0xFF instead of 0.
    for (auto& b : te.b) b = 0xFF;

    te.lg = 10;  // header bytes H2, H3 lie beyond the frame
    // A byte inside the ten-byte frame still reads through. Fields that need H2 or H3 give 0 as a
    // whole instead of mixing in bytes past te.lg.
    EXPECT_EQ(UserByte(m.av, te, 1), 0xFF);
    EXPECT_EQ(TelNr(m.av, te), 0);
    EXPECT_EQ(Sl(m.av, te), 0);

    // A negative length counts as an empty frame.
    te.lg = -5;
    EXPECT_EQ(FrameByte(te, 0), 0);
    EXPECT_EQ(Station(m.av, m.ap, te), 0);

    // te.lg is clamped to the 270-byte buffer. For data, index 257 is frame byte 8 + 0 + 4 + 257 =
    // 269, the last valid byte.
    te.lg = 32767;  // never beyond the 270-byte buffer
    EXPECT_EQ(FrameByte(te, 269), 0xFF);
    EXPECT_EQ(FrameByte(te, 270), 0);
    EXPECT_EQ(DataByte(m.av, m.ap, te, 257), 0xFF);
    EXPECT_EQ(DataByte(m.av, m.ap, te, 258), 0);
    EXPECT_EQ(DataByte(m.av, m.ap, te, -1), 0);
    // A huge index and a negative one both read as 0.
    EXPECT_EQ(DataByte(m.av, m.ap, te, 1 << 30), 0);

    // At the int8_t extremes, -128 puts the station at 8 - 128 = -120, before the buffer, so it
    // reads 0.
    te.ofs = -128;
    EXPECT_EQ(Station(m.av, m.ap, te), 0);
    EXPECT_EQ(Da(m.av, te), 0);
    te.ofs = 127;
    EXPECT_EQ(DataByte(m.av, m.ap, te, 130), 0xFF);  // frame byte 8 + 127 + 4 + 130 = 269
    EXPECT_EQ(DataByte(m.av, m.ap, te, 131), 0);
}

TEST(TelegramFields, DecodeAndClassifyAFullTelegram) {
    Mode m = DirectMode();
    // da 0, Tfk 0, tnr 793 = 0x319, sl 0.
    T_Telegramm te = Frame({0x68, 8, 8, 0x68, 0x07, 0x00, 0x19, 0x03, 0x00, 0x00, 0x23, 0x16});
    DecodeTelegram(m.av, m.ap, te);
    EXPECT_EQ(te.st, 7);
    EXPECT_EQ(te.tnr, 793);
    EXPECT_EQ(te.sl, 0);
    EXPECT_EQ(te.da, 0);
    ClassifyTelegram(m.av, m.ap, te);
    // tnr 793 with da 0, Tfk 0 and sl 0 is group A's index 72. In every case here, typi is
    // TypeIndex plus one: 72 gives 73, and -1 (no type) gives 0.
    EXPECT_EQ(te.typi, 73);

    // da 1, Tfk 1, sl 1: no type.
    te = Frame({0x68, 8, 8, 0x68, 0x07, 0x41, 0x00, 0x04, 0x00, 0x00, 0x4C, 0x16});
    DecodeTelegram(m.av, m.ap, te);
    ClassifyTelegram(m.av, m.ap, te);
    EXPECT_EQ(te.typi, 0);

    // da 1, Tfk 1, sl 7: ueb17 decides.
    te = Frame({0x68, 8, 8, 0x68, 0x07, 0x41, 0x00, 0x1C, 0x00, 0x00, 0x64, 0x16});
    DecodeTelegram(m.av, m.ap, te);
    ClassifyTelegram(m.av, m.ap, te);
    EXPECT_EQ(te.typi, 10);
    // Only ap.ueb17 changes, so classifying again without decoding is enough: sl 7 moves from
    // index 9 to 17.
    m.ap.ueb17 = 1;
    ClassifyTelegram(m.av, m.ap, te);
    EXPECT_EQ(te.typi, 18);
}

// ---- type classification, written out as final type indices --------------

int ExpectedTypeIndex(int da, int tfk, int sl, int tnr, int ueb17) {
    using Table = std::map<std::pair<int, int>, int>;  // (sl, tnr) -> index
    // Group A answers da 0 with Tfk 0. Keys are (sl, tnr), sl 5 and 6 override the table, and any
    // unlisted pair falls back to 44.
    static const Table groupA = {
        {{0, 512}, 45}, {{0, 519}, 48}, {{0, 520}, 49}, {{0, 768}, 58}, {{0, 769}, 59},
        {{0, 770}, 60}, {{0, 780}, 67}, {{0, 790}, 69}, {{0, 791}, 70}, {{0, 792}, 71},
        {{0, 793}, 72}, {{0, 794}, 73}, {{0, 795}, 74}, {{0, 796}, 75},
        {{2, 513}, 46}, {{2, 514}, 47}, {{2, 519}, 48}, {{2, 521}, 50}, {{2, 524}, 53},
        {{2, 525}, 54}, {{2, 526}, 55}, {{2, 530}, 56}, {{2, 531}, 57}, {{2, 772}, 64},
        {{2, 779}, 66}, {{2, 781}, 68},
        {{4, 522}, 51}, {{4, 523}, 52}, {{4, 770}, 61}, {{4, 773}, 65},
    };
    // Group B answers da 0 with a non-zero Tfk. Unlisted pairs fall back to 24, and sl 6 with tnr
    // below 512 gives 6 before the table is searched.
    static const Table groupB = {
        {{0, 512}, 25}, {{0, 768}, 29}, {{0, 769}, 30}, {{0, 770}, 31},
        {{2, 772}, 34}, {{2, 1022}, 42}, {{2, 1023}, 43},
        {{4, 515}, 26}, {{4, 767}, 28}, {{4, 770}, 32}, {{4, 773}, 35}, {{4, 781}, 37},
        {{4, 1012}, 39}, {{4, 1016}, 40}, {{4, 1020}, 41},
        {{6, 515}, 27}, {{6, 770}, 33}, {{6, 780}, 36}, {{6, 782}, 38},
    };
    if (da == 0 && tfk == 0) {
        if (sl == 5) return 63;
        if (sl == 6) return 62;
        const auto it = groupA.find({sl, tnr});
        return it != groupA.end() ? it->second : 44;
    }
    if (da == 0) {
        if (sl == 5) return 5;
        if (sl == 6 && tnr < 512) return 6;
        const auto it = groupB.find({sl, tnr});
        return it != groupB.end() ? it->second : 24;
    }
    if (tfk == 0) {
        // groupC is indexed by sl 1..7. Entry 0 is never read, because sl 0 splits by tnr instead:
        // 18 below 256 and 23 from 256.
        static const int groupC[8] = {-100, 17, 22, 19, 24, 20, 17, 21};
        return sl == 0 ? (tnr < 256 ? 18 : 23) : groupC[sl];
    }
    // With da and Tfk both non-zero, sl decides. tnr splits at 512, da 3 gives tnr 1016 and 1020
    // their own indices, and ueb17 matters only when it is exactly 1. sl 0 and 1 give -1.
    switch (sl) {
        case 2: return 2;
        case 3: return 7;
        case 4:
            if (tnr < 512) return 3;
            if (da == 3 && tnr == 1016) return 40;
            if (da == 3 && tnr == 1020) return 41;
            return 10;
        case 5: return tnr < 512 ? 5 : 8;
        case 6: return tnr < 512 ? 4 : (ueb17 == 1 ? 17 : 11);
        case 7: return ueb17 == 1 ? 17 : 9;
        default: return -1;
    }
}

TEST(TypeClassification, EveryCombinationMatchesTheGroupTables) {
    int mismatches = 0;
    // ueb17 2 checks that only the value 1 switches types; tnr runs over 0..1023, the range the
    // tables use.
    for (int ueb17 : {0, 1, 2})
        for (int da = 0; da <= 3; ++da)
            for (int tfk : {0, 1, 5, 30, 31})
                for (int sl = 0; sl <= 7; ++sl)
                    for (int tnr = 0; tnr <= 1023; ++tnr) {
                        const int expected = ExpectedTypeIndex(da, tfk, sl, tnr, ueb17);
                        // TypeIndex takes (da, sl, tnr, tfk, ueb17), while ExpectedTypeIndex takes
                        // tfk second.
                        const int got = TypeIndex(da, sl, tnr, tfk, ueb17);
                        // Only the first ten mismatches are reported in detail, but the count
                        // includes all of them.
                        if (got != expected && ++mismatches <= 10)
                            ADD_FAILURE() << "da " << da << " tfk " << tfk << " sl " << sl << " tnr "
                                          << tnr << " ueb17 " << ueb17 << ": " << got << " != "
                                          << expected;
                    }
    EXPECT_EQ(mismatches, 0);
}

TEST(TypeClassification, NamedCases) {
    EXPECT_EQ(TypeIndex(0, 0, 793, 0, 0), 72);
    EXPECT_EQ(TypeIndex(2, 0, 255, 0, 0), 18);
    EXPECT_EQ(TypeIndex(2, 0, 256, 0, 0), 23);
    // da 3 with tnr 1016 takes 40, the same as group B's (4, 1016). da 1 with the same fields
    // gives the plain sl 4 index 10.
    EXPECT_EQ(TypeIndex(3, 4, 1016, 5, 0), 40);
    EXPECT_EQ(TypeIndex(1, 4, 1016, 5, 0), 10);
    EXPECT_EQ(TypeIndex(1, 1, 0, 1, 0), -1);
}

// ---- type codes -------------------------------------------------------------

TextList CodeTexts() {
    // The code text is read in letter pairs: TP, KS, ST and OR are groups 0..3, and ab, cd, ef and
    // gh repeat them. So CD7 parses like KS7, GH32 like OR32, and the overlapping pairs PK and SS
    // are no group.
    TextList texts(400);
    texts[kTypeCodesText] = "TPKSSTORabcdefgh";  // groups 0..3, then the same groups again
    return texts;
}

TEST(TypeCodes, ParseFollowsTheGroupRules) {
    const TextList texts = CodeTexts();
    struct Case {
        const char* code;
        int type;
    };
    // TP n is type n for 1..5, TP6A is 6 and TP6B is 7, and TP n is n + 1 for 7..17. KS n is n +
    // 18, ST n is n + 25 and OR n is n + 45, so OR05 gives 50. Letters ignore case, and
    // surrounding blanks are dropped.
    const Case cases[] = {
        {"TP1", 1},     {"TP5", 5},     {"TP6A", 6},   {"TP6B", 7},    {"TP6b", 7},
        {"TP8", 9},     {"TP17", 18},   {" tp7 ", 8},  {"AB6A", 6},    {"KS1", 19},
        {"KS7", 25},    {"CD7", 25},    {"ST1", 26},   {"ST20", 45},   {"OR1", 46},
        {"OR32", 77},   {"GH32", 77},   {"OR05", 50},  {"OR3x", 48},
        // invalid
        {"TP18", 0},    {"TP6", 0},     {"TP6C", 0},   {"TP0", 0},     {"TP00", 0},
        {"KS8", 0},     {"ST21", 0},    {"OR33", 0},   {"TPX", 0},     {"TP", 0},
        {"", 0},        {"   ", 0},     {"XX1", 0},    {"PK1", 0},     {"SS1", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseTypeCode(texts, c.code), c.type) << '"' << c.code << '"';
    // An empty text list yields 0, like any invalid code.
    EXPECT_EQ(ParseTypeCode({}, "TP1"), 0);
    TextList longCodes = texts;
    longCodes[kTypeCodesText] += "ZZ";  // beyond the two rows: no group
    EXPECT_EQ(ParseTypeCode(longCodes, "ZZ1"), 0);
}

TEST(TypeCodes, EveryTypeNumberHasACodeThatReadsBack) {
    const TextList texts = CodeTexts();
    // Types 1..77 are exactly the numbers the parser can produce, so each must give text that
    // parses back; 0 and 78 give empty text.
    for (int type = 1; type <= 77; ++type) {
        const std::string code = TypeCodeText(texts, type);
        EXPECT_EQ(ParseTypeCode(texts, code), type) << code;
    }
    EXPECT_EQ(TypeCodeText(texts, 6), "TP6A");
    EXPECT_EQ(TypeCodeText(texts, 18), "TP17");
    EXPECT_EQ(TypeCodeText(texts, 0), "");
    EXPECT_EQ(TypeCodeText(texts, 78), "");
    EXPECT_EQ(TypeCodeText({}, 5), "");
}

// ---- type definition strings ----------------------------------------------

TEST(TypeDefinitions, ReadByCharacterPosition) {
    // Fields sit at fixed character positions: da at 0, lg at 2..3, tnr at 5..9 (leading blanks
    // allowed), and hex byte pairs from 13 on, up to nine bytes. Bytes not given stay 0.
    const TypeDefaults t = ReadTypeDefinition("2 05 00520   7DFA3E0005");
    EXPECT_TRUE(t.ok);
    EXPECT_EQ(t.da, 2);
    EXPECT_EQ(t.lg, 5);
    EXPECT_EQ(t.tnr, 520);
    const uint8_t bytes[9] = {0x7D, 0xFA, 0x3E, 0x00, 0x05, 0, 0, 0, 0};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(t.b[i], bytes[i]) << i;

    const TypeDefaults full = ReadTypeDefinition("0 07  1023   0102030405060708FF");
    EXPECT_TRUE(full.ok);
    EXPECT_EQ(full.tnr, 1023);
    EXPECT_EQ(full.b[8], 0xFF);

    // A text that ends after tnr is still valid, with every byte 0.
    const TypeDefaults shortText = ReadTypeDefinition("1 00 00512");
    EXPECT_TRUE(shortText.ok);
    EXPECT_EQ(shortText.b[0], 0);
}

TEST(TypeDefinitions, BadFieldsTakeTheFallbacksAndAreReported) {
    struct Case {
        const char* def;
        int da, lg, tnr, b0;
    };
    // The fallbacks are da 2, lg 4 and tnr 516. Each bad field takes its own fallback while good
    // fields keep their values, and ok turns false. da 4, lg 9, lg -1 and tnr 1024 count as bad,
    // and a bad hex pair leaves the bytes at 0.
    const Case cases[] = {
        {"x 05 00520   7D", 2, 5, 520, 0x7D},
        {"4 05 00520   7D", 2, 5, 520, 0x7D},
        {"1 09 00520   7D", 1, 4, 520, 0x7D},
        {"1 -1 00520   7D", 1, 4, 520, 0x7D},
        {"1 05 01024   7D", 1, 5, 516, 0x7D},
        {"1 05 005x0   7D", 1, 5, 516, 0x7D},
        {"1 05 00520   ZZ", 1, 5, 520, 0},
        {"1 05 00520   -1", 1, 5, 520, 0},
        {"", 2, 4, 516, 0},
        {"1", 1, 4, 516, 0},
    };
    for (const Case& c : cases) {
        const TypeDefaults t = ReadTypeDefinition(c.def);
        EXPECT_FALSE(t.ok) << c.def;
        EXPECT_EQ(t.da, c.da) << c.def;
        EXPECT_EQ(t.lg, c.lg) << c.def;
        EXPECT_EQ(t.tnr, c.tnr) << c.def;
        EXPECT_EQ(t.b[0], c.b0) << c.def;
    }
    // TypeDefinition reads entry kTypeDefinitionText + type. An empty entry and a type far beyond
    // the list both come back with ok false.
    TextList texts(400);
    texts[kTypeDefinitionText + 12] = "3 04 00100";
    EXPECT_EQ(TypeDefinition(texts, 12).tnr, 100);
    EXPECT_FALSE(TypeDefinition(texts, 11).ok);
    EXPECT_FALSE(TypeDefinition(texts, 5000).ok);
}

}  // namespace
}  // namespace vt8
