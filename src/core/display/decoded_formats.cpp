#include "core/display/decoded_formats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/display/display_texts.h"
#include "core/foundation/conversions.h"
#include "core/foundation/shared_routines.h"
#include "core/foundation/telegram_fields.h"
#include "core/foundation/text_encoding.h"

namespace vt8 {

namespace {

// Catalogue texts of the decoded line.
constexpr int kTgeText = 30;         // + Tge
constexpr int kUebText = 32;         // + Ueb
constexpr int kDaText = 35;          // + Da
constexpr int kMw11FlagText = 45;
constexpr int kPercentText = 46;
constexpr int kUeb17StatusText = 210;
constexpr int kEmptyStationListText = 227;
constexpr int kShortCodeText = 251;  // + code
constexpr int kShortNotBroadcastText = 273;
constexpr int kTelNr513Text = 405;
constexpr int kStatusPairText = 570;
constexpr int kEvenBitsText = 572;
constexpr int kTelNr767Text = 573;
constexpr int kOddBitsText = 574;
constexpr int kTelNr770Text = 575;
constexpr int kDurationText = 576;
constexpr int kCounterFlagsText = 578;
constexpr int kCounterHexText = 579;
constexpr int kType15Text = 581;
constexpr int kTelNr515Text = 583;

constexpr int kSplitLength = 100;  // longer 72-bit lines are split ...
constexpr int kSplitAt = 80;       // ... after this many characters

enum Format { kBit = 2, kLogisch = 3, kMw = 4, kHexBcd = 5 };

// What the data texts read: the telegram, its fields and the settings.
struct Decoding {
    const T_AllgVar& av;
    const T_AllgPar& ap;
    const T_Telegramm& te;
    const TelHeader h;
    const int lgi;
    const NumberSeparators seps;

