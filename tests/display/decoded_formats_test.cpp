/*
 * Checks the columns the telegram formatter writes for each display format: bits, hex/BCD,
 * measured values and the logical format. Each test encodes a Tel with TelBytes, frames it with
 * LineFrame as the receiver stores it, and takes its lines from Lines. Lines also checks that the
 * appending path yields the same text. Expected strings are built from Prefix plus the data
 * columns, so a change to the header layout fails every test at once.
 */
#include "core/display/decoded_formats.h"

#include <gtest/gtest.h>

#include "core/foundation/catalogue.h"
#include "core/foundation/shared_routines.h"
#include "display_fixture.h"

namespace vt8 {
namespace {

using testing::DisplayProgram;
using testing::Lines;
using testing::LineFrame;
using testing::Tel;
using testing::TelBytes;
using V = std::vector<std::string>;

// Every decoded line of a telegram of station 5 on E1 in the given format;
// typi 0 keeps the classification.
V Decoded(Program& p, const Tel& t, int format, int typi = 0) {
    // The format is written into the program's settings and stays there for later calls on the
    // same program. A non-zero typi overrides the classification LineFrame just made.
    p.einst.format = format;
    T_Telegramm te = LineFrame(p, 1, TelBytes(t));
    if (typi != 0) te.typi = static_cast<uint8_t>(typi);
    return Lines(p, te);
}

// The header fields the fixture telegram shows: station 1, no flags.
std::string Prefix(int tnr, const char* da, int lg) {
    // The result is 29 characters wide. This width is why continuation lines below are indented by
    // 29 spaces, so that they line up under the first data column.
    return "E1    -  1" + NumberRight(tnr, 5) + da + " -  0  0" + NumberRight(lg, 2);
}

TEST(DecodedFormats, NineBitTelegramHasAByteAndARest) {
    auto p = DisplayProgram();
    const Tel t{.da = 1, .tnr = 600, .lg = 2, .data = {0xA5, 0x01}};
    // The bit format shows A5 as two nibbles, then the rest byte as 1. Hex/BCD shows each byte in
    // decimal and hex (165=$A5).
    EXPECT_EQ(Decoded(*p, t, kFormatBit), V{Prefix(600, " spo", 2) + "   1010 0101           1"});
    EXPECT_EQ(Decoded(*p, t, kFormatHexBcd), V{Prefix(600, " spo", 2) + "     165=$A5       1=$01"});
}

TEST(DecodedFormats, EightBitMeasuredValuesTakeTheirSignBits) {
    auto p = DisplayProgram();
    const Tel t{.da = 1, .tnr = 600, .lg = 1, .data = {200, 0x01}};
    // Bit i of the sign byte makes value i negative by subtracting 256: 200 becomes -56, and -56
    // of a full scale of 250 gives -22.4, shown as -22%.
    EXPECT_EQ(Decoded(*p, t, kFormatMw), V{Prefix(600, " spo", 1) + "    -56=-22%"});
    // Logisch shows measured values for numbers 512..1015 of data kind 1..3.
    EXPECT_EQ(Decoded(*p, t, kFormatLogisch), V{Prefix(600, " spo", 1) + "    -56=-22%"});

    const Tel four{.da = 2, .tnr = 700, .lg = 5, .data = {250, 125, 1, 0, 0x02}};
    // Here the sign byte 0x02 marks only the second value: 125 - 256 = -131, shown as -52%, while
    // 250 gives 100% and 1 gives 0%.
    EXPECT_EQ(Decoded(*p, four, kFormatMw),
              V{Prefix(700, " zyk", 5) + "    250=100%" + "   -131=-52%" + "        1=0%" + "        0=0%"});
}

TEST(DecodedFormats, ElevenBitMeasuredValues) {
    auto p = DisplayProgram();
    const Tel t{.da = 1, .tnr = 600, .lg = 0, .data = {0xF1, 0xFF}};
    EXPECT_EQ(Decoded(*p, t, kFormatMw), V{Prefix(600, " spo", 0) + "        -1F=0%" + std::string(10, ' ')});
    // The pairs F0 7F and 00 80 give 2047 and -2048, the ends of the signed 11-bit range. Each
    // value column is followed by 10 blank characters.
    const Tel max{.da = 1, .tnr = 600, .lg = 4, .data = {0xF0, 0x7F, 0x00, 0x80, 0}};
    EXPECT_EQ(Decoded(*p, max, kFormatMw), V{Prefix(600, " spo", 4) + "     2047=102%" + std::string(10, ' ') +
                                                "   -2048=-102%" + std::string(10, ' ')});
}

TEST(DecodedFormats, PercentagesRoundHalvesToEvenAndSurviveZeroFullScale) {
    auto p = DisplayProgram();
    // With mwbits8 at 1000 the percentage is value / 10. So 15 gives 1.5, rounded to 2; 25 gives
    // 2.5, also 2; and 5 and -5 give 0. A full scale of 0 must still print 0% rather than fail.
    p->ap.mwbits8 = 1000;
    struct Case {
        uint8_t value, signs;
        const char* column;
    };
    const Case cases[] = {
        {5, 0, "5=0%"}, {15, 0, "15=2%"}, {25, 0, "25=2%"}, {251, 1, "-5=0%"}};
    for (const Case& c : cases) {
        const Tel t{.da = 1, .tnr = 600, .lg = 3, .data = {c.value, c.signs}};
        EXPECT_EQ(Decoded(*p, t, kFormatMw).front(), Prefix(600, " spo", 3) + PadRight(c.column, 12)) << c.column;
    }
    p->ap.mwbits8 = 0;
    const Tel t{.da = 1, .tnr = 600, .lg = 3, .data = {100, 0}};
    EXPECT_EQ(Decoded(*p, t, kFormatMw).front(), Prefix(600, " spo", 3) + PadRight("100=0%", 12));
}

TEST(DecodedFormats, Ueb17AddsTheStatusColumn) {
    auto p = DisplayProgram();
    p->ap.ueb17 = 1;
    // The ninth byte 0x85 feeds the status column: its top two bits print as 10, its low six bits
    // as 5, followed by the S text. The longer line is then split at 80 characters.
    const Tel t{.da = 1, .tnr = 600, .lg = 6, .data = {0, 0, 0, 0, 0, 0, 0, 0, 0x85}};
    const std::string zero = PadRight("0=0%", 14) + std::string(10, ' ');
    const std::string line = Prefix(600, " spo", 6) + zero + zero + zero + zero + "    10   5 S";
    const V lines = Decoded(*p, t, kFormatMw);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], line.substr(0, 80));
    EXPECT_EQ(lines[1], std::string(29, ' ') + line.substr(80));
}

