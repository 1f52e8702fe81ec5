#include "core/display/byte_series.h"

#include <algorithm>

#include "core/display/display_texts.h"
#include "core/foundation/conversions.h"
#include "core/foundation/protocol_mode.h"
#include "core/foundation/shared_routines.h"
#include "core/foundation/status_codes.h"
#include "core/foundation/text_encoding.h"

namespace vt8 {

namespace {

constexpr int kFrameSize = static_cast<int>(sizeof(T_Telegramm::b));
constexpr int kImpWords = static_cast<int>(sizeof(T_Telegramm::imp) / sizeof(uint16_t));

// The bytes of b that hold the frame: lg, which a damaged entry may carry
// negative or beyond the buffer, limited to it.
int FrameLength(const T_Telegramm& te) { return std::clamp<int>(te.lg, 0, kFrameSize); }

// "first-last:  " with 1-based positions; line 0 carries the direction name.
std::string RangeLabel(const TextList& texts, const T_Telegramm& te, int k, int first, int last, bool highFirst) {
    if (highFirst) std::swap(first, last);
    const std::string label = std::to_string(first + 1) + "-" + std::to_string(last + 1) + ":  ";
    if (k == 0) return DirectionName(texts, te.ek) + PadRight(label, 10);
    return PadRight(label, 12);
}

// Bytes shown as themselves in the dump: no control characters, none of
// the code page's unassigned bytes, which would reach a terminal as C1 controls.
bool Printable(uint8_t b) {
    switch (b) {
        case 0x7F: case 0x81: case 0x8D: case 0x8F: case 0x90: case 0x9D: return false;
        default: return b > 31;
    }
}

}  // namespace

std::string HexDumpLine(const TextList& texts, const T_TeleAusgabe& ta, int k) {
    const T_Telegramm& te = ta.te;
    const int first = 16 * k;
    const int last = std::min(first + 15, FrameLength(te) - 1);
    if (k < 0 || first > last) return {};
    std::string body(70, ' ');
    for (int j = 0; j <= last - first; ++j) {
        const uint8_t b = te.b[first + j];
        const std::string hex = HexByte(b);
        body[static_cast<size_t>(3 * j + j / 4)] = hex[0];
        body[static_cast<size_t>(3 * j + j / 4 + 1)] = hex[1];
        body[static_cast<size_t>(52 + j)] = Printable(b) ? static_cast<char>(b) : '.';
    }
    return RangeLabel(texts, te, k, first, last, false) + AnsiToUtf8(body);
}

std::string BinarySeriesLine(const T_AllgVar& av, const T_AllgPar& ap, const T_TeleAusgabe& ta, int k) {
    const T_Telegramm& te = ta.te;
    const int lg = FrameLength(te);
    const bool direct = IsDirectMode(ap.prot);
    const int start = direct ? 0 : std::clamp<int>(av.ofs, 0, kFrameSize);
    const int end = direct ? lg - 1 : lg - 3;  // last byte of the series
    const int first = 6 * k;
    const int last = std::min(first + 5, end - start);
    if (k < 0 || first > last) return {};
    // The interface counts the bits of the frame's last data byte.
    const int lastBits = te.dlg % 8;
    const bool interfaceMode = IsInterfaceMode(ap.prot);
    std::string s = RangeLabel(av.TxtList, te, k, first, last, false);
    for (int i = first; i <= last; ++i) {
        const int pos = start + i;
        const int bits = interfaceMode && pos == lg - 3 && lastBits != 0 ? lastBits : 8;
        s += BitsForDisplay(av, te.b[pos], bits);
    }
    return s;
}

std::string ImpulseLine(const T_AllgVar& av, const T_AllgPar& ap, const T_Einst& einst,
                        const T_TeleAusgabe& ta, int k) {
    const T_Telegramm& te = ta.te;
    // Sent sequences hold values from word 4 on; received records carry their
    // status word there.
    const int startWord = te.stat == kStatImpulses ? 4 : 5;
    const int count = std::min(te.dlg - 1, kImpWords - startWord);
    const int first = 8 * k;
    const int last = std::min(first + 7, count - 1);
    if (k < 0 || first > last) return {};
    const int n = last - first + 1;
    const bool mode1 = ap.prot == kModeDpdm;
    const TextList& texts = av.TxtList;
    const NumberSeparators seps = ProgramSeparators(einst);
    std::string text = " ";
    uint32_t flags = 0;
    for (int i = 0; i < n; ++i) {
        const uint16_t w = te.imp[startWord + first + i];
        if ((w & 0x4000) != 0) flags |= 1u << (mode1 ? i : 7 - i);
        const std::string cell = ImpulseCell(texts, w, seps);
        text = mode1 ? cell + text : text + cell;  // mode 1 shows the highest value first
    }
    std::string flagText;
    if (mode1) {
        if (n < 8) text = PadRight(text, 65);
        flagText = BitsForDisplay(av, flags, n);
    } else if (te.da != 0) {
        flagText = ByteBitsForDisplay(av, flags, n);
    }
    return RangeLabel(texts, te, k, first, last, mode1) + flagText + text;
}

}  // namespace vt8
