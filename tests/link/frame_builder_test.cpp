/*
 * Checks the frame builder's output byte for byte: short, long, parameter, download, impulse and
 * raw telegrams in the three modes, plus the checksum. Each test drives one heap Program and one
 * reused T_Telegramm through the fixture. Mode sets the protocol and the user-data offset, Encode
 * calls PrepareFrame and lays bytes from that offset, and Finish passes the telegram to
 * FinishFrame. Results are compared as hex strings from Hex and parsed again by IsOneSoundFrame,
 * which reads them the way a receiver would.
 */
#include "core/link/frame_builder.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "core/app/program.h"
#include "core/link/check_bits.h"

namespace vt8 {
namespace {

std::string Hex(const T_Telegramm& te) {
    std::string s;
    // A negative lg prints nothing, and at most 270 bytes are printed whatever lg says.
    const int n = te.lg < 0 ? 0 : std::min<int>(te.lg, 270);
    for (int i = 0; i < n; ++i) {
        char buf[4];
        // Only the first byte goes without a leading space, so a frame reads like "68 06 06 68".
        std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", te.b[i]);
        s += buf;
    }
    return s;
}

// Takes the bytes one at a time as a receiver would and says whether they
// make exactly one sound frame: start bytes, repeated length, end byte and
// the sum of the user bytes.
bool IsOneSoundFrame(const T_Telegramm& te) {
    std::vector<uint8_t> got;
    size_t expect = 0;
    for (int i = 0; i < te.lg; ++i) {
        // Once the expected size is reached, any further byte means the buffer holds more than one
        // frame.
        if (expect != 0 && got.size() == expect) return false;  // bytes after the end
        got.push_back(te.b[i]);
        // 0x10 opens a fixed frame of five bytes; 0x68 first needs its four header bytes before
        // the full size is known; anything else is no frame.
        if (got.size() == 1) expect = got[0] == 0x10 ? 5 : got[0] == 0x68 ? 4 : 0;
        if (expect == 0) return false;
        if (got[0] == 0x68 && got.size() == 4) {
            // Both length bytes must match, the fourth byte must repeat 0x68, and the length must
            // be at least 4; a length of 6 then gives 6 + 6 = 12 bytes.
            if (got[1] != got[2] || got[3] != 0x68 || got[1] < 4) return false;
            expect = got[1] + 6u;
        }
    }
    if (expect == 0 || got.size() != expect || got.back() != 0x16) return false;
    // User bytes start after the single start byte of a fixed frame or the four header bytes of a
    // variable one; the sum leaves out the checksum and end byte, e.g. 0x85 + 0x04 = 0x89 for "10
    // 85 04 89 16".
    const size_t first = got[0] == 0x10 ? 1 : 4;
    const unsigned sum = std::accumulate(got.begin() + first, got.end() - 2, 0u);
    return got[got.size() - 2] == (sum & 0xFF);
}

class FrameBuilder : public ::testing::Test {
protected:
    std::unique_ptr<Program> p = std::make_unique<Program>();
    // One telegram shared by all cases of a test, so each case relies on PrepareFrame or the
    // builder to reset it.
    T_Telegramm te{};

