/*
 * Checks the default values of the binary parameter records, byte by byte or field by field, and
 * the start state of Program with its two channels. The byte images are built by hand in native
 * byte order and compared with memcmp against records first filled with 0xEE, so any byte the
 * defaults do not set shows up as a mismatch. Channel lookups are tested with out-of-range
 * selectors, since these come from files too.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/app/program.h"
#include "core/foundation/record_defaults.h"

namespace vt8 {

namespace {

// The value is copied in native byte order, so the result matches the record's layout in memory on
// the same machine.
void PutInt32(std::vector<uint8_t>& image, size_t offset, int32_t v) {
    std::memcpy(image.data() + offset, &v, 4);
}

}  // namespace

TEST(RecordDefaults, BetriebsParByteImageMatchesTheDefaultColumn) {
    // Built independently from the table: int32 fields, the four port bytes,
    // the line interface groups and the station behaviour; every other byte 0.
    std::vector<uint8_t> expected(292, 0);
    // The record's own length field holds 292, its size in bytes.
    PutInt32(expected, 0, 292);
    PutInt32(expected, 20, 8);
    expected[24] = 1;  // first station number 1 (uint16)
    PutInt32(expected, 56, 1);  // station count
    PutInt32(expected, 72, 10);
    PutInt32(expected, 76, 2000);
    PutInt32(expected, 80, 1);
    expected[84] = 2;  // even parity
    expected[85] = 8;
    expected[86] = 1;
    // Three groups of eight int32 values each, 32 bytes per group, starting at offset 88. The
    // second group differs only in its fourth value, 34 instead of 32.
    const int32_t groups[3][8] = {{200, 2, 0, 32, 1, 40, 50, 0},
                                  {200, 2, 0, 34, 1, 40, 50, 0},
                                  {200, 2, 0, 32, 1, 40, 50, 0}};
    for (int g = 0; g < 3; ++g)
        for (int e = 0; e < 8; ++e) PutInt32(expected, 88 + 32 * g + 4 * e, groups[g][e]);
    for (int d = 0; d < 4; ++d) PutInt32(expected, 184 + 4 * d, 1);
    PutInt32(expected, 208, 4);

    T_BetriebsPar bp;
    std::memset(&bp, 0xEE, sizeof bp);  // defaults must clear what was there
    SetDefaults(bp);
    EXPECT_EQ(std::memcmp(&bp, expected.data(), expected.size()), 0);
}

TEST(RecordDefaults, GeneralParametersHaveEmptyFiltersSwitchedOff) {
    T_AllgPar ap;
    std::memset(&ap, 0xEE, sizeof ap);
    SetDefaults(ap);
    // The active bytes of the two filters are checked through raw offsets 240 and 452.
    const auto* raw = reinterpret_cast<const uint8_t*>(&ap);
    EXPECT_EQ(ap.lg, 484);
    EXPECT_EQ(ap.prot, 2);
    EXPECT_EQ(ap.mwbits8, 250);
    EXPECT_EQ(ap.mwbits11, 2000);
    EXPECT_GE(ap.maxlog, 1);
    EXPECT_LE(ap.maxlog, 2000);
    EXPECT_EQ(raw[240], 0);  // output filter active byte
    EXPECT_EQ(raw[452], 0);  // log filter active byte
    for (const T_Filter* f : {&ap.aflt, &ap.lflt}) {
        EXPECT_EQ(f->def, 0);
        EXPECT_EQ(f->lg, 212);
        EXPECT_EQ(f->ekmsk, 15);
        EXPECT_EQ(f->damsk, 15);
        EXPECT_EQ(f->anz, 4);
        for (int r = 0; r < 4; ++r) {
            // The four filter rows have the kinds 6 to 9 in order, and each row's mode is 0.
            EXPECT_EQ(f->zl[r].art, 6 + r);
            EXPECT_EQ(f->zl[r].modus, 0);
        }
        EXPECT_EQ(f->okein, 1);
        EXPECT_EQ(f->errein, 1);
        EXPECT_EQ(f->vonein, 0);
        EXPECT_EQ(f->bisein, 0);
    }
    // Every reserved byte must be cleared, including bytes that were 0xEE before.
    for (uint8_t b : ap.res) EXPECT_EQ(b, 0);
}

TEST(Program, StartsWithDefaultsAndChannelTwoAsACopyOfChannelOne) {
    auto p = std::make_unique<Program>();
    EXPECT_EQ(p->av.msjetick, 60u);
    EXPECT_EQ(p->av.mskst, 127);
    EXPECT_EQ(p->av.globst, 0);
    EXPECT_EQ(p->av.Tick, 0u);
    EXPECT_EQ(p->ap.lg, 484);

    EXPECT_EQ(p->com1.em.enr, 1);
    EXPECT_EQ(p->com1.se.snr, 2);
    EXPECT_EQ(p->com2.em.enr, 3);
    EXPECT_EQ(p->com2.se.snr, 4);
    EXPECT_EQ(p->com1.bp.st.a[0], 1);
    EXPECT_EQ(p->com2.bp.st.a[0], 2);
    // Apart from the first station number, channel 2's operating parameters must match channel 1's
    // byte for byte.
    T_BetriebsPar bp2 = p->com2.bp;
    bp2.st.a[0] = 1;
    EXPECT_EQ(std::memcmp(&bp2, &p->com1.bp, sizeof bp2), 0);
    EXPECT_EQ(p->com1.LedR.tbtn, 0);
    EXPECT_EQ(p->com1.LedT.tbtn, 2);

    EXPECT_EQ(p->seTe.lg, 6532);
    EXPECT_EQ(p->seLi.lg, 78916);
}

TEST(Program, ChannelSelectorTable) {
    auto p = std::make_unique<Program>();
    EXPECT_EQ(p->Channel(1), &p->com1);
    EXPECT_EQ(p->Channel(2), &p->com2);
    // Selectors 1 and 2 both choose channel 1, and 3 and 4 both choose channel 2.
    EXPECT_EQ(p->ChannelBySelector(1), &p->com1);
    EXPECT_EQ(p->ChannelBySelector(2), &p->com1);
    EXPECT_EQ(p->ChannelBySelector(3), &p->com2);
    EXPECT_EQ(p->ChannelBySelector(4), &p->com2);
    // Selectors and directions come from files too: anything else has no channel.
    for (int bad : {0, 5, -1, 255}) {
        EXPECT_EQ(p->Channel(bad), nullptr) << bad;
        EXPECT_EQ(p->ChannelBySelector(bad), nullptr) << bad;
        EXPECT_EQ(p->Counter(bad), nullptr) << bad;
    }
    // Counter numbers count from 1, so Counter(3) is zaehler[2].
    p->Counter(3)->fehl = 7;
    EXPECT_EQ(p->zaehler[2].fehl, 7);
}

TEST(Program, CopyChannelKeepsTheSecondChannelsPort) {
    auto p = std::make_unique<Program>();
    // The pointer is only compared and never used for access, so any address different from
    // channel 1's will do.
    auto* port2 = reinterpret_cast<PortIo*>(&p->com2);  // any distinct address
    p->com2.pCp = port2;
    p->com1.bp.cnr = 5;
    // The operating parameters are copied, but channel 2 keeps its own pCp and its sender number
    // 4.
    CopyChannel1To2(p->com1, p->com2);
    EXPECT_EQ(p->com2.pCp, port2);
    EXPECT_EQ(p->com2.bp.cnr, 5);
    EXPECT_EQ(p->com2.se.snr, 4);
}

}  // namespace vt8
