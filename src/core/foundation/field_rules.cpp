/*
 * Checks the text typed into an entry field against its FieldRule, turning accepted text into a
 * number and refused text into a catalogue message. Check chooses a reader by the rule's kind:
 * NumberInRange for integers, tenths, a byte or bit pattern, or a station list. When the reader
 * gives nothing, Check builds the refusal with EntryError from the same rule. RuleAllows and
 * RuleText go the other way, judging a stored value and writing it in the form the field shows.
 */
#include "core/foundation/field_rules.h"

#include <charconv>
#include <cmath>
#include <string>

#include "core/foundation/conversions.h"
#include "core/foundation/text_format.h"

namespace vt8 {

namespace {

constexpr int kTextNotAllowed = 1431;
constexpr int kTextIntegerRange = 1490;
constexpr int kTextTenthsRange = 1432;
constexpr int kTextByte = 1433;
constexpr int kTextBinary = 1434;
constexpr int kTextStations = 1435;
constexpr int kByteEntryStartText = 29;
constexpr int kMaxBinaryDigits = 8;

// Only blanks and tabs are trimmed; any other whitespace stays and makes the entry fail.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A decimal number with "." or "," as its point, in tenths (halves to even);
// nothing when it is no number or lies outside low..high tenths.
std::optional<int32_t> ReadTenths(std::string_view text, int32_t low, int32_t high) {
    // A comma is accepted as the decimal point, so '2,5' reads as 2.5, that is 25 tenths.
    std::string s(Trim(text));
    for (char& c : s)
        if (c == ',') c = '.';
    double v = 0;
    // chars_format::fixed refuses exponents such as '1e3', and the check below requires the whole
    // text to be consumed.
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    // A hair of tolerance keeps 2.2 and 25.6 inside whatever the binary fraction does.
    const double tenths = v * 10;
    if (tenths < low - 1e-6 || tenths > high + 1e-6) return std::nullopt;
    // nearbyint uses the current rounding mode, to even by default: 0.25 gives 2.5 tenths and so
    // 2.
    return static_cast<int32_t>(std::nearbyint(tenths));
}

std::optional<int32_t> ReadBinary(const TextList& texts, std::string_view text) {
    const std::string_view s = Trim(text);
    // More than 8 characters cannot be a byte pattern and are refused before reading.
    if (s.empty() || s.size() > kMaxBinaryDigits) return std::nullopt;
    const BitsRead r = ReadBits(texts, s);
    if (!r.ok) return std::nullopt;
    return static_cast<int32_t>(r.value);
}

}  // namespace

std::string EntryError(const TextList& texts, const FieldRule& rule) {
    std::string why;
    switch (rule.kind) {
        case EntryKind::Integer: why = FormatText(Txt(texts, kTextIntegerRange), {rule.low, rule.high}); break;
        case EntryKind::Tenths:
            // The limits are shown in units, so low 0 and high 256 appear as 0 and 25.6.
            why = FormatText(Txt(texts, kTextTenthsRange), {rule.low / 10.0, rule.high / 10.0});
            break;
        case EntryKind::Byte: why = Txt(texts, kTextByte); break;
        case EntryKind::Binary: why = Txt(texts, kTextBinary); break;
        case EntryKind::Stations: why = FormatText(Txt(texts, kTextStations), {rule.low, rule.high}); break;
        // Text has no explanation of its own; its refusal is text 1431 with an empty insert.
        case EntryKind::Text: break;
    }
    return FormatText(Txt(texts, kTextNotAllowed), {why});
}

namespace {

EntryCheck Check(const TextList& texts, const T_AllgVar* av, const FieldRule& rule, std::string_view text) {
    EntryCheck c;
    std::optional<int32_t> v;
    // A copy, so the Stations case can show av's current station limits in the error instead of
    // the rule's own low and high.
    FieldRule shown = rule;
    switch (rule.kind) {
        case EntryKind::Integer: v = NumberInRange(Trim(text), rule.low, rule.high); break;
        case EntryKind::Tenths: v = ReadTenths(text, rule.low, rule.high); break;
        case EntryKind::Byte: v = ReadByteEntry(texts, text); break;
        case EntryKind::Binary: v = ReadBinary(texts, text); break;
        case EntryKind::Stations: {
            T_StatNr st{};
            // The value is the count of stations read; without av every station entry is refused.
            if (av && ParseStationList(*av, text, st)) v = st.anz;
            if (av) {
                shown.low = av->globst + 1;
                shown.high = av->mskst;
            }
            break;
        }
        case EntryKind::Text: v = 0; break;
    }
    if (v) {
        c.ok = true;
        c.value = *v;
    } else {
        c.error = EntryError(texts, shown);
    }
    return c;
}

}  // namespace

EntryCheck CheckEntry(const T_AllgVar& av, const FieldRule& rule, std::string_view text) {
    return Check(av.TxtList, &av, rule, text);
}

EntryCheck CheckEntry(const TextList& texts, const FieldRule& rule, std::string_view text) {
    return Check(texts, nullptr, rule, text);
}

bool RuleAllows(const FieldRule& rule, int32_t value) {
    switch (rule.kind) {
        case EntryKind::Integer:
        case EntryKind::Tenths: return value >= rule.low && value <= rule.high;
        case EntryKind::Byte:
        case EntryKind::Binary: return value >= 0 && value <= 255;
        case EntryKind::Stations:
        case EntryKind::Text: return true;
    }
    // Reached only for a value outside the enumeration.
    return false;
}

std::string RuleText(const T_AllgVar& av, const FieldRule& rule, int32_t value) {
    switch (rule.kind) {
        case EntryKind::Tenths: {
            // Sign and magnitude are written separately so that -5 tenths shows as '-0.5';
            // dividing the signed value would give '0' and lose the sign.
            const int32_t a = value < 0 ? -value : value;
            return (value < 0 ? "-" : "") + std::to_string(a / 10) + "." + std::to_string(a % 10);
        }
        case EntryKind::Byte:
        // Only the low 8 bits are shown.
        case EntryKind::Binary: return ByteEntryText(av, value & 255);
        default: return std::to_string(value);
    }
}

const FieldRule* FindRule(std::span<const FieldRule> table, std::string_view name) {
    // The first match wins when names repeat.
    for (const FieldRule& r : table)
        if (r.name == name) return &r;
    return nullptr;
}

std::optional<int> ReadByteEntry(const TextList& texts, std::string_view text) {
    const std::string_view s = Trim(text);
    if (s.empty()) return 0;
    // pos is 0-based, so pos + 1 >= 5 picks the 1-based positions 5 and on. Any 8-character entry
    // is also read as bits, so '12345678' is never taken as a number.
    const size_t pos = Txt(texts, kByteEntryStartText).find(s.front());
    if ((pos != std::string::npos && pos + 1 >= 5) || s.size() == 8) {
        const BitsRead bits = ReadBits(texts, s);
        // The text may be longer than 8 characters here, so a pattern worth more than 255 is
        // refused explicitly.
        if (!bits.ok || bits.value > 255) return std::nullopt;
        return static_cast<int>(bits.value);
    }
    const std::optional<int32_t> v = ParseInt(s);
    if (!v || *v < 0 || *v > 255) return std::nullopt;
    return *v;
}

std::string ByteEntryText(const T_AllgVar& av, int value) { return Bits(av, static_cast<uint32_t>(value), 8); }

}  // namespace vt8
