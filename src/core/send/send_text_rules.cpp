/*
 * Converts send definitions to and from editor texts: the free payloads of the bit, byte and
 * impulse types, and the type and information cells of list rows. Each payload kind has a pair of
 * functions, one turning te.daten and te.anz into text and one parsing text back into them.
 * FreePayloadText and ReadFreePayload choose the pair by type, and SwitchFreePayload reads under
 * the old type before showing under the new one. Bit and byte payloads share the same storage with
 * anz counting bits, while impulse payloads keep anz uint16 values in daten. The payload readers
 * skip characters they cannot use instead of failing, whereas ReadInfoPart refuses the whole text
 * when any value is bad.
 */
#include "core/send/send_text_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/foundation/conversions.h"
#include "core/foundation/shared_routines.h"
#include "core/foundation/telegram_fields.h"
#include "core/foundation/text_encoding.h"
#include "core/send/impulse_values.h"
#include "core/send/send_objects.h"

namespace vt8 {

namespace {

// The name of type t is catalogue text kTypeNameText + t.
constexpr int kTypeNameText = 50;
// Values of the information part that begin with one of these are bit patterns.
constexpr std::string_view kInfoStartChars = "-+$$.I";

// Only blank and tab count, so Trim keeps line breaks.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// A result of -1 marks a character that is no hex digit; ReadBytePayload uses it both to skip such
// characters and to end a byte after a single digit.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A payload count that may come from a file, held to what daten holds.
int PayloadBytesOfBits(int32_t anz) { return std::clamp((anz + 7) / 8, 0, kPayloadBytes); }

// Value i sits in bytes 2i and 2i+1 of daten, and memcpy reads it without relying on alignment
// inside the packed record. i must stay below kImpulseValuesStored (132), which callers keep by
// clamping anz.
uint16_t ImpulseValue(const T_SeTe& te, int i) {
    uint16_t v;
    std::memcpy(&v, te.daten + 2 * i, sizeof v);
    return v;
}

void SetImpulseValue(T_SeTe& te, int i, uint16_t v) { std::memcpy(te.daten + 2 * i, &v, sizeof v); }

// A line break goes only between lines, so the text never ends with one.
void AddLine(std::string& text, const std::string& line) {
    if (!text.empty()) text += '\n';
    text += line;
}

// The low k bits of a byte, most significant first.
std::string LowBits(uint8_t byte, int k) {
    // Example: byte 5 with k 3 gives "101".
    std::string s;
    for (int bit = k - 1; bit >= 0; --bit) s += (byte >> bit) & 1 ? '1' : '0';
    return s;
}

// A value of the information part: a bit pattern or an integer of int32 range.
// A counter reading is shown in decimal and may have 8 digits, so for it only
// the leading bit character makes a bit pattern.
std::optional<int64_t> InfoValue(const TextList& texts, std::string_view word, bool counterReading) {
    const size_t pos = kInfoStartChars.find(word.front());
    if ((pos != std::string_view::npos && pos + 1 >= 5) || (word.size() == 8 && !counterReading)) {
        const BitsRead bits = ReadBits(texts, word);
        if (!bits.ok) return std::nullopt;
        return bits.value;
    }
    // Any other word must be a decimal integer of int32 range; if ParseInt refuses it, the whole
    // value fails.
    const std::optional<int32_t> v = ParseInt(word);
    if (!v) return std::nullopt;
    return *v;
}

constexpr int kCounterType = 16;
// For these types the last information byte holds the sign bits of the bytes before it.
bool IsSignedType(int t) { return t == 7 || t == 8 || t == 9 || t == 19 || t == 20 || t == 21; }
bool IsTwelveBitType(int t) { return t == 10 || t == 11 || t == 17; }

}  // namespace

// ---- free payload -------------------------------------------------------------

std::string BitPayloadText(const T_SeTe& te) {
    // anz counts bits and may come from a file, so it is held to 0..2112. Each line shows one
    // byte, padded to eight characters and split 4 + 4 by a blank; the last line shows only the
    // byte's low anz % 8 bits. Example: anz 11 with daten {0xA5, 0x05} gives "1010 0101", then
    // "101" padded.
    const int bits = std::clamp(te.anz, 0, kPayloadBits);
    std::string text;
    for (int p = 0; p < bits; p += 8) {
        std::string line = PadRight(LowBits(te.daten[p / 8], std::min(8, bits - p)), 8);
        line.insert(4, 1, ' ');
        AddLine(text, line);
    }
    return text;
}

void ReadBitPayload(std::string_view text, T_SeTe& te) {
    // Bits are shifted in most significant first, and every character other than 0 and 1 is
    // skipped. A last partial byte keeps its k bits at the low end, as LowBits shows them.
    // Example: "1010 0101 101" gives daten {0xA5, 0x05} and anz 11.
    int full = 0;
    int k = 0;
    uint8_t byte = 0;
    for (char c : text) {
        if (c != '0' && c != '1') continue;
        if (full == kPayloadBytes) break;
        byte = static_cast<uint8_t>(byte << 1 | (c == '1'));
        if (++k == 8) {
            te.daten[full++] = byte;
            byte = 0;
            k = 0;
        }
    }
    // k is above 0 only while full is below 264, because the break comes before a bit is added, so
    // this write stays inside daten.
    if (k > 0) te.daten[full] = byte;
    te.anz = 8 * full + k;
}

std::string BytePayloadText(const T_SeTe& te) {
    // Bits round up to bytes, so anz 13 shows two bytes. Each line holds ten bytes, each followed
    // by a blank; with anz 0 the text is empty.
    const int n = PayloadBytesOfBits(te.anz);
    std::string text;
    std::string line;
    for (int i = 0; i < n; ++i) {
        line += HexByte(te.daten[i]) + ' ';
        if (i % 10 == 9 || i == n - 1) {
            AddLine(text, line);
            line.clear();
        }
    }
    return text;
}

void ReadBytePayload(std::string_view text, T_SeTe& te) {
    // Two adjacent hex digits make one byte, and a digit not followed by another stands alone.
    // Example: "A 1F" gives {0x0A, 0x1F} and "ABC" gives {0xAB, 0x0C}, each with anz 16. Bytes
    // past 264 are ignored.
    int n = 0;
    for (size_t i = 0; i < text.size() && n < kPayloadBytes; ++i) {
        const int high = HexValue(text[i]);
        if (high < 0) continue;
        const int low = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
        if (low < 0) {
            te.daten[n++] = static_cast<uint8_t>(high);
        } else {
            te.daten[n++] = static_cast<uint8_t>(high << 4 | low);
            ++i;
        }
    }
    te.anz = 8 * n;
}

std::string ImpulsePayloadText(const TextList& texts, const NumberSeparators& separators, const T_SeTe& te) {
    // Each line holds eight values. A value flagged kImpulseExplicit shows its duration; the
    // others show only 0 or 1 by kImpulseOne, so the polarity flag is not shown and is rebuilt
    // when the text is read.
    const int n = std::clamp(te.anz, 0, kImpulseValuesStored);
    std::string text;
    std::string line;
    for (int i = 0; i < n; ++i) {
        const uint16_t v = ImpulseValue(te, i);
        if (v & kImpulseExplicit)
            line += ImpulseDurationText(texts, v, separators);
        else
            line += v & kImpulseOne ? '1' : '0';
        line += ' ';
        if (i % 8 == 7 || i == n - 1) {
            AddLine(text, line);
            line.clear();
        }
    }
    return text;
}

std::string BuiltImpulseText(const T_SeTe& te, int lockTime) {
    // Shows a bit payload in the impulse editor's form: each bit is followed by a blank, the line
    // is padded on the left to 16 characters and split after eight, so a full byte shows as two
    // groups of four. The lock time is added as the last line.
    const int bits = std::clamp(te.anz, 0, kPayloadBits);
    std::string text;
    for (int p = 0; p < bits; p += 8) {
        std::string line;
        for (char c : LowBits(te.daten[p / 8], std::min(8, bits - p))) {
            line += c;
            line += ' ';
        }
        line = PadLeft(line, 16);
        line.insert(8, 1, ' ');
        AddLine(text, line);
    }
    AddLine(text, std::to_string(lockTime));
    return text;
}

ImpulseInput ImpulseInputOf(const T_ComVar& channel1) {
    return {channel1.se.imp0, channel1.se.imp1, channel1.bp.pdm[1][4]};
}

void ReadImpulsePayload(std::string_view text, const ImpulseInput& in, T_SeTe& te) {
    std::string s(text);
    // Commas become dots so that a decimal comma parses, since from_chars only takes a dot.
    std::replace(s.begin(), s.end(), ',', '.');
    int anz = 0;
    size_t i = 0;
    // At most 125 values are read, below the 132 that daten holds; further words are ignored.
    while (i < s.size() && anz < kImpulseValuesMax) {
        // Blanks, line breaks and other control characters end a word.
        if (static_cast<unsigned char>(s[i]) <= ' ') {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < s.size() && static_cast<unsigned char>(s[end]) > ' ') ++end;
        const std::string_view word(s.data() + i, end - i);
        i = end;

        uint16_t flags = 0;
        double ms;
        if (word == "0") {
            ms = in.imp0;
        } else if (word == "1") {
            ms = in.imp1;
            flags = kImpulseOne;
        } else {
            const auto r = std::from_chars(word.data(), word.data() + word.size(), ms, std::chars_format::fixed);
            // A word that is not wholly a finite fixed-point number is skipped and stores nothing.
            // Accepted durations are held to 0.05..2000 ms.
            if (r.ec != std::errc() || r.ptr != word.data() + word.size() || !std::isfinite(ms)) continue;
            ms = std::clamp(ms, 0.05, 2000.0);
            flags = kImpulseExplicit;
        }
        // Polarity alternates over the stored values. With lock flank 0 the values at even
        // positions (first, third, ...) get kImpulsePolarity; otherwise the odd positions get it.
        // Skipped words do not count.
        if ((anz + (in.lockFlank == 0 ? 1 : 0)) % 2 == 1) flags |= kImpulsePolarity;
        SetImpulseValue(te, anz++, static_cast<uint16_t>(flags | EncodeImpulseDuration(ms)));
    }
    te.anz = anz;
}

std::string FreePayloadText(const PayloadTextContext& c, int type, const T_SeTe& te) {
    // Any type other than 77 and 78 is shown as impulses.
    switch (type) {
        case kTypeBits: return BitPayloadText(te);
        case kTypeBytes: return BytePayloadText(te);
        default: return ImpulsePayloadText(c.texts, c.separators, te);
    }
}

void ReadFreePayload(const PayloadTextContext& c, int type, std::string_view text, T_SeTe& te) {
    switch (type) {
        case kTypeBits: ReadBitPayload(text, te); break;
        case kTypeBytes: ReadBytePayload(text, te); break;
        default: ReadImpulsePayload(text, c.impulses, te); break;
    }
}

std::string SwitchFreePayload(const PayloadTextContext& c, int from, std::string_view text, int to, T_SeTe& te) {
    // The text is first read under the old type, so te holds what was entered before it is shown
    // in the new form.
    ReadFreePayload(c, from, text, te);
    const bool fromImpulses = from >= kTypeImpulses;
    const bool toImpulses = to >= kTypeImpulses;
    // te keeps the bit payload here; only the text shown is in impulse form, ending with the lock
    // time.
    if (!fromImpulses && toImpulses) return BuiltImpulseText(te, c.lockTime);
    if (fromImpulses && !toImpulses) {
        // The impulses entered as "0" and "1" are the bits; explicit durations are pauses.
        std::string bits;
        // Example: the values 1, 3.5 and 0 give the bits "10", so anz becomes 2.
        for (int i = 0; i < std::clamp(te.anz, 0, kImpulseValuesStored); ++i) {
            const uint16_t v = ImpulseValue(te, i);
            if (!(v & kImpulseExplicit)) bits += v & kImpulseOne ? '1' : '0';
        }
        ReadBitPayload(bits, te);
    }
    // Between bits and bytes nothing is converted, because both keep anz in bits; the same daten
    // is only shown in the other form.
    return FreePayloadText(c, to, te);
}

void TakePayloadFromFrame(const T_Telegramm& built, int ofs, T_SeTe& te) {
    // built.lg is held to the frame buffer. With ofs above 4 the bytes before ofs are skipped and
    // anz comes from the frame's dlg; otherwise the whole frame is taken and anz is its byte count
    // times 8. Example: lg 10 with ofs 6 copies bytes 6..9 and anz = dlg, while ofs 0 copies 10
    // bytes with anz 80.
    const int lg = std::clamp<int>(built.lg, 0, static_cast<int>(sizeof built.b));
    int from = 0;
    if (ofs > 4) {
        from = std::min(ofs, lg);
        te.anz = std::min<int>(built.dlg, kPayloadBits);
    } else {
        te.anz = std::min(lg, kPayloadBytes) * 8;
    }
    const int n = std::min(lg - from, kPayloadBytes);
    std::memcpy(te.daten, built.b + from, static_cast<size_t>(n));
}

// ---- list table cells -------------------------------------------------------------

std::string TypeCellText(const TextList& texts, int typ) {
    const std::string& name = Txt(texts, kTypeNameText + typ);
    const size_t from = Utf8Offset(name, 1);
    return name.substr(from, Utf8Offset(name, 5) - from);
}

std::optional<int> ReadTypeCell(const TextList& texts, std::string_view text) {
    const std::string_view s = Trim(text);
    if (s.empty()) return std::nullopt;
    // A cell that starts with a digit is a type number 0..76; the free types 77..79 cannot be
    // entered this way and give nothing.
    if (IsDecimalDigit(static_cast<unsigned char>(s.front()))) {
        const std::optional<int32_t> v = ParseInt(s);
        if (!v || *v < 0 || *v >= kOrdinaryTypes) return std::nullopt;
        return *v;
    }
    // Type codes count from 1, the rows' types from 0.
    const int code = ParseTypeCode(texts, s);
    // A code of 0 means the text was not recognized.
    if (code == 0) return std::nullopt;
    return code - 1;
}

std::string InfoPartText(const T_SeObj& o) {
    // lg 4 gives n = 5. Signed types show n - 1 values, and a byte counts as negative when its bit
    // in the last byte is set. Example: b = {10, 200, 0, 0, 0x02} shows "10 -56 0 0 ".
    const int n = InfoByteCount(o.lg);
    const uint8_t* b = o.b;
    std::string text;
    if (IsSignedType(o.typ)) {
        for (int i = 0; i <= n - 2; ++i) {
            const int v = b[i] - ((b[n - 1] >> i) & 1 ? 256 : 0);
            text += std::to_string(v) + ' ';
        }
    } else if (IsTwelveBitType(o.typ)) {
        // Each value sits in the top 12 bits of a pair stored low byte first; the int16 cast and
        // the division by 16 keep its sign. Example: 0x30, 0xFF make 0xFF30, shown as -13. The
        // last byte follows in hex.
        for (int i = 0; i < (n - 1) / 2; ++i) {
            const auto word = static_cast<int16_t>((b[2 * i] | b[2 * i + 1] << 8) & 0xFFF0);
            text += std::to_string(word / 16) + ' ';
        }
        text += '$' + HexByte(b[n - 1]);
    } else if (o.typ == kCounterType) {
        // The low 28 bits of B1..B4 are shown in decimal, then the high nibble of B4 as a hex
        // byte.
        const uint32_t v = (b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24) & 0x0FFFFFFF;
        text += std::to_string(v) + " $" + HexByte(b[3] & 0xF0);
    } else {
        // Every other type shows each information byte in hex.
        for (int i = 0; i < n; ++i) text += '$' + HexByte(b[i]) + ' ';
    }
    return text;
}

bool ReadInfoPart(const TextList& texts, std::string_view text, T_SeObj& o) {
    // Values left out stay 0, so a short text clears the remaining bytes; words after the ninth
    // are ignored.
    int64_t v[9] = {};
    int count = 0;
    std::string_view rest = Trim(text);
    // An empty text is refused; it leaves the bytes as they are.
    if (rest.empty()) return false;
    while (!rest.empty() && count < 9) {
        size_t end = 0;
        while (end < rest.size() && !IsBlank(rest[end])) ++end;
        const bool counterReading = o.typ == kCounterType && count == 0;
        const std::optional<int64_t> value = InfoValue(texts, rest.substr(0, end), counterReading);
        // Every word is parsed before any byte is written, so a bad word leaves o.b unchanged.
        if (!value) return false;
        v[count++] = *value;
        rest = Trim(rest.substr(end));
    }

    const int n = InfoByteCount(o.lg);
    uint8_t* b = o.b;
    if (IsSignedType(o.typ)) {
        uint8_t signs = 0;
        for (int i = 0; i <= n - 2; ++i) {
            // Each value keeps its low eight bits, and a negative value also sets its bit in the
            // last byte. Example: "-56" stores 200 with sign bit 0, which reads back as -56.
            b[i] = static_cast<uint8_t>(v[i]);
            if (v[i] < 0) signs = static_cast<uint8_t>(signs | 1 << i);
        }
        b[n - 1] = signs;
    } else if (IsTwelveBitType(o.typ)) {
        // As shown: (n - 1) / 2 words, then byte n - 1. With two bytes that is
        // the last byte alone, which keeps the shown text reading back the same.
        const int words = (n - 1) / 2;
        for (int i = 0; i < words; ++i) {
            // Each value is moved into the top 12 bits and stored low byte first. Example: -13
            // gives 0xFF30, stored as 0x30, 0xFF.
            const auto word = static_cast<uint32_t>(v[i] * 16);
            b[2 * i] = static_cast<uint8_t>(word);
            b[2 * i + 1] = static_cast<uint8_t>(word >> 8);
            if (v[i] < -2048 || v[i] > 2047) ++b[2 * i];
        }
        b[n - 1] = static_cast<uint8_t>(v[words]);
    } else if (o.typ == kCounterType) {
        // The first value gives the 28-bit counter over B1..B4. The high nibble of the second
        // value is ORed into B4, matching the "$" byte that InfoPartText shows.
        const auto counter = static_cast<uint32_t>(v[0]) & 0x0FFFFFFF;
        for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(counter >> (8 * i));
        b[3] = static_cast<uint8_t>(b[3] | (v[1] & 0xF0));
    } else {
        // Each value fills one byte and keeps its low eight bits, so 300 stores 44.
        for (int i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(v[i]);
    }
    return true;
}

}  // namespace vt8
