/*
 * Holds the fixed 20-entry colour table and the lookups into it. Every lookup checks the index
 * first, so an index from a damaged pair never reads outside the table.
 */
#include "core/display/colour_table.h"

#include <array>

namespace vt8 {

namespace {

// Places of the role entries taken when a pair's index lies outside the table.
constexpr int kWindowBackground = 15;
constexpr int kWindowText = 16;

// The role colours stand for a usual light desktop when the host has none.
constexpr std::array<ColourEntry, kColourCount> kTable = {{
    {{0x00, 0x00, 0x00}},
    {{0x00, 0x00, 0x00}},
    {{0x00, 0x00, 0xFF}},
    {{0xFF, 0x00, 0x00}},
    {{0x00, 0xC0, 0x00}},
    {{0xFF, 0xFF, 0x00}},
    {{0x00, 0xFF, 0xFF}},
    {{0xC0, 0x00, 0xC0}},
    {{0xFF, 0xFF, 0xFF}},
    {{0x80, 0x80, 0x80}},
    {{0xD6, 0xD6, 0xD6}},
    {{0xD0, 0xDC, 0xFF}},
    {{0xFF, 0xD3, 0xD3}},
    {{0xD6, 0xFA, 0xC6}},
    {{0xFF, 0xFF, 0xB7}},
    {{0xFF, 0xFF, 0xFF}, ColourRole::WindowBackground},
    {{0x00, 0x00, 0x00}, ColourRole::WindowText},
    {{0xF0, 0xF0, 0xF0}, ColourRole::MenuBackground},
    {{0x99, 0xB4, 0xD1}, ColourRole::ActiveCaption},
    {{0xBF, 0xCD, 0xDB}, ColourRole::InactiveCaption},
}};

bool InTable(int index) { return index >= 0 && index < kColourCount; }

}  // namespace

ColourEntry ColourTableEntry(int index) { return kTable[InTable(index) ? index : 0]; }

ColourEntry ForegroundColour(T_FarbIndex pair) {
    return kTable[InTable(pair.fg) ? pair.fg : kWindowText];
}

ColourEntry BackgroundColour(T_FarbIndex pair) {
    return kTable[InTable(pair.hg) ? pair.hg : kWindowBackground];
}

T_FarbIndex TelegramColourPair(const T_FarbBlock& block, uint8_t stat, uint8_t ta, uint8_t ek) {
    // For example, stat 40, ta 1 and ek 3 give fi[2], while stat 39 or ta 4 gives the error pair.
    if (stat > 39 && ta != 4 && ek >= 1 && ek <= 4) return block.fi[ek - 1];
    return block.fi[kErrorPair];
}

T_FarbIndex OverlayColour(T_FarbIndex pair, uint16_t elementColour) {
    // The low byte is the foreground and the high byte the background: 0x0302 sets fg 2 and hg 3,
    // while 0x0002 keeps the pair's background.
    const uint8_t fg = elementColour & 0xFF;
    const uint8_t hg = elementColour >> 8;
    if (fg != 0) pair.fg = fg;
    if (hg != 0) pair.hg = hg;
    return pair;
}

int ViewFontSize(const T_FarbBlock& block) {
    // For example, a size of 20 or 0 gives 10.
    return block.groesse >= 8 && block.groesse <= 16 ? block.groesse : 10;
}

}  // namespace vt8
