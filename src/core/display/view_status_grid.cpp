/*
 * Builds the texts of the online view's status grid. StatusGridLayoutFor reads column widths and
 * headings from the catalogue. StatusGridCounterCells places the telegram and error counts of one
 * direction. StatusGridCells gathers every counter cell and channel-setting cell. Each cell
 * carries its own column and row, so one direction's counters can be redrawn alone. The protocol
 * mode sets the shape: direct mode gives channels 1 and 2 a row each; otherwise the sender and the
 * two receivers of channel 1 fill rows 1..3.
 */
#include "core/display/view_status_grid.h"

#include <algorithm>
#include <charconv>

#include "core/app/program.h"
#include "core/foundation/catalogue.h"
#include "core/foundation/protocol_mode.h"
#include "core/foundation/shared_routines.h"
#include "core/display/display_texts.h"

namespace vt8 {

namespace {

constexpr int kDirectHeadingBase = 1279;
constexpr int kInterfaceHeadingBase = 940;
constexpr int kParityList = 893;
constexpr int kModulationList = 725;
constexpr int kHammingList = 739;
constexpr int kFunctionList = 886;
constexpr int kTrafficText = 1181;  // + 0 spontaneous, 1 polling

// Group elements of bp.pdm.
enum PdmElement { kPdmBaud, kPdmModulation, kPdmHamming, kPdmLockTime, kPdmEdge, kPdmTolerance };
// bp.pdm groups: receiver 1 is group 0, the sender 1 and receiver 2 group 2.
constexpr int kPdmReceiver1 = 0;
constexpr int kPdmSender = 1;
constexpr int kPdmReceiver2 = 2;


// Item value of a catalogue list whose item count stands just before its
// first item; empty for a value outside the list.
const std::string& ListItem(const TextList& texts, int firstItem, int32_t value) {
    static const std::string kNone;
    // The count stands just before the first item: the list at 893 reads its count from text 892.
    const int count = TextInt(texts, firstItem - 1, 0);
    return value >= 0 && value < count ? Txt(texts, firstItem + value) : kNone;
}

// Port numbers are right-aligned in three places; 0 or a negative number shows as "  -".
std::string PortText(int32_t cnr) { return cnr > 0 ? NumberRight(cnr, 3) : "  -"; }

const std::string& TrafficText(const TextList& texts, const T_AllgPar& ap) {
    return Txt(texts, kTrafficText + (ap.vka != 0 ? 1 : 0));
}

// The lock-time edge is shown as the character of its code; a code that is
// no printable character shows as a blank.
char EdgeChar(int32_t code) { return code >= 0x20 && code < 0x7F ? static_cast<char>(code) : ' '; }

void DirectChannelCells(const TextList& texts, const T_AllgPar& ap, int row, const T_BetriebsPar& bp,
                        std::vector<StatusGridCell>& cells) {
    cells.push_back({5, row, NumberRight(bp.spzt, 5)});
    cells.push_back({6, row, ListItem(texts, kParityList, bp.pari)});
    cells.push_back({7, row, PortText(bp.cnr)});
    cells.push_back({8, row, NumberRight(bp.baud, 6)});
    cells.push_back({9, row, ListItem(texts, kFunctionList, bp.fkt)});
    cells.push_back({10, row, TrafficText(texts, ap)});
}

// The sender and the two receivers of channel 1.
void InterfaceChannelCells(const TextList& texts, const T_AllgPar& ap, const T_BetriebsPar& bp,
                           std::vector<StatusGridCell>& cells) {
    // Maps a row to its group: row 1 the sender, row 2 receiver 1, row 3 receiver 2. Index 0 is
    // not used.
    constexpr int kGroupOfRow[4] = {0, kPdmSender, kPdmReceiver1, kPdmReceiver2};
    for (int row = 1; row <= 3; ++row) {
        const int32_t* g = bp.pdm[kGroupOfRow[row]];
        cells.push_back({3, row, ListItem(texts, kModulationList, g[kPdmModulation])});
        cells.push_back({4, row, ListItem(texts, kHammingList, g[kPdmHamming])});
        cells.push_back({5, row, NumberRight(g[kPdmLockTime], 4) + EdgeChar(g[kPdmEdge])});
        // The sender's row shows no tolerance.
        cells.push_back({6, row, row == 1 ? "   -" : NumberRight(g[kPdmTolerance], 4)});
        cells.push_back({7, row, PortText(bp.cnr)});
        cells.push_back({8, row, NumberRight(g[kPdmBaud], 5)});
        // Receiver 2's row always shows the list's first function name; the other rows show the
        // channel's function.
        cells.push_back({9, row, row == 3 ? Txt(texts, kFunctionList)
                                          : ListItem(texts, kFunctionList, bp.fkt)});
        cells.push_back({10, row, TrafficText(texts, ap)});
    }
}

}  // namespace

StatusGridLayout StatusGridLayoutFor(const TextList& texts, const T_AllgPar& ap) {
    const int base = IsDirectMode(ap.prot) ? kDirectHeadingBase : kInterfaceHeadingBase;
    StatusGridLayout g;
    // The row count includes the heading row.
    g.rows = IsDirectMode(ap.prot) ? 3 : 4;
    // Row headings are texts base .. base + rows - 2.
    for (int row = 1; row < g.rows; ++row) g.headings.push_back({0, row, Txt(texts, base + row - 1)});
    g.width = 4;
    for (int col = 0; col < kStatusGridColumns; ++col) {
        // Each column text reads "width,heading". "  85,Port" gives width 85 and heading "Port".
        // With no comma, the whole text is the width and the heading is empty. An unreadable or
        // negative width counts as 0.
        const std::string& t = Txt(texts, base + 3 + col);
        const size_t comma = t.find(',');
        const std::string_view widthText = std::string_view(t).substr(0, comma);
        const size_t digits = widthText.find_first_not_of(' ');
        int32_t width = 0;
        if (digits != std::string_view::npos)
            std::from_chars(widthText.data() + digits, widthText.data() + widthText.size(), width);
        g.widths[col] = std::max(width, 0);
        g.width += g.widths[col];
        g.headings.push_back({col, 0, comma == std::string::npos ? std::string() : t.substr(comma + 1)});
    }
    return g;
}

std::vector<StatusGridCell> StatusGridCounterCells(const T_AllgPar& ap, const T_Einst& einst,
                                                   const T_RiZaehler (&zaehler)[4], int ek) {
    if (ek < 1 || ek > 4) return {};
    const T_RiZaehler& c = zaehler[ek - 1];
    int row = 0;
    int col = 1;
    if (IsDirectMode(ap.prot)) {
        // Direct mode puts directions 1 and 2 in row 1 and 3 and 4 in row 2. Odd directions fill
        // columns 1-2, even ones columns 3-4.
        row = ek <= 2 ? 1 : 2;
        col = ek % 2 == 1 ? 1 : 3;
    } else {
        // Interface modes: direction 1 in row 2, direction 2 in row 1, direction 3 in row 3.
        // Direction 4 maps to row 0 and gets no cells.
        constexpr int kRowOfDirection[5] = {0, 2, 1, 3, 0};
        row = kRowOfDirection[ek];
    }
    if (row == 0) return {};
    const char sep = ProgramSeparators(einst).thousands;
    // Telegrams fill a 12-wide cell and errors the 9-wide cell beside it, both grouped with the
    // settings' thousands separator.
    return {{col, row, GroupedNumber(c.anz, 12, sep)}, {col + 1, row, GroupedNumber(c.fehl, 9, sep)}};
}

std::vector<StatusGridCell> StatusGridCells(const Program& p) {
    std::vector<StatusGridCell> cells;
    for (int ek = 1; ek <= 4; ++ek) {
        // Counter cells come first, then the channel settings.
        std::vector<StatusGridCell> counters = StatusGridCounterCells(p.ap, p.einst, p.zaehler, ek);
        cells.insert(cells.end(), counters.begin(), counters.end());
    }
    if (IsDirectMode(p.ap.prot)) {
        DirectChannelCells(p.av.TxtList, p.ap, 1, p.com1.bp, cells);
        DirectChannelCells(p.av.TxtList, p.ap, 2, p.com2.bp, cells);
    } else {
        InterfaceChannelCells(p.av.TxtList, p.ap, p.com1.bp, cells);
    }
    return cells;
}

}  // namespace vt8
