/*
 * Converts between texts and numbers for entry fields, station lists and bit displays, and builds
 * the items of two choice lists. Integer input goes through ParseInt, which reads decimal numbers
 * and hexadecimal ones with a "$" or "0x" prefix. ParseNumbers finds all numbers in free text and
 * also accepts the hexadecimal mark from T_AllgVar. ParseStationList turns those numbers into a
 * T_StatNr ended by the broadcast number. Most functions take the list separator, hexadecimal
 * mark, bit characters or station limits from T_AllgVar, so their results follow those fields.
 * Loops over a station list use StationCount, which clamps the stored count.
 */
#include "core/foundation/conversions.h"

#include <algorithm>
#include <bit>

namespace vt8 {

namespace {

// The send list choice: "none", then the names of lists 1..14.
constexpr int kNoListText = 267;
// Lists 1..14 use texts 253..266, so SendListChoiceItems gives 15 items whose index matches listnr
// 0..14.
constexpr int kFirstListText = 253;
constexpr int kLastListText = 266;

// Blanks and tabs are trimmed at both ends only; inner ones remain and make ParseInt fail.
std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string RightAligned(std::string s, size_t width) {
    // A text that is already as wide or wider is returned unchanged, not cut.
    if (s.size() < width) s.insert(0, width - s.size(), ' ');
    return s;
}

}  // namespace

std::optional<int32_t> ParseInt(std::string_view text) {
    // The optional sign comes first, then "$" or "0x"/"0X" for hexadecimal, else decimal. " -$1F "
    // gives -31, while "12 3", "$", "-" and "$-1" give nullopt.
    std::string_view s = TrimBlanks(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (!s.empty() && s.front() == '$') {
        base = 16;
        s.remove_prefix(1);
    } else if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty()) return std::nullopt;
    // The magnitude may reach 2^31 only for a negative number.
    const int64_t limit = negative ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
    int64_t magnitude = 0;
    for (char c : s) {
        const int d = HexDigitValue(c);
        // Digits are checked against the base, so hexadecimal letters without a prefix, as in
        // "1A", fail.
        if (d < 0 || d >= base) return std::nullopt;
        magnitude = magnitude * base + d;
        // The magnitude is checked after every digit, so the int64 never overflows. "$FFFFFFFF"
        // fails rather than wrapping to -1, and "-2147483648" is the lowest value accepted.
        if (magnitude > limit) return std::nullopt;
    }
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

std::optional<int32_t> NumberInRange(std::string_view text, int32_t low, int32_t high) {
    const auto value = ParseInt(text);
    if (!value) return std::nullopt;
    // low == high switches the range check off: NumberInRange(t, 0, 0) accepts any integer.
    if (low != high && (*value < low || *value > high)) return std::nullopt;
    return value;
}

std::string JoinList(const T_AllgVar& av, std::span<const int32_t> values) {
    std::string out;
    // Every value is followed by the separator, the last one too: {1, 2} with tz ',' gives "1,2,".
    for (int32_t v : values) {
        out += std::to_string(v);
        out += av.tz;
    }
    return out;
}

int CountSeparators(const T_AllgVar& av, std::string_view text) {
    return static_cast<int>(std::count(text.begin(), text.end(), av.tz));
}

std::string TakeField(std::string& text, char sep) {
    const size_t pos = text.find(sep);
    std::string field;
    if (pos == std::string::npos) {
        // Without a separator the whole rest is the field and text is left empty. Repeated calls
        // on "a,b" therefore give "a", "b", then "" from then on.
        field.swap(text);
    } else {
        field = text.substr(0, pos);
        text.erase(0, pos + 1);
    }
    return field;
}

std::string TakeTzField(const T_AllgVar& av, std::string& text) { return TakeField(text, av.tz); }

std::string Field(const T_AllgVar& av, std::string_view text, int k) {
    // k counts from 1, so Field(av, "a,b,c", 2) gives "b". k < 1 or a k past the last field gives
    // an empty text, the same as an empty field.
    if (k < 1) return {};
    size_t start = 0;
    for (int i = 1; i < k; ++i) {
        const size_t pos = text.find(av.tz, start);
        if (pos == std::string_view::npos) return {};
        start = pos + 1;
    }
    const size_t end = text.find(av.tz, start);
    return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

FoundNumbers ParseNumbers(const T_AllgVar& av, std::string_view text) {
    FoundNumbers found;
    std::string_view s = TrimBlanks(text);
    // The catalogue's prefix stands for "$" when it is not a digit itself.
    const bool translatePrefix = av.khex != '$' && HexDigitValue(av.khex) < 0;
    size_t i = 0;
    // At most kMaxStations numbers are taken; text after that is ignored without marking failure.
    while (i < s.size() && found.values.size() < kMaxStations) {
        // Any other character, '-' included, separates numbers, so "-5" reads as 5.
        if (!IsNumberChar(av, static_cast<uint8_t>(s[i]))) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < s.size() && IsNumberChar(av, static_cast<uint8_t>(s[end]))) ++end;
        std::string run(s.substr(i, end - i));
        // Example with khex '#': "#1F, 20" gives the runs "$1F" and "20", that is 31 and 20. A
        // mark inside a run, as in "1#2", makes ParseInt fail.
        if (translatePrefix && run.front() == av.khex) run.front() = '$';
        const auto value = ParseInt(run);
        if (!value) {
            // Parsing stops at the first bad run; numbers found before it stay in values.
            found.failed = true;
            break;
        }
        found.values.push_back(*value);
        i = end;
    }
    return found;
}

bool ParseStationList(const T_AllgVar& av, std::string_view text, T_StatNr& st) {
    const FoundNumbers found = ParseNumbers(av, text);
    // st is reset first, so no entry from an earlier list survives.
    st = T_StatNr{};
    bool allValid = !found.failed;
    for (int32_t n : found.values) {
        // Only numbers above the broadcast station and up to the mask are stored. With globst 0
        // and mskst 127, "5 200 7" stores 5 and 7 and returns false.
        if (n > av.globst && n <= av.mskst)
            st.a[st.anz++] = static_cast<uint16_t>(n);
        else
            allValid = false;
    }
    // The broadcast number is written after the last valid entry as the terminator T_StatNr
    // expects.
    st.a[st.anz] = av.globst;
    return allValid;
}

// anz may come from a file, so loops use this clamped count rather than anz itself.
int StationCount(const T_StatNr& st) { return std::clamp<int32_t>(st.anz, 0, kMaxStations); }

std::string StationListText(const T_StatNr& st) {
    std::string out;
    // Each number is preceded by a blank, giving " 5 7".
    for (int i = 0; i < StationCount(st); ++i) out += ' ' + std::to_string(st.a[i]);
    return out;
}

int StationIndex(const T_StatNr& st, int station) {
    // The search runs from the end, so for a repeated number the last index is returned.
    for (int i = StationCount(st) - 1; i >= 0; --i)
        if (st.a[i] == station) return i;
    return -1;
}

std::string Bits(const T_AllgVar& av, uint32_t v, int w) {
    // A width of 0 or less takes the value's own bit count, at least one: 5 gives "101", 0 gives
    // "0".
    if (w <= 0) w = std::max(1, static_cast<int>(std::bit_width(v)));
    std::string out;
    out.reserve(static_cast<size_t>(w));
    for (int i = w - 1; i >= 0; --i) {
        // Positions 32 and above print as 0 bits without shifting by 32 or more, which would be
        // undefined.
        const bool set = i < 32 && ((v >> i) & 1U) != 0;
        out += av.bitz[set ? 1 : 0];
    }
    return out;
}

std::string ByteBitsForDisplay(const T_AllgVar& av, uint32_t v, int c) {
    // Keeps the first c of the eight bits, counted from the top. 0xA5 with c = 3 becomes "101",
    // padded to "101     ", then gets a blank at column 5 and is right-aligned to 12 columns.
    std::string s = Bits(av, v, 8).substr(0, static_cast<size_t>(std::clamp(c, 0, 8)));
    s.resize(8, ' ');
    s.insert(4, 1, ' ');
    return RightAligned(std::move(s), 12);
}

std::string BitsForDisplay(const T_AllgVar& av, uint32_t v, int w) {
    std::string s;
    AppendBitsForDisplay(s, av, v, w);
    return s;
}

void AppendBitsForDisplay(std::string& out, const T_AllgVar& av, uint32_t v, int w) {
    // The bits, a blank before the last four, right-aligned in 12 columns:
    // written in place, as every decoded line has several.
    const bool blank = w > 4;  // a width taken from the value gets none
    // blank is decided before w is replaced, so a width taken from the value never gets the blank.
    if (w <= 0) w = std::max(1, static_cast<int>(std::bit_width(v)));
    const size_t length = static_cast<size_t>(w) + (blank ? 1 : 0);
    // The field is at least 12 columns wide; w = 16 needs 17 columns and widens it.
    out.append(std::max<size_t>(length, 12), ' ');
    size_t at = out.size();
    for (int i = 0; i < w; ++i) {
        // Bits are written from the lowest upward, right to left, and one column is skipped at bit
        // 4 to leave the blank: v = 0xA5 with w = 8 gives "   1010 0101".
        if (i == 4 && blank) --at;
        const bool set = i < 32 && ((v >> i) & 1U) != 0;
        out[--at] = av.bitz[set ? 1 : 0];
    }
}

BitsRead ReadBits(const TextList& texts, std::string_view text) {
    const std::string& bitChars = Txt(texts, kBitCharsText);
    BitsRead r;
    for (size_t i = 0; i < text.size(); ++i) {
        // Each input character is looked up in catalogue text kBitCharsText. One found at position
        // 0..2 reads as a 0 bit, one at position 3 or later as a 1 bit.
        const size_t p = bitChars.find(text[i]);
        // More than 32 bits cannot be held: report where the value would overflow.
        if (p == std::string::npos || i >= 32) {
            // pos is 1-based, so a bad third character gives 3 and a 33rd character gives 33;
            // value keeps the bits read so far.
            r.pos = static_cast<int>(i + 1);
            return r;
        }
        r.value = r.value * 2 + (p >= 3 ? 1U : 0U);
    }
    // An empty text is accepted with value 0.
    r.ok = true;
    return r;
}

bool IsNumberChar(const T_AllgVar& av, uint32_t c) {
    // Values above 255 are rejected before the cast to char, which would otherwise fold them onto
    // a byte.
    if (c > 255) return false;
    return HexDigitValue(static_cast<char>(c)) >= 0 || c == static_cast<uint8_t>(av.khex);
}

bool IsDecimalDigit(uint32_t c) { return c >= '0' && c <= '9'; }

bool IsBcd(uint32_t v) {
    // Each nibble must be 0..9: 0x1234 and 0 pass, 0x12A4 fails.
    for (; v != 0; v >>= 4)
        if ((v & 0xF) > 9) return false;
    return true;
}

int BitCount(uint16_t v) {
    static constexpr int kNibbleBits[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
    int n = 0;
    // Set bits are counted four at a time through the table: 0xA5 gives 2 + 2 = 4.
    for (; v != 0; v >>= 4) n += kNibbleBits[v & 0xF];
    return n;
}

int BitCountOfBytes(std::span<const uint8_t> bytes) {
    int n = 0;
    for (uint8_t b : bytes) n += BitCount(b);
    return n;
}

int32_t NextSequenceNumber(int32_t n) {
    // Sequence numbers run 1..30, and 30 is followed by 1. Only the low byte is tested, and the
    // increment is done unsigned so that INT32_MAX does not overflow a signed int.
    return (n & 0xFF) == 30 ? 1 : static_cast<int32_t>(static_cast<uint32_t>(n) + 1U);
}

std::optional<char> NumericEntryChar(char c) {
    // Lower-case letters are raised first, so 'a' gives 'A' and 'i' gives the accepted 'I'.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (IsDecimalDigit(static_cast<uint8_t>(c)) || (c >= 'A' && c <= 'F')) return c;
    switch (c) {
        case ' ': case '$': case '-': case '.': case 'I': return c;
        default: return std::nullopt;
    }
}

std::vector<std::string> SendListChoiceItems(const TextList& texts) {
    std::vector<std::string> items{Txt(texts, kNoListText)};
    for (int n = kFirstListText; n <= kLastListText; ++n) items.push_back(Txt(texts, n));
    return items;
}

std::vector<std::string> StationChoiceItems(const T_AllgVar& av, const T_StatNr& st) {
    std::vector<std::string> items;
    for (int i = 0; i < StationCount(st); ++i) items.push_back(' ' + std::to_string(st.a[i]));
    // The broadcast station is always the last item, after the clamped list of stations.
    items.push_back(' ' + std::to_string(av.globst));
    return items;
}

int SelectStoredIndex(int32_t& stored, int itemCount) {
    // An out-of-range stored index is reset to 0 in place, so the caller's record is corrected
    // too; with itemCount 0 the result is still 0.
    if (stored < 0 || stored >= itemCount) stored = 0;
    return stored;
}

}  // namespace vt8