TEST(DecodedFormats, LongLinesAreSplitAfter80Characters) {
    auto p = DisplayProgram();
    const Tel t{.da = 1, .tnr = 600, .lg = 6, .data = {1, 2, 3, 4, 5, 6, 7, 8, 9}};
    std::string full = Prefix(600, " spo", 6);
    // Nine 12-character columns after the 29-character prefix make 137 characters, so the split
    // falls inside the fifth column.
    for (int i = 1; i <= 9; ++i) full += PadRight(std::to_string(i) + "=$0" + std::to_string(i), 12);
    const V lines = Decoded(*p, t, kFormatHexBcd);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], full.substr(0, 80));
    EXPECT_EQ(lines[1], std::string(29, ' ') + full.substr(80));

    // Short lines of the same length class stay whole.
    const Tel mw{.da = 0, .tnr = 100, .lg = 6, .data = {1, 2, 3, 4, 5, 6, 7, 8, 9}};
    // Number 100 of data kind 0 is the clock layout, whose columns stay within 80 characters, so
    // no second line is made.
    EXPECT_EQ(Decoded(*p, mw, kFormatLogisch).size(), 1u);
}

TEST(DecodedFormats, LogischClockAndStationList) {
    auto p = DisplayProgram();
    const Tel clock{.da = 0, .tnr = 100, .lg = 6, .data = {0x12, 0x34, 0x10, 0x27, 0x8A, 0, 0, 0, 0}};
    EXPECT_EQ(Decoded(*p, clock, kFormatLogisch),
              V{Prefix(100, " org", 6) + "   0001 0010   0011 0100" + PadRight("1m40.008s", 24) + "        1010"});

    // With no bit set the station list gives the no-stations text. Otherwise each set bit names a
    // station: 0x05 in byte 0 gives 0 and 2, and 0x80 in byte 3 gives 3 * 8 + 7 = 31.
    const Tel none{.da = 0, .tnr = 781, .lg = 4, .data = {0, 0, 0, 0, 0}};
    EXPECT_EQ(Decoded(*p, none, kFormatLogisch), V{Prefix(781, " org", 4) + "  no stations"});
    const Tel some{.da = 3, .tnr = 1016, .lg = 4, .data = {0x05, 0, 0, 0x80, 0}};
    EXPECT_EQ(Decoded(*p, some, kFormatLogisch), V{Prefix(1016, " abg", 4) + "   0 2 31"});
}

