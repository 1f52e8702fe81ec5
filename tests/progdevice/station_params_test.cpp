// The station parameter block and the dialog's values, both ways.
#include <gtest/gtest.h>

#include "core/progdevice/station_params.h"
#include "progdevice/prog_test_support.h"
#include "support/fake_clock.h"
#include "support/field_rule_checks.h"

namespace vt8::test {
namespace {

struct Params : ::testing::Test {
    FakeHost host;
    std::unique_ptr<Program> p = ProgramWithCatalogue(host);
    const T_AllgVar& av = p->av;
    // 200/300 baud, 2.5/2.2, tolerance 40, Hamming 0/1, Df off, 1.0 s, 2.0 s,
    // station 12, status 00001000, six kept bytes.
    StationBlock block{20, 30, 25, 22, 40, 0x42, 9, 19, 12, 0x08, 1, 2, 3, 4, 5, 6};
};

// Bytes 0 and 1 hold baud/10, bytes 2 and 3 hold the modulation times ten, and bytes 6 and 7 hold
// time times ten minus one (9 gives 1.0 s). With status byte 0x08, where bit 3 is set, the station
// reads as a central station; with 0xF7, where it is clear, it reads as an outstation.
TEST_F(Params, BlockToFieldsAndBackUnchanged) {
    const StationParams v = StationParamsFromBlock(av, block);
    EXPECT_EQ(v.eBaud, 200);
    EXPECT_EQ(v.sBaud, 300);
    EXPECT_DOUBLE_EQ(v.eMv, 2.5);
    EXPECT_DOUBLE_EQ(v.sMv, 2.2);
    EXPECT_EQ(v.tol, 40);
    EXPECT_EQ(v.eHamm, 0);
    EXPECT_EQ(v.df, 0);
    EXPECT_EQ(v.sHamm, 1);
    EXPECT_DOUBLE_EQ(v.kUeb, 1.0);
    EXPECT_DOUBLE_EQ(v.zUeb, 2.0);
    EXPECT_EQ(v.station, 12);
    EXPECT_EQ(v.sByte, "00001000");
    EXPECT_EQ(StationBlockFromParams(av, v), block);
    EXPECT_EQ(StationTypeText(av.TxtList, block[9]), "Station type: central station");
    EXPECT_EQ(StationTypeText(av.TxtList, 0xF7), "Station type: outstation");
}

// Byte 5 comes back masked with 0x6E, which keeps bits 1–3, 5 and 6. For example, 0xFF gives 0x6E,
// 0x43 loses bit 0 and gives 0x42, and 0x91 has none of those bits set and gives 0.
TEST_F(Params, Byte5KeepsOnlyItsThreeFields) {
    for (const auto& [in, out] : {std::pair{0x42, 0x42}, {0x43, 0x42}, {0xFF, 0x6E}, {0x91, 0x00}, {0x0E, 0x0E}}) {
        SCOPED_TRACE(in);
        block[5] = static_cast<uint8_t>(in);
        const auto b = StationBlockFromParams(av, StationParamsFromBlock(av, block));
        ASSERT_TRUE(b);
        EXPECT_EQ((*b)[5], out);
    }
}

// A time becomes its tenths minus one: 25.6 s gives 255, the top of the byte, and 0.1 s gives 0.
TEST_F(Params, TimesAndModulationRoundToTheByte) {
    StationParams v = StationParamsFromBlock(av, block);
    for (const auto& [time, byte] : {std::pair{25.6, 255}, {0.1, 0}, {1.0, 9}, {12.8, 127}}) {
        v.kUeb = v.zUeb = time;
        const auto b = StationBlockFromParams(av, v);
        ASSERT_TRUE(b) << time;
        EXPECT_EQ((*b)[6], byte) << time;
        EXPECT_EQ((*b)[7], byte) << time;
    }
    // Modulation rounds half to even: 2.25 is 22.5 and gives 22, while 2.95 is 29.5 and gives 30.
    v.eMv = 2.25;  // 22.5: halves go to the even neighbour
    v.sMv = 2.95;
    const auto b = StationBlockFromParams(av, v);
    ASSERT_TRUE(b);
    EXPECT_EQ((*b)[2], 22);
    EXPECT_EQ((*b)[3], 30);
}

// Each case spoils exactly one field. Only that field's rule name is reported, and the block
// conversion then yields nothing.
TEST_F(Params, OkRuleNamesEveryFieldOutOfRange) {
    const StationParams good = StationParamsFromBlock(av, block);
    const struct Case {
        const char* field;
        void (*spoil)(StationParams&);
    } cases[] = {
        {"sfStation", [](StationParams& v) { v.station = 0; }},
        {"sfEBaud", [](StationParams& v) { v.eBaud = 2410; }},
        {"sfSBaud", [](StationParams& v) { v.sBaud = 40; }},
        {"sfEMv", [](StationParams& v) { v.eMv = 2.1; }},
        {"sfSMv", [](StationParams& v) { v.sMv = 3.1; }},
        {"sfTol", [](StationParams& v) { v.tol = 51; }},
        {"sfKUeb", [](StationParams& v) { v.kUeb = 25.7; }},
        {"sfZUeb", [](StationParams& v) { v.zUeb = 0.0; }},
        {"sfSByte", [](StationParams& v) { v.sByte = "102"; }},
    };
    for (const Case& c : cases) {
        StationParams v = good;
        c.spoil(v);
        EXPECT_EQ(InvalidStationFields(av, v), std::vector<std::string>{c.field});
        EXPECT_FALSE(StationBlockFromParams(av, v)) << c.field;
    }
    // The accepted bounds are baud 50 to 2400, modulation 2.2 to 3.0 and station up to 255. The
    // spoiled cases show their neighbours 40, 2410, 2.1, 3.1 and 0 being refused.
    StationParams edges = good;
    edges.eBaud = 50;
    edges.sBaud = 2400;
    edges.eMv = 2.2;
    edges.sMv = 3.0;
    edges.station = 255;
    EXPECT_TRUE(InvalidStationFields(av, edges).empty());
}

// A command time typed with a decimal comma is held in tenths: "25,6" gives 256.
TEST_F(Params, TheDialogsRuleTableIsSound) {
    testing::ExpectSoundTable(av, StationParamRules());
    EXPECT_EQ(CheckEntry(av, kRuleCommandTime, "25,6").value, 256);
    EXPECT_FALSE(CheckEntry(av, kRuleStatusByte, "102").ok);
}

// A valid binary entry is padded to eight digits when leaving the field, and one that is not valid
// is left as typed. Reading accepts one to eight binary digits, so "101" gives 5.
TEST_F(Params, StatusByteField) {
    EXPECT_EQ(StatusByteAfterExit(av, "101"), "00000101");
    EXPECT_EQ(StatusByteAfterExit(av, "11111111"), "11111111");
    EXPECT_EQ(StatusByteAfterExit(av, "1x1"), "1x1") << "an invalid entry stays for the user to mend";
    EXPECT_EQ(ReadStatusByte(av, "101"), 5);
    EXPECT_FALSE(ReadStatusByte(av, "100000000")) << "nine digits";
    EXPECT_FALSE(ReadStatusByte(av, ""));
    EXPECT_FALSE(ReadStatusByte(av, "2"));
}

}  // namespace
}  // namespace vt8::test