    void Mode(int prot) {
        p->ap.prot = prot;
        // Direct mode puts user data straight after the four-byte header "68 L L 68"; modes 0 and
        // 1 carry four more bytes first, such as "02 02 00 0D", so their data starts at 8.
        p->av.ofs = prot == 2 ? 4 : 8;
    }
    // The telegram bytes as an encoder writes them: the first present byte
    // at the telegram start, te.lg = bytes written.
    void Encode(std::vector<uint8_t> bytes) {
        PrepareFrame(p->com1, te);
        for (size_t i = 0; i < bytes.size(); ++i) te.b[p->av.ofs + i] = bytes[i];
        // With offset 4 and six bytes, lg becomes 10; FinishFrame then adds checksum and end byte
        // for a 12-byte frame.
        te.lg = static_cast<int16_t>(p->av.ofs + bytes.size());
    }
    bool Finish() { return FinishFrame(p->av, p->ap, p->com1.bp, te); }
};

TEST_F(FrameBuilder, PrepareStartsAnEmptyFrameOfTheSender) {
    te.b[100] = 9;
    te.nr = 5;
    // The expected ofs of -1 goes with this stvh value of 0, which TelegramOffset below treats as
    // absent.
    p->com2.bp.stvh[3] = 0;
    PrepareFrame(p->com2, te);
    EXPECT_EQ(te.stat, 40);
    EXPECT_EQ(te.ta, 3);
    EXPECT_EQ(te.ek, 4);
    EXPECT_EQ(te.ofs, -1);
    EXPECT_EQ(te.b[0], 0x68);
    EXPECT_EQ(te.b[3], 0x68);
    // A stale byte deep in the buffer must be cleared, as must the telegram number.
    EXPECT_EQ(te.b[100], 0);
    EXPECT_EQ(te.nr, 0);
}

TEST_F(FrameBuilder, TelegramOffsetTakesOnlyZeroForAbsent) {
    const struct { int32_t stvh; int ofs; } cases[] = {{1, 0}, {0, -1}, {0x100, -1}, {0x101, 0}, {5, 0}, {-1, 0}};
    for (const auto& c : cases) {
        // TelegramOffset with argument 2 reads stvh[1]; 0 and 0x100 both give -1, so only the low
        // byte decides, and any nonzero low byte gives 0.
        p->com1.bp.stvh[1] = c.stvh;
        EXPECT_EQ(TelegramOffset(p->com1.bp, 2), c.ofs) << c.stvh;
    }
    // Arguments outside the table's directions give 0 whatever stvh holds.
    EXPECT_EQ(TelegramOffset(p->com1.bp, 0), 0);
    EXPECT_EQ(TelegramOffset(p->com1.bp, 9), 0);
}

TEST_F(FrameBuilder, HammingIndexOfEachDirection) {
    p->com1.bp.pdm[0][2] = 0;
    p->com1.bp.pdm[1][2] = 1;
    p->com1.bp.pdm[2][2] = 2;
    EXPECT_EQ(HammingIndex(p->com1.bp, 1), 0);
    EXPECT_EQ(HammingIndex(p->com1.bp, 2), 1);
    EXPECT_EQ(HammingIndex(p->com1.bp, 3), 2);
    // In this setup a fourth direction yields 1, the same as direction 2.
    EXPECT_EQ(HammingIndex(p->com1.bp, 4), 1);
}

TEST_F(FrameBuilder, ShortTelegramsInEveryMode) {
    const struct { int prot; int station; int code; const char* frame; } cases[] = {
        {2, 5, 0, "10 05 00 05 16"},
        {2, 5, 9, "10 85 04 89 16"},
        {2, 127, 15, "10 FF 07 06 16"},
        {0, 5, 0, "68 06 06 68 02 02 00 0D 05 18 2E 16"},
        {1, 5, 9, "68 06 06 68 02 02 00 0D 85 04 9A 16"},
    };
    for (const auto& c : cases) {
        Mode(c.prot);
        // Station goes in the low byte and the code in the high byte, e.g. station 5 with code 9
        // is 0x0905.
        ShortTelegram(p->av, p->ap, p->com1, static_cast<uint16_t>(c.station + 256 * c.code), te);
        // Direct mode gives a fixed frame whose checksum sums its two user bytes: for station 127,
        // code 15, 0xFF + 0x07 = 0x106, kept as 06.
        EXPECT_EQ(Hex(te), c.frame) << c.prot << ' ' << c.station << ' ' << c.code;
        EXPECT_TRUE(IsOneSoundFrame(te));
        EXPECT_EQ(te.st, c.station);
        EXPECT_EQ(te.ek, 2);
    }
}

TEST_F(FrameBuilder, ShortTelegramCarriesItsStationByteAlwaysAndTheMaskedStation) {
    p->com1.bp.stvh[1] = 0;
    p->com1.bp.pdm[1][2] = kHammingHd6;  // short telegrams always use Hd 2
    Mode(0);
    ShortTelegram(p->av, p->ap, p->com1, 5, te);
    // Neither stvh 0 nor a Hd6 setting changes the frame: it matches the plain mode 0 case above.
    EXPECT_EQ(Hex(te), "68 06 06 68 02 02 00 0D 05 18 2E 16");
    Mode(2);
    p->av.mskst = 0x0F;
    ShortTelegram(p->av, p->ap, p->com1, 0x35, te);
    // mskst 0x0F masks the station argument 0x35 down to 5 in the frame byte.
    EXPECT_EQ(Hex(te), "10 05 00 05 16");
}

TEST_F(FrameBuilder, LongTelegramInDirectMode) {
    Mode(2);
    // Station 5; da 2, Tfk 31; telegram 516, class 2; two data bytes.
    Encode({0x05, 0x9F, 0x04, 0x0A, 0x12, 0x01});
    EXPECT_TRUE(Finish());
    // Checksum: 05 + 9F + 04 + 0A + 12 + 01 = C5; the third and fourth user bytes give tnr 0x0A &
    // 3 = 2, times 256, plus 4 = 516, and class 0x0A >> 2 = 2.
    EXPECT_EQ(Hex(te), "68 06 06 68 05 9F 04 0A 12 01 C5 16");
    EXPECT_EQ(te.st, 5);
    EXPECT_EQ(te.sl, 2);
    EXPECT_EQ(te.da, 2);
    EXPECT_EQ(te.tnr, 516);
    EXPECT_TRUE(IsOneSoundFrame(te));
}

TEST_F(FrameBuilder, LongTelegramsToTheInterfaceCarryBitsAndCheckBits) {
    struct Case {
        int prot, hamming, stvh;
        std::vector<uint8_t> bytes;
        const char* frame;
    };
    std::vector<uint8_t> sl6 = {0x45, 0xE8, 0xBB};  // no station byte: H1, H2, H3 (tnr 1000, class 6)
    for (uint8_t d = 0x11; d <= 0x19; ++d) sl6.push_back(d);
    const Case cases[] = {
        {0, kHammingHd4, 1, {0x05, 0x9F, 0x04, 0x0A, 0x12, 0x01}, "68 0B 0B 68 02 02 00 33 05 9F 04 0A 12 39 01 35 16"},
        {1, kHammingHd6, 0, sl6,
         "68 13 13 68 02 02 00 71 45 E8 BB 11 12 13 14 15 16 17 18 19 5C 87 01 FE 16"},
    };
    for (const auto& c : cases) {
        Mode(c.prot);
        p->com1.bp.pdm[1][2] = c.hamming;
        p->com1.bp.stvh[1] = c.stvh;
        Encode(c.bytes);
        EXPECT_TRUE(Finish());
        EXPECT_EQ(Hex(te), c.frame);
        EXPECT_TRUE(IsOneSoundFrame(te));
        // Information bits are the data length in bits less the check bits of the chosen code.
        const int n = te.dlg - CheckBitCount(c.hamming);
        // Bits start at byte 8 and end before the checksum and end byte, hence lg - 10 bytes.
        EXPECT_EQ(VerifyCheckBits(std::span<const uint8_t>(te.b + 8, te.lg - 10), n, c.hamming), kCheckBitsOk);
    }
    EXPECT_EQ(te.tnr, 1000);
    EXPECT_EQ(te.sl, 6);
    EXPECT_EQ(te.st, 0);  // no station byte: the station stays undecoded
}

TEST_F(FrameBuilder, InterfaceBitCountIsOddForEveryClassAndCode) {
    Mode(0);
    for (int sl = 0; sl < 8; ++sl)
        for (int h = 0; h < 3; ++h)
            for (int stvh = 0; stvh < 2; ++stvh) {
                p->com1.bp.pdm[1][2] = h;
                p->com1.bp.stvh[1] = stvh;
                // All-ones filler means any bit that leaked beyond the class's information bits
                // would show up in dlg or the check.
                std::vector<uint8_t> bytes = {0x9F, 0xFF, static_cast<uint8_t>(sl << 2), 0xFF, 0xFF, 0xFF,
                                              0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
                // With stvh 1 a station byte leads the telegram and counts toward the information
                // bits.
                if (stvh) bytes.insert(bytes.begin(), 0x7F);
                Encode(bytes);  // more bytes than any class holds: the class decides
                Finish();
                const int n = InformationBits(sl, stvh == 1);
                const int c = CheckBitCount(h);
                EXPECT_EQ(te.dlg, n + c);
                // Eight header bytes, the bits rounded up to whole bytes, then checksum and end
                // byte: 13 bits would give 8 + 2 + 2 = 12.
                EXPECT_EQ(te.lg, 8 + (n + c + 7) / 8 + 2);
                EXPECT_TRUE(IsOneSoundFrame(te));
                EXPECT_EQ(VerifyCheckBits(std::span<const uint8_t>(te.b + 8, te.lg - 10), n, h), kCheckBitsOk);
                if ((n + c) % 8) {
                    // The byte before the checksum must hold zeros above the last check bit.
                    EXPECT_EQ(te.b[te.lg - 3] >> ((n + c) % 8), 0) << "bits after the check bits";
                }
            }
}

TEST_F(FrameBuilder, FinishNeverWritesPastTheBuffer) {
    for (int prot : {0, 2})
        for (int lg : {-300, -1, 0, 3, 260, 268, 270, 5000, 32767}) {
            Mode(prot);
            PrepareFrame(p->com1, te);
            te.lg = static_cast<int16_t>(lg);
            Finish();
            EXPECT_GE(te.lg, 6);
            // The length byte holds at most 255, so a frame never exceeds 255 + 6 = 261 bytes.
            EXPECT_LE(te.lg, 261);
            EXPECT_EQ(te.b[1], te.lg - 6) << prot << ' ' << lg;
            EXPECT_EQ(te.b[te.lg - 1], 0x16) << prot << ' ' << lg;
        }
    Mode(2);
    PrepareFrame(p->com1, te);
    te.lg = 270;
    // Too long a frame is cut but reported as failure, while a length that fits is accepted.
    EXPECT_FALSE(Finish());
    te.lg = 10;
    EXPECT_TRUE(Finish());
}

TEST_F(FrameBuilder, ParameterFrameFromThePdmGroups) {
    for (int prot : {0, 1}) {
        Mode(prot);
        ParameterFrame(p->ap, p->com1, te);
        const std::string m = prot == 0 ? "00" : "01";
        const std::string v = prot == 0 ? "05" : "01";
        // Defaults: baud 200, modulation 2, lock time 32 / 34 / 32, flank 1, tolerance 40, Df 50.
        const std::string rx = m + " 16 C8 00 20 00 01 28 32 7D " + v + " 00 00 00 00 00";
        const std::string tx = m + " 16 C8 00 22 00 01 28 32 7D " + v + " 00 00 00 00 00";
        // Three 16-byte groups, receive, transmit, receive, make 0x30 = 48 user bytes behind the
        // four header bytes, hence length 0x34 = 52 and lg 52 + 6 = 58.
        const std::string frame = "68 34 34 68 01 00 00 30 " + rx + " " + tx + " " + rx;
        EXPECT_EQ(Hex(te).substr(0, frame.size()), frame);
        EXPECT_EQ(te.lg, 58);
        EXPECT_TRUE(IsOneSoundFrame(te));
        EXPECT_EQ(te.ta, 5);
        EXPECT_EQ(te.stat, 53);
        EXPECT_EQ(te.ek, 2);
    }
    p->com1.bp.pdm[2][0] = 38400;
    p->com1.bp.pdm[2][3] = 0x1234;
    ParameterFrame(p->ap, p->com1, te);
    // The third group starts at 8 + 32; its bytes 2 and 3 hold the baud rate low byte first: 38400
    // = 0x9600 gives 00 96.
    EXPECT_EQ(te.b[8 + 32 + 2], 0x00);
    EXPECT_EQ(te.b[8 + 32 + 3], 0x96);
    EXPECT_EQ(te.b[8 + 32 + 4], 0x34);
    EXPECT_EQ(te.b[8 + 32 + 5], 0x12);
}

TEST_F(FrameBuilder, DownloadBlocks) {
    const std::vector<uint8_t> small = {0xAA, 0xBB, 0xCC};
    EXPECT_EQ(DownloadBlock(p->com1, 257, small, te), 3);
    // Checksum: 07 + 01 + 00 + 03 + AA + BB + CC = 0x23C, kept as 3C.
    EXPECT_EQ(Hex(te), "68 07 07 68 07 01 00 03 AA BB CC 3C 16");
    EXPECT_EQ(te.ta, 5);
    EXPECT_EQ(te.stat, 55);

    std::vector<uint8_t> big(300);
    std::iota(big.begin(), big.end(), 0);
    // At most 240 bytes go into one block and the return value tells how many were taken, so the
    // caller sends the rest in later blocks.
    EXPECT_EQ(DownloadBlock(p->com1, 0, big, te), 240);
    // 8 header bytes + 240 data bytes + 2 = 250.
    EXPECT_EQ(te.lg, 250);
    EXPECT_EQ(te.dlg, 240);
    EXPECT_EQ(te.b[8 + 239], 239);
    EXPECT_TRUE(IsOneSoundFrame(te));

    EXPECT_EQ(DownloadBlock(p->com1, 3, {}, te), 0);
    // An empty block is still a whole frame, with count 0 and checksum 07 + 03 = 0A.
    EXPECT_EQ(Hex(te), "68 04 04 68 07 03 00 00 0A 16");
}

TEST_F(FrameBuilder, ImpulseSequences) {
    const std::vector<uint16_t> two = {0x1234, 0x8001};
    EXPECT_EQ(ImpulseFrame(p->com1, two, te), 2);
    // Each 16-bit value is written low byte first; checksum 03 + 02 + 00 + 02 + 34 + 12 + 01 + 80
    // = CE.
    EXPECT_EQ(Hex(te), "68 08 08 68 03 02 00 02 34 12 01 80 CE 16");
    EXPECT_EQ(te.ta, 6);
    EXPECT_EQ(te.stat, 56);

    const std::vector<uint16_t> many(200, 0xFFFF);
    // At most 125 values fit, 250 bytes, giving 8 + 250 + 2 = 260.
    EXPECT_EQ(ImpulseFrame(p->com1, many, te), 125);
    EXPECT_EQ(te.lg, 260);
    EXPECT_EQ(te.dlg, 125);
    EXPECT_TRUE(IsOneSoundFrame(te));
}

TEST_F(FrameBuilder, RawBitTelegrams) {
    const std::vector<uint8_t> payload = {0xAB, 0x05};
    Mode(1);
    EXPECT_TRUE(RawFrame(p->ap, p->com1, payload, 11, te));
    // The fourth user byte carries the bit count, 0x0B = 11; checksum 02 + 02 + 00 + 0B + AB + 05
    // = BF.
    EXPECT_EQ(Hex(te), "68 06 06 68 02 02 00 0B AB 05 BF 16");
    EXPECT_EQ(te.stat, 51);
    EXPECT_EQ(te.ta, 3);
    Mode(2);
    EXPECT_TRUE(RawFrame(p->ap, p->com1, payload, 16, te));
    // Direct mode sends the raw payload with no frame around it.
    EXPECT_EQ(Hex(te), "AB 05");
    EXPECT_EQ(te.stat, 51);
}

TEST_F(FrameBuilder, RawCountsAreCutToWhatFits) {
    const std::vector<uint8_t> payload(264, 0x5A);
    Mode(0);
    // 2112 bits asked for, but dlg holds only 255, which need 32 bytes; the cut is reported as
    // false.
    EXPECT_FALSE(RawFrame(p->ap, p->com1, payload, 2112, te));  // dlg holds 255 bits
    EXPECT_EQ(te.dlg, 255);
    EXPECT_EQ(te.lg, 8 + 32 + 2);
    EXPECT_TRUE(IsOneSoundFrame(te));
    // A count above the payload's 16 bits is cut to 16 and reported.
    EXPECT_FALSE(RawFrame(p->ap, p->com1, std::span(payload).first(2), 100, te));  // more than the payload
    EXPECT_EQ(te.dlg, 16);
    // A negative count gives an empty frame and counts as success.
    EXPECT_TRUE(RawFrame(p->ap, p->com1, payload, -7, te));
    EXPECT_EQ(te.lg, 10);
    Mode(2);
    EXPECT_TRUE(RawFrame(p->ap, p->com1, payload, 2112, te));
    EXPECT_EQ(te.lg, 264);
    // In direct mode the byte count is cut to the 264 payload bytes.
    EXPECT_FALSE(RawFrame(p->ap, p->com1, payload, 1 << 30, te));
    EXPECT_EQ(te.lg, 264);
}

TEST(FrameChecksum, SumsTheUserBytesOfEitherFrameKind) {
    const uint8_t fixed[] = {0x10, 0x85, 0x04, 0, 0x16};
    // A fixed frame sums bytes 1 and 2: 0x85 + 0x04 = 0x89.
    EXPECT_EQ(FrameChecksum(fixed, 5), 0x89);
    const uint8_t variable[] = {0x68, 4, 4, 0x68, 0xFF, 0xFF, 0x03, 0x01, 0, 0x16};
    // FF + FF + 03 + 01 = 0x202, kept as 02.
    EXPECT_EQ(FrameChecksum(variable, 10), 0x02);
    // With a length past the array it sums every byte after the header, adding the 0 and 0x16 that
    // would normally be left out.
    EXPECT_EQ(FrameChecksum(variable, 1000), 0x02 + 0 + 0x16);  // never reads past the bytes
    EXPECT_EQ(FrameChecksum(variable, 0), 0);
    EXPECT_EQ(FrameChecksum({}, 5), 0);
}

}  // namespace
}  // namespace vt8