    const TextList& texts() const { return av.TxtList; }
    int D(int i) const { return DataByte(av, ap, te, i); }
    uint32_t Long(int first) const {
        return static_cast<uint32_t>(D(first)) | static_cast<uint32_t>(D(first + 1)) << 8 |
               static_cast<uint32_t>(D(first + 2)) << 16 | static_cast<uint32_t>(D(first + 3)) << 24;
    }
    std::string Format(int text, std::initializer_list<FormatArg> args) const {
        return FormatText(Txt(texts(), text), args, seps);
    }
};

std::string R1(int v) { return PadRight(std::to_string(v) + "=$" + HexByte(static_cast<uint8_t>(v)), 12); }

std::string R2(const Decoding& c, int64_t ms) {
    return PadRight(c.Format(kDurationText, {ms / 60000, static_cast<double>(ms % 60000) / 1000.0}), 24);
}

// Percent of full scale, halves to the even neighbour. A full scale of 0
// has no percentage; it shows 0 rather than a division by zero.
int64_t R3(int v, int32_t fullScale) {
    if (fullScale == 0) return 0;
    return static_cast<int64_t>(std::nearbyint(static_cast<double>(v) * 100.0 / fullScale));
}

std::string BitText(const Decoding& c) {
    std::string s;
    s.reserve(static_cast<size_t>(c.lgi / 8 + 1) * 12);
    for (int i = 0, left = c.lgi; left > 0; ++i, left -= 8) {
        s += BitsForDisplay(c.av, static_cast<uint32_t>(c.D(i)), std::min(8, left));
    }
    return s;
}

std::string StatusPair(const Decoding& c, int p, int q) {
    return BitsForDisplay(c.av, static_cast<uint32_t>(p), 8) +
           c.Format(kStatusPairText, {(q >> 4) & 7, q & 15, q >> 7});
}

std::string Mw11Values(const Decoding& c) {
    std::string s;
    for (int j = 0; j < (c.lgi + 7) / 16; ++j) {
        const uint16_t w = static_cast<uint16_t>(c.D(2 * j + 1) << 8 | c.D(2 * j));
        const int value = static_cast<int16_t>(w) >> 4;  // signed 12 bits in bits 4..15
        std::string col = std::to_string(value);
        if ((w & 1) != 0) col += Txt(c.texts(), kMw11FlagText);
        col += '=';
        col += std::to_string(R3(value, c.ap.mwbits11));
        col += Txt(c.texts(), kPercentText);
        AppendRight(s, col, 14);
        s.append(10, ' ');
    }
    return s;
}

std::string MwText(const Decoding& c) {
    const int lg = c.h.lg;
    if (c.ap.ueb17 == 1 && (lg == 6 || lg == 7)) {
        const int d8 = c.D(8);
        return Mw11Values(c) + PadRight(Bits(c.av, static_cast<uint32_t>(d8 >> 6), 2) +
                                            NumberRight(d8 & 63, 4) + Txt(c.texts(), kUeb17StatusText),
                                        12);
    }
    if (lg % 2 == 0) return Mw11Values(c);
    const int n = (c.lgi - 1) / 8;
    const int signs = c.D(n);
    std::string s;
    for (int i = 0; i < n; ++i) {
        const int value = ((signs >> i) & 1) != 0 ? c.D(i) - 256 : c.D(i);
        std::string col = std::to_string(value);
        col += '=';
        col += std::to_string(R3(value, c.ap.mwbits8));
        col += Txt(c.texts(), kPercentText);
        AppendRight(s, col, 12);
    }
    return s;
}

std::string HexBcdText(const Decoding& c) {
    std::string s;
    for (int i = 0; i < c.lgi / 8; ++i) s += R1(c.D(i));
    if (c.lgi % 8 != 0) s += R1(c.D(c.lgi / 8) & 0x0F);
    return s;
}

std::string CounterText(const Decoding& c, int typi) {
    const uint32_t v = c.Long(0);
    const uint32_t count = v & 0x0FFFFFFF;
    std::string s = "   ";
    if (typi == 17) {
        s += GroupedNumber(count, 9, c.seps.thousands);
    } else if (IsBcd(count)) {
        // The seven hexadecimal digits read as decimal ones.
        int64_t decimal = 0;
        for (int shift = 24; shift >= 0; shift -= 4) decimal = decimal * 10 + ((count >> shift) & 15);
        s += GroupedNumber(decimal, 9, c.seps.thousands);
    } else {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%07X", count);
        s += Txt(c.texts(), kCounterHexText) + digits;
    }
    return s + c.Format(kCounterFlagsText, {v >> 31, (v >> 30) & 1, (v >> 29) & 1, (v >> 28) & 1});
}

std::string LogischText(const Decoding& c, int typi) {
    const int da = c.h.da;
    const int lg = c.h.lg;
    const int nr = c.h.telNr;
    const TextList& texts = c.texts();
    if (da == 0 && (lg == 5 || lg == 6) && nr < 512) {  // clock telegram
        int64_t ms = (c.D(3) * 256 + c.D(2)) * int64_t{10};
        if (lg == 6) ms += c.D(4) / 16;
        return BitsForDisplay(c.av, static_cast<uint32_t>(c.D(0)), 8) +
               BitsForDisplay(c.av, static_cast<uint32_t>(c.D(1)), 8) + R2(c, ms) +
               BitsForDisplay(c.av, static_cast<uint32_t>(c.D(4) & 15), 4);
    }
    if ((da == 0 || da == 3) && lg == 4 && (nr == 781 || nr == 1016 || nr == 1020)) {
        const uint32_t list = c.Long(0);
        if (list == 0) return Txt(texts, kEmptyStationListText);
        std::string s = "  ";
        for (int n = 0; n < 32; ++n) {
            if (((list >> n) & 1) != 0) s += " " + std::to_string(n);
        }
        return s;
    }
    if (nr >= 512 && nr <= 1015 && da != 0 && lg != 0 && lg != 2) return MwText(c);
    if (da == 0) {
        const int d0 = c.D(0);
        const int d1 = c.D(1);
        if (nr == 513 && lg == 2) {
            return "   " + Bits(c.av, static_cast<uint32_t>(d0 >> 5), 3) + Txt(texts, kTelNr513Text) +
                   std::to_string(d0 & 31);
        }
        if (nr == 515 && lg == 6) {
            return c.Format(kTelNr515Text, {d0 >> 7, d0 & 127, d1, c.D(2), c.D(3), c.D(4)});
        }
        if (nr == 767 && lg == 4) {
            return c.Format(kTelNr767Text, {(d1 & 3) * 256 + d0, (d1 >> 2) & 7, d1 >> 7, (d1 >> 6) & 1}) +
                   StatusPair(c, c.D(2), c.D(3));
        }
        if (nr == 770 && lg == 6) {
            return c.Format(kTelNr770Text, {d0, d1, c.D(2), c.D(3), c.D(4), c.D(5)});
        }
        if (nr == 770 && (lg == 0 || lg == 4)) return R2(c, (d1 * 256 + d0) * int64_t{10});
    }
    if (typi == 19 && da == 1 && lg == 0) {
        int bits = 0;
        for (int j = 0; j < 6; ++j) bits += BitCount(FrameByte(c.te, c.av.ofs + j));
        return StatusPair(c, c.D(0), c.D(1)) + Txt(texts, bits % 2 == 0 ? kEvenBitsText : kOddBitsText);
    }
    if (typi == 15 && (da == 1 || da == 3) && lg == 4) {
        std::string s;
        for (int i = 0; i < 4; ++i) {
            const int b = c.D(i);
            s += PadRight(Bits(c.av, static_cast<uint32_t>(b >> 6), 2) + c.Format(kType15Text, {b & 63, b & 63}),
                          12);
        }
        return s;
    }
    if ((typi == 16 || typi == 17) && (da == 1 || da == 3) && lg == 4) return CounterText(c, typi);
    return BitText(c);
}

std::string DataText(const Decoding& c, int format, int typi) {
    switch (format) {
        case kBit: return BitText(c);
        case kLogisch: return LogischText(c, typi);
        case kMw: return MwText(c);
        case kHexBcd: return HexBcdText(c);
        default: return {};
    }
}

std::string ShortTelegramLine(const T_AllgVar& av, const T_Telegramm& te, const TelHeader& h) {
    const TextList& texts = av.TxtList;
    std::string s = DirectionName(texts, te.ek) + NumberRight(h.st, 8) + NumberRight(h.code, 5) + " " +
                    Txt(texts, kShortCodeText + h.code);
    if (h.code == 0 && h.st != av.globst) s += Txt(texts, kShortNotBroadcastText);
    return s;
}

// The head of the decoded line, with room for the data behind it.
std::string Prefix(const TextList& texts, const T_Telegramm& te, const TelHeader& h) {
    std::string s;
    s.reserve(128);
    s += DirectionName(texts, te.ek);
    s += "    ";
    s += Txt(texts, kTgeText + h.tge);
    if (te.ofs != 0) s += "   ";
    else AppendNumberRight(s, h.st, 3);
    AppendNumberRight(s, h.telNr, 5);
    s += Txt(texts, kDaText + h.da);
    s += ' ';
    s += Txt(texts, kUebText + h.ueb);
    AppendNumberRight(s, h.tfk, 3);
    AppendNumberRight(s, h.sys, 3);
    AppendNumberRight(s, h.lg, 2);
    return s;
}

}  // namespace

TelHeader ReadTelHeader(const T_AllgVar& av, const T_AllgPar& ap, const T_Telegramm& te) {
    TelHeader h;
    h.st = te.st;
    if (HasNoHeader(av, ap, te)) {
        const bool fixed = IsAcceptedFixedFrame(ap, te);
        const uint8_t h0 = FrameByte(te, fixed ? 1 : av.ofs);
        const uint8_t h1 = FrameByte(te, fixed ? 2 : av.ofs + 1);
        h.isShort = true;
        h.tge = h0 >> 7;
        h.code = (h1 & 7) << 1 | h0 >> 7;
        return h;
    }
    h.tge = Tge(av, te);
    h.tfk = Tfk(av, te);
    h.ueb = Ueb(av, te);
    h.sys = Sys(av, te);
    h.da = te.da & 3;
    h.telNr = te.tnr & 1023;
    h.lg = te.sl & 7;
    return h;
}

int DataBitCount(int lengthClass) {
    static constexpr int kBits[8] = {16, 16, 9, 9, 36, 36, 72, 72};
    return kBits[lengthClass & 7];
}

std::string DecodedTelLine(const T_AllgVar& av, const T_AllgPar& ap, const T_Einst& einst,
                           T_TeleAusgabe& ta, int k) {
    if (k == 1) return ta.ExpStr.empty() ? std::string() : Repeat(' ', ta.lgadr) + ta.ExpStr;
    if (k != 0) return {};
    ta.ExpStr.clear();
    const TelHeader h = ReadTelHeader(av, ap, ta.te);
    if (h.isShort) return ShortTelegramLine(av, ta.te, h);

    const Decoding c{av, ap, ta.te, h, DataBitCount(h.lg), ProgramSeparators(einst)};
    const std::string data = DataText(c, einst.format, ta.te.typi);
    const int dataLength = static_cast<int>(Utf8Length(data));
    ta.lgadr = dataLength;
    std::string line = Prefix(av.TxtList, ta.te, h);
    const int length = static_cast<int>(Utf8Length(line)) + dataLength;
    line += data;
    if ((h.lg == 6 || h.lg == 7) && length > kSplitLength) {
        const size_t cut = Utf8Offset(line, kSplitAt);
        ta.ExpStr = line.substr(cut);
        ta.lgadr = length - dataLength;
        line.resize(cut);
    }
    return line;
}

}  // namespace vt8
