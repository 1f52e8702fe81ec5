// The filters: the order in which the criteria are applied, the row
// comparisons and normalising.
#include <gtest/gtest.h>

#include <cstring>

#include "core/foundation/record_defaults.h"
#include "core/log/filter.h"
#include "core/log/filter_file.h"
#include "log_fixtures.h"

namespace vt8 {
namespace {

using namespace logtest;

// Defaults with the filter switched on. Each case then changes only the criteria it checks.
T_Filter Active() {
    T_Filter f;
    SetDefaults(f);
    f.aktiv = 1;
    return f;
}

// The fixed entry: direction 1, status 40, number 10, time 100.5, station 7, telegram number 5 and
// data kind 2.
T_Telegramm Entry(uint8_t ek, uint8_t stat) {
    T_Telegramm te = Tele(12, ek, stat);
    te.lga = 44;
    te.nr = 10;
    te.dt = 100.5;
    te.st = 7;
    te.tnr = 5;
    te.da = 2;
    return te;
}

struct OrderCase {
    const char* what;
    std::function<void(T_Filter&)> filter;
    std::function<void(T_Telegramm&)> entry;
    bool passes;
};

TEST(FilterPasses, AppliesTheCriteriaInTheirOrder) {
    // The cases show the order of the checks. An empty slot (lga 0) fails even with the filter
    // off, and an off filter passes anything else. An event (ta 4) is still held to the number row
    // and to von, but it passes direction, status and the other rows. Frame error 11 skips rows
    // that status 12 must meet.
    const OrderCase cases[] = {
        {"empty slot", [](T_Filter& f) { f.aktiv = 0; }, [](T_Telegramm& t) { t.lga = 0; }, false},
        {"switched off", [](T_Filter& f) { f.aktiv = 0; f.ekmsk = 1; }, [](T_Telegramm& t) { t.ek = 2; }, true},
        {"no criterion", [](T_Filter&) {}, [](T_Telegramm&) {}, true},
        {"number row, event", [](T_Filter& f) { f.zl[0] = {6, 1, 2, 0, 0}; },
         [](T_Telegramm& t) { t.ta = 4; }, false},
        {"number row relative to first 10", [](T_Filter& f) { f.zl[0] = {6, 1, 1, 0, 0}; },
         [](T_Telegramm&) {}, true},
        {"before von, event", [](T_Filter& f) { f.vonein = 1; f.von = 101; },
         [](T_Telegramm& t) { t.ta = 4; }, false},
        {"after bis", [](T_Filter& f) { f.bisein = 1; f.bis = 100; }, [](T_Telegramm&) {}, false},
        {"within von..bis", [](T_Filter& f) { f.vonein = f.bisein = 1; f.von = 100.5; f.bis = 100.5; },
         [](T_Telegramm&) {}, true},
        {"event passes direction, status, rows",
         [](T_Filter& f) { f.ekmsk = 1; f.okein = 1; f.errein = 0; f.zl[3] = {9, 2, 5, 0, 0}; },
         [](T_Telegramm& t) { t.ta = 4; t.ek = 0; t.stat = 3; }, true},
        {"direction 0 fails", [](T_Filter&) {}, [](T_Telegramm& t) { t.ek = 0; }, false},
        {"direction masked", [](T_Filter& f) { f.ekmsk = 0b1011; }, [](T_Telegramm& t) { t.ek = 3; }, false},
        {"only sound, defect", [](T_Filter& f) { f.errein = 0; }, [](T_Telegramm& t) { t.stat = 39; }, false},
        {"only defect, sound", [](T_Filter& f) { f.okein = 0; }, [](T_Telegramm& t) { t.stat = 40; }, false},
        {"both boxes off as both on", [](T_Filter& f) { f.okein = f.errein = 0; },
         [](T_Telegramm& t) { t.stat = 20; }, true},
        {"frame error passes the rows",
         [](T_Filter& f) { f.damsk = 1; f.zl[1] = {7, 1, 99, 0, 0}; f.zl[2] = {8, 1, 1, 0, 0}; },
         [](T_Telegramm& t) { t.stat = 11; }, true},
        {"status 12 meets the rows", [](T_Filter& f) { f.zl[1] = {7, 1, 99, 0, 0}; },
         [](T_Telegramm& t) { t.stat = 12; }, false},
        {"data kind masked", [](T_Filter& f) { f.damsk = 0b1011; }, [](T_Telegramm&) {}, false},
        {"station row", [](T_Filter& f) { f.zl[2] = {8, 1, 6, 1, 8}; }, [](T_Telegramm&) {}, false},
        {"telegram number 5 excluded", [](T_Filter& f) { f.zl[3] = {9, 2, 5, 0, 0}; },
         [](T_Telegramm&) {}, false},
        {"telegram number 6 kept", [](T_Filter& f) { f.zl[3] = {9, 2, 5, 0, 0}; },
         [](T_Telegramm& t) { t.tnr = 6; }, true},
    };
    for (const OrderCase& c : cases) {
        T_Filter f = Active();
        c.filter(f);
        T_Telegramm te = Entry(1, 40);
        c.entry(te);
        // Every case starts from the active default filter and the default entry, with 10 as the
        // third argument, which the relative number row uses.
        EXPECT_EQ(FilterPasses(f, te, 10), c.passes) << c.what;
    }
}

TEST(FilterPasses, RowComparisons) {
    struct Case {
        int32_t vgl, w1, w2, x;
        bool holds;
    };
    const Case cases[] = {
        {0, 5, 0, 5, true},       {0, 5, 0, 6, false},      {1, 5, 9, 9, true},
        {1, 5, 9, 7, false},      {2, 10, 20, 10, true},    {2, 10, 20, 21, false},
        {2, 1000, 10, 5, true},   {2, 1000, 10, 2000, true}, {2, 1000, 10, 500, false},
        {7, 1, 3, 2, true},  // above 2 is a range too
    };
    for (const Case& c : cases) {
        T_Filter f = Active();
        // Row 1 is art 7, which is compared with lg. With comparison 2, w1 above w2 turns the
        // range round: 1000..10 holds 5 and 2000 but not 500.
        f.zl[1] = {7, 1, c.w1, c.vgl, c.w2};
        T_Telegramm te = Entry(1, 40);
        te.lg = static_cast<int16_t>(c.x);
        EXPECT_EQ(FilterPasses(f, te, 1), c.holds) << c.vgl << " " << c.w1 << " " << c.w2 << " " << c.x;
        f.zl[1].modus = 2;
        // Mode 2 inverts mode 1: it keeps exactly the entries that fail the comparison.
        EXPECT_EQ(FilterPasses(f, te, 1), !c.holds);
    }
}

TEST(NormaliseFilter, FillsFixedFieldsAndComputesDef) {
    T_Filter f{};
    f.f2 = 99;
    // A zeroed filter gets the fixed row kinds 6 to 9, both status boxes, full masks of 15 and f2
    // cleared.
    NormaliseFilter(f);
    EXPECT_EQ(f.anz, 4);
    for (int r = 0; r < 4; ++r) EXPECT_EQ(f.zl[r].art, 6 + r);
    EXPECT_EQ(f.okein, 1);
    EXPECT_EQ(f.errein, 1);
    EXPECT_EQ(f.ekmsk, 15);
    EXPECT_EQ(f.damsk, 15);
    EXPECT_EQ(f.f2, 0);
    // def is 0 while every criterion is neutral. Each single change below makes it 1.
    EXPECT_EQ(f.def, 0);
    const std::function<void(T_Filter&)> criteria[] = {
        [](T_Filter& g) { g.vonein = 1; },  [](T_Filter& g) { g.bisein = 1; },
        [](T_Filter& g) { g.okein = 0; },   [](T_Filter& g) { g.ekmsk = 3; },
        [](T_Filter& g) { g.damsk = 8; },   [](T_Filter& g) { g.zl[2].modus = 2; },
    };
    for (const auto& set : criteria) {
        T_Filter g = f;
        set(g);
        NormaliseFilter(g);
        EXPECT_EQ(g.def, 1);
    }
}

TEST(FilterFile, RoundTripsAndReplacesTheOldFile) {
    TempDir dir;
    const std::string path = dir / "Filter.flt";
    WriteBytes(path, "previous");
    T_Filter f = Active();
    // lg is 0 when saved but 212 when loaded back, the file size, so the saved record carries its
    // own length.
    f.lg = 0;
    f.ekmsk = 5;
    f.vonein = 1;
    f.von = MakeDateTime(2024, 1, 2, 3600000);
    f.zl[0] = {6, 1, 10, 2, 20};
    f.zl[3] = {9, 2, 1023, 0, 0};
    ASSERT_TRUE(SaveFilterFile(path, f));
    EXPECT_EQ(ReadBytes(path).size(), 212u);
    T_Filter back{};
    ASSERT_EQ(LoadFilterFile(path, back), FilterFileResult::Ok);
    f.lg = 212;
    NormaliseFilter(f);
    // The records are compared as raw bytes, so every field and byte must equal the normalised
    // original.
    EXPECT_EQ(std::memcmp(&back, &f, sizeof f), 0);
    // The previous file was replaced and no temporary file remains.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    EXPECT_FALSE(SaveFilterFile(dir / "missing/dir/Filter.flt", f));
}

TEST(FilterFile, RefusesWhatIsNotAFilterAndKeepsTheRecord) {
    TempDir dir;
    T_Filter good = Active();
    good.lg = 212;
    // The raw bytes of a valid record with length 212, which each case then changes.
    const std::string goodBytes(reinterpret_cast<const char*>(&good), sizeof good);
    struct Case {
        const char* what;
        std::string bytes;
        FilterFileResult result;
    };
    // Copies the good bytes and writes v into them from offset ofs on.
    auto with = [&](size_t ofs, std::initializer_list<uint8_t> v) {
        std::string b = goodBytes;
        for (uint8_t x : v) b[ofs++] = static_cast<char>(x);
        return b;
    };
    // The offsets follow the record: lg at 2, the direction mask at 8, a time at 16 and rows from
    // 40, each 20 bytes. Within a row, modus is at 4, w1 at 8 and comparison at 12. Case 9 writes
    // 262 into w1 of the lg row.
    const Case cases[] = {
        {"empty", "", FilterFileResult::WrongSize},
        {"one short", goodBytes.substr(1), FilterFileResult::WrongSize},
        {"one long", goodBytes + "x", FilterFileResult::WrongSize},
        {"length field", with(2, {211, 0}), FilterFileResult::BadContent},
        {"direction mask", with(8, {16}), FilterFileResult::BadContent},
        {"time not a number", with(16, {0, 0, 0, 0, 0, 0, 0xF8, 0x7F}), FilterFileResult::BadContent},
        {"row mode", with(44, {3}), FilterFileResult::BadContent},
        {"row comparison", with(40 + 20 + 12, {9}), FilterFileResult::BadContent},
        {"length above 261", with(40 + 20 + 8, {0x06, 0x01}), FilterFileResult::BadContent},
        {"switch byte", with(205, {2}), FilterFileResult::BadContent},
    };
    // Each refused file must leave the record as it was, which the check sees through ilo, set to
    // 42 beforehand.
    for (const Case& c : cases) {
        const std::string path = dir / "f.flt";
        WriteBytes(path, c.bytes);
        T_Filter f = Active();
        f.ilo = 42;
        EXPECT_EQ(LoadFilterFile(path, f), c.result) << c.what;
        EXPECT_EQ(f.ilo, 42) << c.what;
    }
    T_Filter f{};
    EXPECT_EQ(LoadFilterFile(dir / "none.flt", f), FilterFileResult::CannotOpen);
}

}  // namespace
}  // namespace vt8

