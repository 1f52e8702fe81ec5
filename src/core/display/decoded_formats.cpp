/*
 * Builds the decoded text line of a line telegram. ReadTelHeader reads the header fields and
 * AppendPrefix writes them as the head of the line. AppendDataText then picks a renderer by the
 * chosen output format: bits, logical, measured values or hex/BCD. Each renderer reads data bytes
 * through a Decoding bundle. Header-only frames take a separate short line instead. For length
 * classes 6 and 7, a line over 100 characters is cut at character 80 and the rest is kept in
 * ta.ExpStr. A later call with k = 1 emits that rest, so each k = 1 call must follow the k = 0
 * call that filled ExpStr.
 */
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
// A short telegram's code has 4 bits, so only texts 251 to 266 are reached.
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

// The values match einst.format; any other number gets no data text at all.
enum Format { kBit = 2, kLogisch = 3, kMw = 4, kHexBcd = 5 };

// What the data texts read: the telegram, its fields and the settings.
struct Decoding {
    // These are references, so a Decoding must not outlive the records it was built from;
    // AppendDecodedTelLine keeps it local.
    const T_AllgVar& av;
    const T_AllgPar& ap;
    const T_Telegramm& te;
    const TelHeader h;
    // Data bit count from DataBitCount(h.lg), e.g. 72 for length class 6. The renderers derive
    // their byte and word counts from it.
    const int lgi;
    const NumberSeparators seps;

    const TextList& texts() const { return av.TxtList; }
    int D(int i) const { return DataByte(av, ap, te, i); }
    // Little-endian: data bytes 0x78, 0x56, 0x34, 0x12 from index first on give 0x12345678.
    uint32_t Long(int first) const {
        return static_cast<uint32_t>(D(first)) | static_cast<uint32_t>(D(first + 1)) << 8 |
               static_cast<uint32_t>(D(first + 2)) << 16 | static_cast<uint32_t>(D(first + 3)) << 24;
    }
    std::string Format(int text, std::initializer_list<FormatArg> args) const {
        return FormatText(Txt(texts(), text), args, seps);
    }
};

// The text appended to s from `from` on, moved right to fill width characters.
void AlignRightFrom(std::string& s, size_t from, int width) {
    // Counts UTF-8 characters rather than bytes, so multibyte catalogue texts still line up.
    // Nothing is inserted when the text is already width or wider, or when width is not positive.
    const size_t n = Utf8Length(std::string_view(s).substr(from));
    if (width > 0 && n < static_cast<size_t>(width)) s.insert(from, static_cast<size_t>(width) - n, ' ');
}

// Milliseconds become whole minutes and seconds with a fraction through text 576, e.g. 125340 ms
// gives 2 and 5.34, padded to 24.
std::string R2(const Decoding& c, int64_t ms) {
    return PadRight(c.Format(kDurationText, {ms / 60000, static_cast<double>(ms % 60000) / 1000.0}), 24);
}

// Percent of full scale, halves to the even neighbour. A full scale of 0
// has no percentage; it shows 0 rather than a division by zero.
int64_t R3(int v, int32_t fullScale) {
    if (fullScale == 0) return 0;
    // With the default rounding mode, v = 1 and fullScale = 200 give 0.5 and show 0, while v = 3
    // gives 1.5 and shows 2.
    return static_cast<int64_t>(std::nearbyint(static_cast<double>(v) * 100.0 / fullScale));
}

void AppendBitText(const Decoding& c, std::string& s) {
    // Each byte gives 8 bits except the last, which gives only what is left. With lgi = 36, bytes
    // 0 to 3 show 8 bits each and byte 4 shows 4; with lgi = 9, byte 1 shows 1 bit.
    for (int i = 0, left = c.lgi; left > 0; ++i, left -= 8) {
        AppendBitsForDisplay(s, c.av, static_cast<uint32_t>(c.D(i)), std::min(8, left));
    }
}

// p shows as 8 bits. q is split into bits 4 to 6, the low nibble and bit 7 for text 570.
void AppendStatusPair(const Decoding& c, int p, int q, std::string& s) {
    AppendBitsForDisplay(s, c.av, static_cast<uint32_t>(p), 8);
    s += c.Format(kStatusPairText, {(q >> 4) & 7, q & 15, q >> 7});
}

