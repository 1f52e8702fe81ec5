/*
 * Checks the colour table lookups: fixed entries and desktop-role entries by index, the fallbacks
 * for indices outside the table, the telegram colour pair chosen by status, kind and direction,
 * the overlay of element colours onto a pair, and the clamp on the view font size. Each test
 * builds its inputs locally or from BuiltInFarbBlock, so the tests share no state.
 */
#include "core/display/colour_table.h"

#include <gtest/gtest.h>

#include "core/foundation/settings_file.h"

namespace vt8 {
namespace {

TEST(ColourTable, FixedColoursAndDesktopRoles) {
    const struct {
        int index;
        Rgb rgb;
    } fixed[] = {{0, {0, 0, 0}},          {2, {0, 0, 0xFF}},       {4, {0, 0xC0, 0}},
                 {7, {0xC0, 0, 0xC0}},    {9, {0x80, 0x80, 0x80}}, {11, {0xD0, 0xDC, 0xFF}},
                 {14, {0xFF, 0xFF, 0xB7}}};
    for (const auto& f : fixed) {
        EXPECT_EQ(ColourTableEntry(f.index).rgb, f.rgb) << f.index;
        EXPECT_EQ(ColourTableEntry(f.index).role, ColourRole::Fixed);
    }
    EXPECT_EQ(ColourTableEntry(15).role, ColourRole::WindowBackground);
    EXPECT_EQ(ColourTableEntry(16).role, ColourRole::WindowText);
    EXPECT_EQ(ColourTableEntry(19).role, ColourRole::InactiveCaption);
    // Index 20 lies past the table. ColourTableEntry gives it entry 0's colour, while
    // ForegroundColour below maps the same index to the window text role instead.
    EXPECT_EQ(ColourTableEntry(20).rgb, ColourTableEntry(0).rgb);
}

TEST(ColourTable, PairsOutsideTheTableStayReadable) {
    T_FarbIndex pair{};
    pair.fg = 3;
    // A background index of 200 falls back to the window background role, while the valid
    // foreground 3 keeps its fixed red.
    pair.hg = 200;
    EXPECT_EQ(ForegroundColour(pair).rgb, (Rgb{0xFF, 0, 0}));
    EXPECT_EQ(BackgroundColour(pair).role, ColourRole::WindowBackground);
    pair.fg = 20;
    EXPECT_EQ(ForegroundColour(pair).role, ColourRole::WindowText);
}

TEST(ColourTable, TelegramPairByStatusKindAndDirection) {
    const T_FarbBlock block = BuiltInFarbBlock();
    // The arguments are status, kind and direction. Status 40 or 41 with kind 3 picks a colour per
    // direction (1 gives 2, 4 gives 7). A defect status, an event kind, and direction 0 or 9 all
    // fall back to foreground 3.
    EXPECT_EQ(TelegramColourPair(block, 40, 3, 1).fg, 2);
    EXPECT_EQ(TelegramColourPair(block, 41, 3, 4).fg, 7);
    EXPECT_EQ(TelegramColourPair(block, 39, 3, 1).fg, 3);  // defect
    EXPECT_EQ(TelegramColourPair(block, 48, 4, 1).fg, 3);  // event entry
    EXPECT_EQ(TelegramColourPair(block, 40, 3, 0).fg, 3);  // no direction
    EXPECT_EQ(TelegramColourPair(block, 40, 3, 9).fg, 3);
}

TEST(ColourTable, ElementColoursReplaceOnlyNonZeroParts) {
    T_FarbIndex pair{};
    pair.fg = 2;
    pair.hg = 15;
    // The low byte of the element word replaces fg and the next byte replaces hg, each only when
    // it is non-zero. So 0 leaves the whole pair unchanged, and 12 << 8 sets hg to 12 while fg
    // stays 2.
    EXPECT_EQ(OverlayColour(pair, 0).wd, pair.wd);
    EXPECT_EQ(OverlayColour(pair, 5).fg, 5);
    EXPECT_EQ(OverlayColour(pair, 5).hg, 15);
    EXPECT_EQ(OverlayColour(pair, 12 << 8).fg, 2);
    EXPECT_EQ(OverlayColour(pair, 12 << 8).hg, 12);
}

TEST(ColourTable, FontSizeOutside8To16Gives10) {
    T_FarbBlock block = BuiltInFarbBlock();
    // Sizes from 8 to 16 inclusive are kept as stored. Anything else, including negative values,
    // gives 10.
    for (auto [stored, used] : {std::pair{9, 9}, {8, 8}, {16, 16}, {7, 10}, {17, 10}, {20, 10}, {-3, 10}}) {
        block.groesse = stored;
        EXPECT_EQ(ViewFontSize(block), used) << stored;
    }
}

}  // namespace
}  // namespace vt8