#include "core/app/filter_commands.h"
#include "core/app/program.h"
#include "core/log/filter_edit.h"

namespace vt8 {
namespace {

TEST(FilterEdit, StoredFilterIsOnExactlyWhenItDefinesSomethingAndTheViewIsRebuilt) {
    logtest::TestHost host;
    Program p;
    p.host = &host;
    int refreshed = 0;
    p.window.viewState = [&] { ++refreshed; };
    T_Filter f;
    // ResetFilter gives a neutral filter: def 0, all directions, sound entries shown, and row 3 of
    // art 9.
    ResetFilter(f);
    EXPECT_EQ(f.def, 0);
    EXPECT_EQ(f.ekmsk, 15);
    EXPECT_EQ(f.okein, 1);
    EXPECT_EQ(f.zl[3].art, 9);
    p.ap.aflt.aktiv = 1;
    // With false, the edit goes to aflt. An edited filter that defines nothing is stored switched
    // off.
    StoreEditedFilter(p, false, f);
    EXPECT_EQ(p.ap.aflt.aktiv, 0);
    // Mode 2 on one row is enough to make def 1, so lflt is stored switched on while aflt keeps
    // def 0.
    f.zl[3].modus = 2;
    StoreEditedFilter(p, true, f);
    EXPECT_EQ(p.ap.lflt.aktiv, 1);
    EXPECT_EQ(p.ap.lflt.def, 1);
    EXPECT_EQ(p.ap.aflt.def, 0);
    // viewState is called once for each store. The second message posted is ViewRebuild with 0.
    EXPECT_EQ(refreshed, 2);
    ASSERT_EQ(host.posts.size(), 2u);
    EXPECT_EQ(host.posts[1], std::make_pair(HostMessage::ViewRebuild, intptr_t{0}));
}

}  // namespace
}  // namespace vt8
