#pragma once
// The status grid above the online view: per-direction counters and the
// channels' settings. Eleven columns; three rows below the heading row in
// direct mode (channels 1 and 2), four in the interface modes (the sender
// and the two receivers of channel 1).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/foundation/app_records.h"
#include "core/foundation/catalogue.h"
#include "core/foundation/settings_record.h"

namespace vt8 {

struct Program;

constexpr int kStatusGridColumns = 11;

struct StatusGridCell {
    int col = 0;
    int row = 0;
    std::string text;
};

struct StatusGridLayout {
    int rows = 4;  // heading row included
    std::array<int32_t, kStatusGridColumns> widths{};  // pixels
    int32_t width = 0;                                   // 4 + the sum of the widths
    std::vector<StatusGridCell> headings;  // row 0 and column 0
};

// Column widths and headings from catalogue text 1279 on in direct mode,
// 940 on otherwise: row headings b..b+2, columns "width,heading" from b+3.
StatusGridLayout StatusGridLayoutFor(const TextList& texts, const T_AllgPar& ap);

// The two counter cells of direction ek (1..4), from zaehler[ek - 1]; none
// for a direction the grid does not show.
std::vector<StatusGridCell> StatusGridCounterCells(const T_AllgPar& ap, const T_Einst& einst,
                                                   const T_RiZaehler (&zaehler)[4], int ek);

// Every counter and channel cell, for when the online view is switched on,
// after a reset and after the general parameters change.
std::vector<StatusGridCell> StatusGridCells(const Program& p);

}  // namespace vt8
