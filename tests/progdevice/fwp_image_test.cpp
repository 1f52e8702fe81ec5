// FWP files and the memory image: the file layout, what a reader refuses
// (never reading past the 8192-byte buffer), address ranges and the dump.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "core/foundation/shared_routines.h"
#include "core/progdevice/fwp_image.h"
#include "core/progdevice/prog_commands.h"
#include "progdevice/prog_test_support.h"
#include "support/fake_clock.h"
#include "support/settings_fixtures.h"

namespace vt8::test {
namespace {

// Builds the 16-byte header: 4 magic bytes, then six 16-bit words low byte first (start, length,
// sum and three zeros); start 0xE805 becomes 05 E8. Exactly 4 magic characters are copied.
std::string Header(uint16_t start, uint16_t length, uint16_t sum, const char* magic = "v8pg") {
    std::string h(magic, 4);
    for (uint16_t v : {start, length, sum, uint16_t{0}, uint16_t{0}, uint16_t{0}}) {
        h += static_cast<char>(v & 0xFF);
        h += static_cast<char>(v >> 8);
    }
    return h;
}

// A valid file of `length` bytes counting up from `first`.
std::string FwpFile(uint16_t start, uint16_t length, uint8_t first = 0) {
    std::string data;
    // Data bytes count up modulo 256 through the char cast, and the header's sum is computed over
    // them, so the file passes every check.
    for (uint32_t i = 0; i < length; ++i) data += static_cast<char>(first + i);
    return Header(start, length, FwpChecksum(reinterpret_cast<const uint8_t*>(data.data()), data.size())) + data;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FwpFile, SavedFileIsHeaderAndDataByteForByte) {
    testing::TempDir dir;
    FwpImage image;
    image.header.start = 0xE805;
    image.header.length = 3;
    image.header.count = 3;
    image.header.res1 = 0x1234;  // not interpreted, not written
    image.data[0] = 0xFF;
    image.data[1] = 0xFF;
    image.data[2] = 0x02;
    ASSERT_TRUE(WriteFwpFile(dir / "a.fwp", image));
    // The sum word is 00 02: FF + FF + 02 = 0x200, low byte first. The count of 3 appears as the
    // fifth word, while res1's 0x1234 appears nowhere.
    const std::string expected = std::string("v8pg\x05\xE8\x03\x00\x00\x02\x00\x00\x03\x00\x00\x00", 16) + "\xFF\xFF\x02";
    EXPECT_EQ(ReadAll(dir / "a.fwp"), expected);

    FwpImage back;
    ASSERT_EQ(ReadFwpFile(dir / "a.fwp", back), FwpError::None);
    EXPECT_EQ(back.header.start, 0xE805);
    EXPECT_EQ(back.header.length, 3);
    EXPECT_EQ(back.header.sum, 0x200);
    EXPECT_EQ(back.data[2], 0x02);

    // Nothing half-written is left where the file cannot be made.
    EXPECT_FALSE(WriteFwpFile(dir / "missing/b.fwp", image));
    // The failed write into a missing directory leaves only a.fwp in the directory.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.dir()), {}), 1);
}

TEST(FwpFile, ChecksumMismatchIsRefusedAndEmptiesTheImage) {
    testing::TempDir dir;
    std::string file = FwpFile(0xE800, 0x800);
    // Offset 100 lies in the data, past the 16-byte header, so only the checksum can notice the
    // flipped bit.
    file[100] ^= 1;
    std::ofstream(dir / "bad.fwp", std::ios::binary) << file;

    FakeHost host;
    auto p = ProgramWithCatalogue(host);
    ProgDevice d;
    // A non-empty image before the load shows that the refusal empties it rather than leaving it
    // untouched.
    d.image.header = {{}, 0xE000, 16, 0, 0, 0, 0};
    p->av.dtfwp = "previous.fwp";
    EXPECT_FALSE(LoadFwpFile(*p, d, dir / "bad.fwp"));
    EXPECT_TRUE(d.error);
    EXPECT_EQ(d.image.header.length, 0);
    EXPECT_EQ(ImageDescription(p->av.TxtList, d.image), "Memory image: empty");
    ASSERT_EQ(host.notices.size(), 1u);
    EXPECT_EQ(host.notices[0].text, "The FWP file cannot be read or is faulty.");
    // The remembered file name stays the previous one after a refused load.
    EXPECT_EQ(p->av.dtfwp, "previous.fwp");
}

TEST(FwpFile, HeadersAreCheckedBeforeAnyDataIsTaken) {
    // 8193 bytes behind a header whose length says 8193, so the size agrees and only the 8192-byte
    // limit can refuse it.
    const std::string big(8193, '\0');
    const struct Case {
        const char* name;
        std::string file;
        FwpError expected;
    } cases[] = {
        {"empty", "", FwpError::NotFwp},
        {"15 bytes", Header(0, 0, 0).substr(0, 15), FwpError::NotFwp},
        {"other magic", Header(0, 0, 0, "v8pG"), FwpError::NotFwp},
        {"header only", Header(0xE800, 0, 0), FwpError::None},
        {"one byte short", FwpFile(0xE800, 16).substr(0, 31), FwpError::SizeMismatch},
        {"one byte over", FwpFile(0xE800, 16) + "x", FwpError::SizeMismatch},
        {"length says 65535", Header(0, 0xFFFF, 0) + "abc", FwpError::SizeMismatch},
        {"8192 bytes", FwpFile(0xE000, 8192), FwpError::None},
        {"8193 bytes", Header(0x0000, 8193, 0) + big, FwpError::TooLong},
        {"past FFFF", FwpFile(0xFFF0, 17), FwpError::BadRange},
        {"up to FFFF", FwpFile(0xFFF0, 16), FwpError::None},
    };
    // Worked range cases: 0xFFF0 + 17 = 0x10001 runs past the 64 KiB space and is BadRange, while
    // 0xFFF0 + 16 ends exactly at FFFF and is accepted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FwpImage image;
        image.header.length = 5;  // a refused file leaves the image alone
        EXPECT_EQ(ParseFwpFile(c.file, image), c.expected);
        if (c.expected != FwpError::None) {
            EXPECT_EQ(image.header.length, 5);
        }
    }
}

TEST(FwpFile, AnyHeaderValuesStayWithinTheBuffer) {
    // A fixed seed makes the 3000 random headers the same on every run.
    std::mt19937 rng(8);
    for (int round = 0; round < 3000; ++round) {
        const auto start = static_cast<uint16_t>(rng());
        // A third of the lengths are any 16-bit value; the rest stay under 9000, so they fall on
        // both sides of 8192.
        const auto length = static_cast<uint16_t>(rng() % 3 == 0 ? rng() : rng() % 9000);
        // Mostly files whose size fits the header, so that the later checks run.
        const size_t size = rng() % 4 ? length : rng() % 12000;
        std::string file = Header(start, length, static_cast<uint16_t>(rng())) + std::string(size, '\x5A');
        const size_t offset = rng() % 10000;
        const std::optional<size_t> count = rng() % 2 ? std::optional<size_t>(rng() % 10000) : std::nullopt;
        FwpImage image;
        const FwpError e = ParseFwpFile(file, image, offset, count);
        // Whatever the outcome, the data buffer keeps its fixed size.
        ASSERT_EQ(image.data.size(), kFwpBufferSize);
        // Every accepted parse must satisfy all four limits: the exact file size, a count within
        // the buffer, an offset plus count within the data, and an address range within 64 KiB.
        if (e == FwpError::None) {
            ASSERT_EQ(file.size(), 16u + length);
            ASSERT_LE(count.value_or(length), kFwpBufferSize);
            ASSERT_LE(offset + count.value_or(length), length);
            ASSERT_LE(uint32_t{start} + length, 0x10000u);
        }
    }
}

TEST(FwpFile, PartsOfTheDataAreReadByOffsetAndCount) {
    // 6000 bytes counting from 0, so data byte i is i modulo 256.
    const std::string file = FwpFile(0xE000, 6000, 0);
    FwpImage image;
    // Offset 4096 plus count 1904 ends exactly at 6000; data[0] is 4096 mod 256 = 0 and data[1903]
    // is 5999 mod 256.
    ASSERT_EQ(ParseFwpFile(file, image, 4096, 1904), FwpError::None);
    EXPECT_EQ(image.data[0], static_cast<uint8_t>(4096));
    EXPECT_EQ(image.data[1903], static_cast<uint8_t>(5999));
    EXPECT_EQ(image.header.length, 6000) << "the header is the file's";
    // One byte more (4096 + 1905 = 6001) is out of range, as is any offset past the end, even with
    // a count of 0.
    EXPECT_EQ(ParseFwpFile(file, image, 4096, 1905), FwpError::BadRange);
    EXPECT_EQ(ParseFwpFile(file, image, 6001, 0), FwpError::BadRange);
}

TEST(FwpFile, AddressRanges) {
    const struct Case {
        const char* text;
        int start;   // -1: refused
        int length;
    } cases[] = {
        {"E800-EFFF", 0xE800, 0x800}, {"0000-1FFF", 0, 8192},   {"0000-2000", -1, 0},
        {"F000-E800", -1, 0},         {"e800 - efff", 0xE800, 0x800}, {"E800", -1, 0},
        {"E800-", -1, 0},             {"E800-1FFFF", -1, 0},    {"FFFF-FFFF", 0xFFFF, 1},
        {"G000-G001", -1, 0},         {"$E800-EFFF", -1, 0},
    };
    // The end address is inclusive: E800-EFFF is 0x800 bytes, FFFF-FFFF is 1, and 0000-2000 is
    // refused at 8193 bytes. Case and spaces around the dash are accepted; a missing end, a '$'
    // prefix, non-hex digits, an end beyond FFFF and an end below the start are refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<AddressRange> r = ParseAddressRange(c.text);
        ASSERT_EQ(r.has_value(), c.start >= 0);
        if (r) {
            EXPECT_EQ(r->start, c.start);
            EXPECT_EQ(r->length, c.length);
        }
    }
}

TEST(FwpFile, DumpStartsAtTheAlignedAddressWithEmptyCells) {
    FwpImage image;
    image.header.start = 0xE805;
    image.header.length = 0x10;
    for (int i = 0; i < 16; ++i) image.data[i] = static_cast<uint8_t>(0xA0 + i);
    // Start E805 is aligned down to E800, and the 5 missing cells are blanks of 4 characters each
    // (20 spaces). The first line holds E805 to E80F, 11 bytes A0 to AA, and the second the
    // remaining 5, AB to AF.
    const std::vector<std::string> lines = ImageDump(image);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "E800  " + std::string(20, ' ') + "  A0  A1  A2  A3  A4  A5  A6  A7  A8  A9  AA");
    EXPECT_EQ(lines[1], "E810    AB  AC  AD  AE  AF") << "the last line ends with the image";
}

}  // namespace
}  // namespace vt8::test