// "value=percent%" right-aligned in width columns; a flagged 11-bit value
// carries its mark behind the value.
void AppendPercentColumn(const Decoding& c, int value, int32_t fullScale, bool flag, int width, std::string& s) {
    // The column starts here, so AlignRightFrom pads only this value and not the text before it.
    const size_t from = s.size();
    AppendNumberRight(s, value, 0);
    if (flag) s += Txt(c.texts(), kMw11FlagText);
    s += '=';
    AppendNumberRight(s, R3(value, fullScale), 0);
    s += Txt(c.texts(), kPercentText);
    AlignRightFrom(s, from, width);
}

void AppendMw11Values(const Decoding& c, std::string& s) {
    // Whole 16-bit words in the data: lgi 72 gives 4 words, 36 gives 2, and 16 or 9 give 1.
    for (int j = 0; j < (c.lgi + 7) / 16; ++j) {
        const uint16_t w = static_cast<uint16_t>(c.D(2 * j + 1) << 8 | c.D(2 * j));
        // The cast to int16_t keeps the sign through the shift: w = 0xFFF0 gives -1 and 0x7FF0
        // gives 2047. Bit 0 of the word is the flag.
        const int value = static_cast<int16_t>(w) >> 4;  // signed 12 bits in bits 4..15
        AppendPercentColumn(c, value, c.ap.mwbits11, (w & 1) != 0, 14, s);
        s.append(10, ' ');
    }
}

void AppendMwText(const Decoding& c, std::string& s) {
    const int lg = c.h.lg;
    // With the ueb17 setting, classes 6 and 7 show four 11-bit words from bytes 0 to 7. Byte 8
    // follows as its top 2 bits, then its low 6 bits as a number with text 210.
    if (c.ap.ueb17 == 1 && (lg == 6 || lg == 7)) {
        const int d8 = c.D(8);
        AppendMw11Values(c, s);
        AppendRight(s,
                    Bits(c.av, static_cast<uint32_t>(d8 >> 6), 2) + NumberRight(d8 & 63, 4) +
                        Txt(c.texts(), kUeb17StatusText),
                    12);
        return;
    }
    if (lg % 2 == 0) {
        AppendMw11Values(c, s);
        return;
    }
    // In odd classes the last data byte holds one sign bit per earlier byte. lgi 9 gives 1 value
    // byte, 36 gives 4 and 72 gives 8, with the signs in byte n.
    const int n = (c.lgi - 1) / 8;
    const int signs = c.D(n);
    for (int i = 0; i < n; ++i) {
        // A set sign bit makes the byte negative: 200 becomes -56.
        const int value = ((signs >> i) & 1) != 0 ? c.D(i) - 256 : c.D(i);
        AppendPercentColumn(c, value, c.ap.mwbits8, false, 12, s);
    }
}

void AppendR1(int v, std::string& s) {
    const size_t from = s.size();
    AppendNumberRight(s, v, 0);
    s += "=$";
    s += HexByte(static_cast<uint8_t>(v));
    AlignRightFrom(s, from, 12);
}

void AppendHexBcdText(const Decoding& c, std::string& s) {
    for (int i = 0; i < c.lgi / 8; ++i) AppendR1(c.D(i), s);
    // A partial last byte shows only its low nibble, e.g. byte 4 & 0x0F when lgi is 36.
    if (c.lgi % 8 != 0) AppendR1(c.D(c.lgi / 8) & 0x0F, s);
}

void AppendCounterText(const Decoding& c, int typi, std::string& s) {
    const uint32_t v = c.Long(0);
    // The low 28 bits are the count. The top four bits go to text 578 in the order bit 31, 30, 29,
    // 28.
    const uint32_t count = v & 0x0FFFFFFF;
    s += "   ";
    if (typi == 17) {
        s += GroupedNumber(count, 9, c.seps.thousands);
    } else if (IsBcd(count)) {
        // The seven hexadecimal digits read as decimal ones.
        int64_t decimal = 0;
        // Takes the seven nibbles from the top down, so count 0x0123456 gives 123456.
        for (int shift = 24; shift >= 0; shift -= 4) decimal = decimal * 10 + ((count >> shift) & 15);
        s += GroupedNumber(decimal, 9, c.seps.thousands);
    } else {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%07X", count);
        s += Txt(c.texts(), kCounterHexText);
        s += digits;
    }
    s += c.Format(kCounterFlagsText, {v >> 31, (v >> 30) & 1, (v >> 29) & 1, (v >> 28) & 1});
}

