// The status grid above the online view, with the shipped English catalogue.
#include "core/display/view_status_grid.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "core/app/program.h"
#include "core/foundation/catalogue.h"

namespace vt8 {
namespace {

using Cells = std::map<std::pair<int, int>, std::string>;  // (col, row) -> text

// Turns the cells into a map keyed by (column, row); emplace refuses a second cell at a taken
// place, so the EXPECT fails the test when two cells overlap.
Cells ByPlace(const std::vector<StatusGridCell>& cells) {
    Cells m;
    for (const StatusGridCell& c : cells) EXPECT_TRUE(m.emplace(std::pair{c.col, c.row}, c.text).second);
    return m;
}

// Loads the English catalogue from the source tree into the program, sets language 1 and the given
// prot, and gives fixed counters to the four directions; a failed load is reported with its
// message as a test failure.
std::unique_ptr<Program> GridProgram(int prot) {
    auto p = std::make_unique<Program>();
    const CatalogueResult r =
        LoadCatalogueFile(std::string(VANTOR8_SOURCE_DIR) + "/catalogue/Vt8Text.usa", p->av.TxtList);
    EXPECT_TRUE(r.ok) << r.message;
    p->einst.sprache = 1;
    p->ap.prot = prot;
    // Each pair fills two columns of its direction's row: in layout 2, E1 shows 1,234,567 in
    // column 1 and 12 in column 2 of row 1.
    p->zaehler[0] = {1234567, 12};  // E1
    p->zaehler[1] = {89, 0};        // S1
    p->zaehler[2] = {5, 1};         // E2
    p->zaehler[3] = {6, 2};         // S2
    return p;
}

TEST(StatusGrid, LayoutTakesWidthsAndHeadingsFromTheCatalogue) {
    for (int prot : {0, 2}) {
        auto p = GridProgram(prot);
        const StatusGridLayout g = StatusGridLayoutFor(p->av.TxtList, p->ap);
        const Cells h = ByPlace(g.headings);
        // Row headings come from consecutive catalogue texts starting at this base: three rows in
        // layout 2, four in the others.
        const int base = prot == 2 ? 1279 : 940;
        EXPECT_EQ(g.rows, prot == 2 ? 3 : 4);
        EXPECT_EQ(h.at({0, 1}), Txt(p->av.TxtList, base));
        EXPECT_EQ(h.at({0, 2}), Txt(p->av.TxtList, base + 1));
        EXPECT_EQ(h.count({0, 3}), prot == 2 ? 0u : 1u);
        // The catalogue entry for this corner cell carries only a column width, so its text is
        // empty.
        EXPECT_EQ(h.at({0, 0}), "");  // "48" / "72": a width alone
        EXPECT_EQ(g.widths[0], prot == 2 ? 72 : 48);
        EXPECT_EQ(h.at({1, 0}), prot == 2 ? "E tel." : "Telegrams");
        EXPECT_EQ(g.widths[1], 100);
        // The grid width is all column widths summed plus 4.
        int32_t sum = 4;
        for (int32_t w : g.widths) sum += w;
        EXPECT_EQ(g.width, sum);
    }
}

TEST(StatusGrid, CountersPerDirectionInBothLayouts) {
    auto direct = GridProgram(2);
    const Cells d = ByPlace(StatusGridCells(*direct));
    EXPECT_EQ(d.at({1, 1}), "   1,234,567");
    EXPECT_EQ(d.at({2, 1}), "       12");
    EXPECT_EQ(d.at({3, 1}), "          89");
    EXPECT_EQ(d.at({1, 2}), "           5");
    EXPECT_EQ(d.at({4, 2}), "        2");

    auto iface = GridProgram(1);
    const Cells i = ByPlace(StatusGridCells(*iface));
    EXPECT_EQ(i.at({1, 2}), "   1,234,567");  // E1 in row 2
    EXPECT_EQ(i.at({1, 1}), "          89");  // S1 in row 1
    EXPECT_EQ(i.at({2, 3}), "        1");     // E2 in row 3
    // Layout 1 has no row for S2, so ek 4 yields no cells, nor does ek 0; E2 (ek 3) yields its two
    // counter cells.
    auto counterCells = [&](int ek) {
        return StatusGridCounterCells(iface->ap, iface->einst, iface->zaehler, ek);
    };
    EXPECT_TRUE(counterCells(4).empty());  // S2 is not shown
    EXPECT_TRUE(counterCells(0).empty());
    EXPECT_EQ(counterCells(3).size(), 2u);
}

TEST(StatusGrid, ChannelCells) {
    auto direct = GridProgram(2);
    direct->com1.bp.cnr = 3;
    direct->com1.bp.baud = 1200;
    direct->com1.bp.fkt = 1;
    direct->com2.bp.cnr = 0;
    // An out-of-range parity leaves its cell empty instead of showing a word.
    direct->com2.bp.pari = 9;  // from a damaged file
    direct->ap.vka = 1;
    const Cells d = ByPlace(StatusGridCells(*direct));
    EXPECT_EQ(d.at({7, 1}), "  3");
    EXPECT_EQ(d.at({7, 2}), "  -");
    EXPECT_EQ(d.at({5, 1}), "    4");
    EXPECT_EQ(d.at({6, 1}), " even");
    EXPECT_EQ(d.at({6, 2}), "");
    EXPECT_EQ(d.at({8, 1}), "  1200");
    EXPECT_EQ(d.at({9, 1}), "central station");
    EXPECT_EQ(d.at({10, 2}), "polling");

    auto iface = GridProgram(0);
    iface->com1.bp.cnr = 12;
    // In layout 0, the row 1 baud cell shows this sender baud.
    iface->com1.bp.pdm[1][0] = 600;  // sender baud
    const Cells i = ByPlace(StatusGridCells(*iface));
    EXPECT_EQ(i.at({8, 1}), "  600");
    EXPECT_EQ(i.at({8, 2}), "  200");
    EXPECT_EQ(i.at({3, 1}), "2.2");
    EXPECT_EQ(i.at({4, 2}), "Hd 2");
    EXPECT_EQ(i.at({5, 1}), "  34 ");  // edge code 1 is no printable character
    EXPECT_EQ(i.at({5, 2}), "  32 ");
    EXPECT_EQ(i.at({6, 1}), "   -");
    EXPECT_EQ(i.at({6, 3}), "  40");
    // In layout 0, the channel number of com1 is repeated in every row of column 7.
    for (int row = 1; row <= 3; ++row) EXPECT_EQ(i.at({7, row}), " 12");
    EXPECT_EQ(i.at({9, 2}), "off");
    EXPECT_EQ(i.at({10, 3}), "spontaneous");
}

}  // namespace
}  // namespace vt8