TEST(DecodedFormats, LogischCommandTelegrams) {
    auto p = DisplayProgram();
    struct Case {
        Tel t;
        std::string text;
    };
    // These cases depend on the format texts in the fixture catalogue (405, 583, 575, 576, 573).
    // Changing those texts changes the expected columns.
    const Case cases[] = {
        {{.tnr = 513, .lg = 2, .data = {0xAD, 0}}, "   101 nr 13"},
        {{.tnr = 515, .lg = 6, .data = {0x85, 1, 2, 3, 4, 0, 0, 0, 0}}, " 1-5 1 2 3 4"},
        {{.tnr = 770, .lg = 6, .data = {1, 2, 3, 4, 5, 6, 0, 0, 0}}, " 1:2:3 4.5.6"},
        {{.tnr = 770, .lg = 0, .data = {0x70, 0x17}}, PadRight("1m0.000s", 24)},
        {{.tnr = 767, .lg = 4, .data = {0x10, 0xC5, 0x0F, 0x9A, 0}}, " no.272 lg1 b7=1 b6=1   0000 1111 q1/10/1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Decoded(*p, c.t, kFormatLogisch).front(), Prefix(c.t.tnr, " org", c.t.lg) + c.text) << c.text;
    }
}

// Numbers 512..1015 of data kinds 1..3 are measured values whatever their
// type: counters and states use the others.
TEST(DecodedFormats, LogischCountersByType) {
    auto p = DisplayProgram();
    const Tel bcd{.da = 1, .tnr = 100, .lg = 4, .data = {0x34, 0x12, 0x00, 0x90, 0}};
    // Type 16 reads 34 12 as BCD (1,234), and type 17 reads it as binary (0x1234 = 4660). The
    // bracket shows the top nibble of 0x90 as 1001.
    EXPECT_EQ(Decoded(*p, bcd, kFormatLogisch, 16).front(), Prefix(100, " spo", 4) + "       1,234 [1001]");
    EXPECT_EQ(Decoded(*p, bcd, kFormatLogisch, 17).front(), Prefix(100, " spo", 4) + "       4,660 [1001]");
    // Number 1020 is above 1015, so the counter prints in hex. Number 600 stays a measured value
    // despite type 16.
    const Tel hex{.da = 1, .tnr = 1020, .lg = 4, .data = {0x1A, 0, 0, 0, 0}};
    EXPECT_EQ(Decoded(*p, hex, kFormatLogisch, 16).front(), Prefix(1020, " spo", 4) + "    hex 000001A [0000]");
    const Tel measured{.da = 1, .tnr = 600, .lg = 4, .data = {0x10, 0, 0, 0, 0}};
    EXPECT_EQ(Decoded(*p, measured, kFormatLogisch, 16).front(),
              Prefix(600, " spo", 4) + Repeat(' ', 10) + "1=0%" + Repeat(' ', 20) + "0=0%" + Repeat(' ', 10));

    const Tel states{.da = 3, .tnr = 100, .lg = 4, .data = {0x45, 0x80, 0, 0xFF, 0}};
    // Type 15 splits each state byte into its top two bits and its low six bits: 0x45 gives
    // 01(5/5) and 0xFF gives 11(63/63).
    EXPECT_EQ(Decoded(*p, states, kFormatLogisch, 15).front(),
              Prefix(100, " abg", 4) + "     01(5/5)     10(0/0)     00(0/0)   11(63/63)");
}

TEST(DecodedFormats, LogischParityOfType19) {
    auto p = DisplayProgram();
    // Header 01 40 58 00 and d0 d1: the set bits of six bytes decide.
    const Tel odd{.da = 1, .tnr = 88, .lg = 0, .data = {0x03, 0x00}};
    EXPECT_EQ(Decoded(*p, odd, kFormatLogisch, 19).front(), Prefix(88, " spo", 0) + "   0000 0011 q0/0/0 odd");
    const Tel even{.da = 1, .tnr = 88, .lg = 0, .data = {0x03, 0x01}};
    EXPECT_EQ(Decoded(*p, even, kFormatLogisch, 19).front(), Prefix(88, " spo", 0) + "   0000 0011 q0/1/0 even");
}

// The shipped catalogues: the format of telegram 767 formats, and type 19
// words its parity, in both languages.
TEST(DecodedFormats, CommandFeedbackAndParityWithTheShippedCatalogues) {
    struct Language {
        const char* file;
        std::string feedback;
        std::string even;
        std::string odd;
    };
    const Language languages[] = {
        {"Vt8Text.ger", "  Tel.-Nr.  272 Lg 1 Bit7=1 Bit6=1", "=1  Parität gerade", "=1  Parität ungerade"},
        {"Vt8Text.usa", "  tel. no.  272 Lg 1 bit7=1 bit6=1", "=1  even parity", "=1  odd parity"},
    };
    for (const Language& l : languages) {
        auto p = DisplayProgram();
        // The catalogues are read from the source tree through VANTOR8_SOURCE_DIR, so editing the
        // shipped texts changes what this test expects.
        ASSERT_TRUE(LoadCatalogueFile(std::string(VANTOR8_SOURCE_DIR) + "/catalogue/" + l.file, p->av.TxtList).ok);
        const Tel feedback{.tnr = 767, .lg = 4, .data = {0x10, 0xC5, 0x0F, 0x9A, 0}};
        const std::string line = Decoded(*p, feedback, kFormatLogisch).front();
        EXPECT_NE(line.find(l.feedback + "   0000 1111"), std::string::npos) << line;
        // 03 40 C8 00 5A F3 has 16 set bits, with F2 in place of F3 15.
        for (const auto& [d1, word] : {std::pair{0xF3, l.even}, std::pair{0xF2, l.odd}}) {
            const Tel command{.st = 3, .da = 1, .tnr = 200, .lg = 0, .data = {0x5A, static_cast<uint8_t>(d1)}};
            const std::string parity = Decoded(*p, command, kFormatLogisch).front();
            EXPECT_TRUE(parity.ends_with(word)) << parity;
            // Number 200 is below 512, so no measured-value column with a percent sign may appear
            // in the parity line.
            EXPECT_EQ(parity.find('%'), std::string::npos) << parity;
        }
    }
}

TEST(DecodedFormats, OtherTelegramsFallBackToBits) {
    auto p = DisplayProgram();
    const Tel t{.da = 0, .tnr = 900, .lg = 0, .data = {0x0F, 0xF0}};
    // Number 900 of data kind 0 matches no logical layout, so both bytes fall back to nibble
    // groups of bits.
    EXPECT_EQ(Decoded(*p, t, kFormatLogisch), V{Prefix(900, " org", 0) + "   0000 1111   1111 0000"});
}

}  // namespace
}  // namespace vt8