void AppendLogischText(const Decoding& c, int typi, std::string& s) {
    const int da = c.h.da;
    const int lg = c.h.lg;
    const int nr = c.h.telNr;
    const TextList& texts = c.texts();
    // Bytes 2 and 3 hold the time in 10 ms units, and class 6 adds the high nibble of byte 4 as
    // milliseconds. For example, 0x12 and 0x34 give 46600 ms, and D(4) = 0x50 then adds 5.
    if (da == 0 && (lg == 5 || lg == 6) && nr < 512) {  // clock telegram
        int64_t ms = (c.D(3) * 256 + c.D(2)) * int64_t{10};
        if (lg == 6) ms += c.D(4) / 16;
        AppendBitsForDisplay(s, c.av, static_cast<uint32_t>(c.D(0)), 8);
        AppendBitsForDisplay(s, c.av, static_cast<uint32_t>(c.D(1)), 8);
        s += R2(c, ms);
        AppendBitsForDisplay(s, c.av, static_cast<uint32_t>(c.D(4) & 15), 4);
        return;
    }
    // A 32-bit mask where each set bit n lists station n: 0x00000005 gives " 0 2". A zero mask
    // gives text 227.
    if ((da == 0 || da == 3) && lg == 4 && (nr == 781 || nr == 1016 || nr == 1020)) {
        const uint32_t list = c.Long(0);
        if (list == 0) {
            s += Txt(texts, kEmptyStationListText);
            return;
        }
        s += "  ";
        for (int n = 0; n < 32; ++n) {
            if (((list >> n) & 1) != 0) {
                s += ' ';
                s += std::to_string(n);
            }
        }
        return;
    }
    // Telegram numbers 512 to 1015 with a data kind and a data class take the measured-value
    // rendering, even when Logisch was chosen.
    if (nr >= 512 && nr <= 1015 && da != 0 && lg != 0 && lg != 2) {
        AppendMwText(c, s);
        return;
    }
    if (da == 0) {
        const int d0 = c.D(0);
        const int d1 = c.D(1);
        if (nr == 513 && lg == 2) {
            s += "   ";
            s += Bits(c.av, static_cast<uint32_t>(d0 >> 5), 3);
            s += Txt(texts, kTelNr513Text);
            s += std::to_string(d0 & 31);
            return;
        }
        if (nr == 515 && lg == 6) {
            s += c.Format(kTelNr515Text, {d0 >> 7, d0 & 127, d1, c.D(2), c.D(3), c.D(4)});
            return;
        }
        if (nr == 767 && lg == 4) {
            // A 10-bit number from the low two bits of byte 1 and byte 0: d1 = 0x03 and d0 = 0xFF
            // give 1023.
            s += c.Format(kTelNr767Text, {(d1 & 3) * 256 + d0, (d1 >> 2) & 7, d1 >> 7, (d1 >> 6) & 1});
            AppendStatusPair(c, c.D(2), c.D(3), s);
            return;
        }
        if (nr == 770 && lg == 6) {
            s += c.Format(kTelNr770Text, {d0, d1, c.D(2), c.D(3), c.D(4), c.D(5)});
            return;
        }
        if (nr == 770 && (lg == 0 || lg == 4)) {
            // Bytes 0 and 1 give a duration in 10 ms units.
            s += R2(c, (d1 * 256 + d0) * int64_t{10});
            return;
        }
    }
    if (typi == 19 && da == 1 && lg == 0) {
        int bits = 0;
        // Parity counts the set bits of six raw frame bytes from av.ofs on, not the data bytes.
        // The total picks the even or odd text.
        for (int j = 0; j < 6; ++j) bits += BitCount(FrameByte(c.te, c.av.ofs + j));
        AppendStatusPair(c, c.D(0), c.D(1), s);
        s += Txt(texts, bits % 2 == 0 ? kEvenBitsText : kOddBitsText);
        return;
    }
    if (typi == 15 && (da == 1 || da == 3) && lg == 4) {
        for (int i = 0; i < 4; ++i) {
            const int b = c.D(i);
            // Each of the four bytes shows its top 2 bits, then its low 6 bits passed twice to
            // text 581.
            AppendRight(s, Bits(c.av, static_cast<uint32_t>(b >> 6), 2) + c.Format(kType15Text, {b & 63, b & 63}),
                        12);
        }
        return;
    }
    if ((typi == 16 || typi == 17) && (da == 1 || da == 3) && lg == 4) {
        AppendCounterText(c, typi, s);
        return;
    }
    // Any telegram that no case above matched shows as plain bits.
    AppendBitText(c, s);
}

void AppendDataText(const Decoding& c, int format, int typi, std::string& s) {
    switch (format) {
        case kBit: AppendBitText(c, s); break;
        case kLogisch: AppendLogischText(c, typi, s); break;
        case kMw: AppendMwText(c, s); break;
        case kHexBcd: AppendHexBcdText(c, s); break;
        default: break;
    }
}

