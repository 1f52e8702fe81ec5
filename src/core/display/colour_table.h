#pragma once
// The fixed table of 20 colours that every colour pair indexes, the colour
// pair of a telegram, and the view's font size rule.
#include <cstdint>

#include "core/foundation/colour_index.h"
#include "core/foundation/field_rules.h"
#include "core/foundation/settings_record.h"

namespace vt8 {

constexpr int kColourCount = 20;  // colour indices run 0..19

struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Entries 15..19 follow the desktop's colours; the host draws them in the
// colour of their role and takes `rgb` only when it has none of its own.
enum class ColourRole : uint8_t {
    Fixed,
    WindowBackground,
    WindowText,
    MenuBackground,
    ActiveCaption,
    InactiveCaption,
};

struct ColourEntry {
    Rgb rgb;
    ColourRole role = ColourRole::Fixed;
};

// Entry 0..19 of the table; any other index gives entry 0.
ColourEntry ColourTableEntry(int index);

// The colours to draw a pair with. A pair from a damaged file may hold an
// index outside the table: its foreground then takes the window text colour
// and its background the window background, so that text stays readable.
ColourEntry ForegroundColour(T_FarbIndex pair);
ColourEntry BackgroundColour(T_FarbIndex pair);

// Pairs of the colour block by their place: 0..3 the directions E1, S1, E2, S2.
constexpr int kHeadingPair = 4;  // headings and the window background
constexpr int kErrorPair = 5;    // erroneous telegrams and event entries

// The pair an entry is drawn in: its direction's pair when it is a sound
// telegram (status above 39, not an event entry), otherwise the error pair.
// A direction outside 1..4 also gets the error pair.
T_FarbIndex TelegramColourPair(const T_FarbBlock& block, uint8_t stat, uint8_t ta, uint8_t ek);

// The element text's colour word (low byte foreground, high byte background)
// laid over a telegram's pair: each non-zero index replaces that part.
T_FarbIndex OverlayColour(T_FarbIndex pair, uint16_t elementColour);

// The font size the view uses: the block's size when it lies in 8..16, else 10.
int ViewFontSize(const T_FarbBlock& block);

// The colour dialog's blank space between telegrams (leerzl), percent of a line.
inline constexpr FieldRule kRuleLineGap{"sfLeerzl", EntryKind::Integer, 0, 65535, 5};

}  // namespace vt8
