#include "core/link/check_bits.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

namespace vt8 {
namespace {

using Bits = std::array<uint8_t, 16>;  // room for 105 + 16 bits

void Flip(Bits& b, int p) { b[p / 8] ^= static_cast<uint8_t>(1u << (p % 8)); }

TEST(CheckBits, WordsOfASingleSetBitAreTheFirstColumns) {
    Bits b{};
    b[0] = 1;  // only bit 0 set
    EXPECT_EQ(CheckWord(b, 49, kHammingHd4), 738);
    EXPECT_EQ(CheckWord(b, 49, kHammingHd6), 45620);
    EXPECT_EQ(CheckWord(b, 11, kHammingHd2), 2);
    Flip(b, 0);
    EXPECT_EQ(CheckWord(b, 11, kHammingHd2), 3);
}

TEST(CheckBits, ColumnsFollowTheirRecurrence) {
    // The word of a telegram whose only set bit is bit i is column i.
    const int hd4[] = {738, 988, 494, 602, 896, 448};
    const int hd6[] = {45620, 22810, 11405, 45331, 65500};
    for (int i = 0; i < 6; ++i) {
        Bits b{};
        b[0] = static_cast<uint8_t>(1u << i);
        EXPECT_EQ(CheckWord(b, 49, kHammingHd4), hd4[i]) << i;
        if (i < 5) EXPECT_EQ(CheckWord(b, 49, kHammingHd6), hd6[i]) << i;
    }
}

TEST(CheckBits, Hd2CountsEvenAndOddPositionsApart) {
    Bits b{};
    b[0] = 0b0110;  // bits 1 and 2: one odd, one even
    EXPECT_EQ(CheckWord(b, 11, kHammingHd2), 0);
    b[0] = 0b0101;  // two even positions cancel
    EXPECT_EQ(CheckWord(b, 11, kHammingHd2), 3);
}

TEST(CheckBits, OnlyInformationBitsCount) {
    Bits b{};
    b[1] = 0x08;  // bit 11, just past a short telegram
    EXPECT_EQ(CheckWord(b, 11, kHammingHd2), 3);
    EXPECT_EQ(CheckWord(b, 12, kHammingHd2), 1);
}

TEST(CheckBits, CountsAndInformationBits) {
    EXPECT_EQ(CheckBitCount(kHammingHd2), 2);
    EXPECT_EQ(CheckBitCount(kHammingHd4), 10);
    EXPECT_EQ(CheckBitCount(kHammingHd6), 16);
    EXPECT_EQ(CheckBitCount(7), 2);   // a stray index from a file
    EXPECT_EQ(CheckBitCount(-1), 2);
    const int withStation[8] = {49, 49, 41, 41, 69, 69, 105, 105};
    for (int sl = 0; sl < 8; ++sl) {
        EXPECT_EQ(InformationBits(sl, true), withStation[sl]);
        EXPECT_EQ(InformationBits(sl, false), withStation[sl] - 8);
        for (int h = 0; h < 3; ++h) EXPECT_EQ((InformationBits(sl, true) + CheckBitCount(h)) % 2, 1);
    }
}

TEST(CheckBits, CheckBitsFollowMostSignificantFirst) {
    Bits b{};
    b[0] = 1;
    ASSERT_TRUE(PlaceCheckBits(b, 49, kHammingHd4));
    // 738 = 10 1110 0010b at positions 49..58.
    int w = 0;
    for (int k = 0; k < 10; ++k) w = (w << 1) | ((b[(49 + k) / 8] >> ((49 + k) % 8)) & 1);
    EXPECT_EQ(w, 738);
    EXPECT_EQ(b[7] >> 3, 0);  // nothing after the last check bit
}

TEST(CheckBits, PlacedBitsVerifyForEveryClassAndCode) {
    std::mt19937 rng(4711);
    for (int sl = 0; sl < 8; ++sl)
        for (bool station : {true, false})
            for (int h = 0; h < 3; ++h)
                for (int round = 0; round < 20; ++round) {
                    Bits b{};
                    for (auto& byte : b) byte = static_cast<uint8_t>(rng());
                    const int n = InformationBits(sl, station);
                    ASSERT_TRUE(PlaceCheckBits(b, n, h));
                    EXPECT_EQ(VerifyCheckBits(b, n, h), kCheckBitsOk) << sl << ' ' << h;
                }
}

TEST(CheckBits, EverySingleFlippedBitIsFound) {
    std::mt19937 rng(815);
    for (int h : {kHammingHd4, kHammingHd6}) {
        const int c = CheckBitCount(h);
        for (int n : {41, 49, 69, 97, 105}) {
            Bits sent{};
            for (int i = 0; i < 14; ++i) sent[i] = static_cast<uint8_t>(rng());
            ASSERT_TRUE(PlaceCheckBits(sent, n, h));
            for (int p = 0; p < n + c; ++p) {
                Bits got = sent;
                Flip(got, p);
                const int k = VerifyCheckBits(got, n, h);
                EXPECT_NE(k, kCheckBitsOk) << "hd " << h << " n " << n << " bit " << p;
                if (p >= n) EXPECT_LE(k, p - n);  // the flipped check bit at the latest
            }
        }
    }
}

TEST(CheckBits, ReportsTheFirstDifferingCheckBit) {
    Bits b{};
    b[0] = 0x5A;
    ASSERT_TRUE(PlaceCheckBits(b, 11, kHammingHd2));
    Flip(b, 12);
    EXPECT_EQ(VerifyCheckBits(b, 11, kHammingHd2), 1);
    Flip(b, 11);
    EXPECT_EQ(VerifyCheckBits(b, 11, kHammingHd2), 0);
}

TEST(CheckBits, ShortBitStringsNeverReadOrWritePastTheirEnd) {
    std::array<uint8_t, 6> b{};  // 48 bits
    EXPECT_FALSE(PlaceCheckBits(b, 41, kHammingHd4));  // 51 bits needed
    EXPECT_EQ(b, (std::array<uint8_t, 6>{}));
    // A frame that claims more bits than it holds fails at the first missing
    // bit (all zero bits give word 0, so bits 41..47 agree).
    EXPECT_EQ(VerifyCheckBits(b, 41, kHammingHd4), 7);
    EXPECT_TRUE(PlaceCheckBits(b, 41, kHammingHd2));
    EXPECT_EQ(VerifyCheckBits(b, 105, kHammingHd6), 0);
    EXPECT_EQ(VerifyCheckBits(std::span<const uint8_t>(), 11, kHammingHd2), 0);
    EXPECT_FALSE(PlaceCheckBits(b, -1, kHammingHd2));
}

}  // namespace
}  // namespace vt8