// Direction, station and 4-bit code, then text 251 + code. Code 0 sent to a station other than
// av.globst also gets text 273.
void AppendShortTelegramLine(const T_AllgVar& av, const T_Telegramm& te, const TelHeader& h, std::string& s) {
    const TextList& texts = av.TxtList;
    s += DirectionName(texts, te.ek);
    AppendNumberRight(s, h.st, 8);
    AppendNumberRight(s, h.code, 5);
    s += ' ';
    s += Txt(texts, kShortCodeText + h.code);
    if (h.code == 0 && h.st != av.globst) s += Txt(texts, kShortNotBroadcastText);
}

// The head of the decoded line, with room for the data behind it.
void AppendPrefix(const TextList& texts, const T_Telegramm& te, const TelHeader& h, std::string& s) {
    s += DirectionName(texts, te.ek);
    s += "    ";
    s += Txt(texts, kTgeText + h.tge);
    // When te.ofs is set, the station column stays blank but keeps its width.
    if (te.ofs != 0) s += "   ";
    else AppendNumberRight(s, h.st, 3);
    AppendNumberRight(s, h.telNr, 5);
    s += Txt(texts, kDaText + h.da);
    s += ' ';
    s += Txt(texts, kUebText + h.ueb);
    AppendNumberRight(s, h.tfk, 3);
    AppendNumberRight(s, h.sys, 3);
    AppendNumberRight(s, h.lg, 2);
}

}  // namespace

TelHeader ReadTelHeader(const T_AllgVar& av, const T_AllgPar& ap, const T_Telegramm& te) {
    TelHeader h;
    h.st = te.st;
    // Frames without a header take both header bytes from positions 1 and 2 of an accepted fixed
    // frame, else from av.ofs on. Only st, tge and code are set; the rest stay 0. For example, h1
    // = 0x05 and h0 = 0x80 give code 11.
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
    // The masks keep the data kind to 0..3, the number to 0..1023 and the length class to 0..7.
    h.da = te.da & 3;
    h.telNr = te.tnr & 1023;
    h.lg = te.sl & 7;
    return h;
}

int DataBitCount(int lengthClass) {
    static constexpr int kBits[8] = {16, 16, 9, 9, 36, 36, 72, 72};
    // Masking keeps any int inside the table: class 13 reads entry 5, giving 36 bits.
    return kBits[lengthClass & 7];
}

std::string DecodedTelLine(const T_AllgVar& av, const T_AllgPar& ap, const T_Einst& einst,
                           T_TeleAusgabe& ta, int k) {
    std::string line;
    AppendDecodedTelLine(av, ap, einst, ta, k, line);
    return line;
}

void AppendDecodedTelLine(const T_AllgVar& av, const T_AllgPar& ap, const T_Einst& einst, T_TeleAusgabe& ta,
                          int k, std::string& out) {
    // Emits the rest saved by the last k = 0 call, indented by ta.lgadr, which is then the prefix
    // width.
    if (k == 1) {
        if (ta.ExpStr.empty()) return;
        out.append(static_cast<size_t>(std::max(ta.lgadr, 0)), ' ');
        out += ta.ExpStr;
        return;
    }
    if (k != 0) return;
    // Cleared first, so a k = 1 call after an unsplit line writes nothing.
    ta.ExpStr.clear();
    const TelHeader h = ReadTelHeader(av, ap, ta.te);
    if (h.isShort) {
        AppendShortTelegramLine(av, ta.te, h, out);
        return;
    }
    const Decoding c{av, ap, ta.te, h, DataBitCount(h.lg), ProgramSeparators(einst)};
    // out may already hold text, so every offset below counts from start.
    const size_t start = out.size();
    AppendPrefix(av.TxtList, ta.te, h, out);
    const size_t dataStart = out.size();
    AppendDataText(c, einst.format, ta.te.typi, out);
    // The view is taken only after all appends, since appending may move out's buffer.
    const std::string_view line(out.data() + start, out.size() - start);
    const int dataLength = static_cast<int>(Utf8Length(line.substr(dataStart - start)));
    ta.lgadr = dataLength;
    if (h.lg != 6 && h.lg != 7) return;
    const int length = static_cast<int>(Utf8Length(line.substr(0, dataStart - start))) + dataLength;
    if (length > kSplitLength) {
        const size_t cut = Utf8Offset(line, kSplitAt);
        ta.ExpStr.assign(line.substr(cut));
        ta.lgadr = length - dataLength;
        out.resize(start + cut);
    }
}

}  // namespace vt8
