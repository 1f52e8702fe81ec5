/*
 * Reads fields from a telegram's frame bytes and sorts telegrams into type numbers. Every byte
 * access goes through FrameByte, which is bounded by te.lg and the array, and UserByte, which adds
 * av.ofs and te.ofs; the bit-field readers build on these two. DecodeTelegram fills te.st, te.sl,
 * te.da and te.tnr, which ClassifyTelegram then passes to TypeIndex, so DecodeTelegram must run
 * first. ParseTypeCode and TypeCodeText convert between type numbers and codes built from the
 * two-letter prefixes in catalogue text kTypeCodesText. ReadTypeDefinition parses fixed-column
 * definition texts.
 */
#include "core/foundation/telegram_fields.h"

#include <algorithm>
#include <cctype>

#include "core/foundation/conversions.h"
#include "core/foundation/protocol_mode.h"
#include "core/foundation/status_codes.h"

namespace vt8 {

namespace {

constexpr uint8_t kFixedStart = 0x10;
constexpr uint8_t kVariableStart = 0x68;

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// User bytes 1 and 3 hold the bit fields that Da, Ueb, Tfk, TelNr, Sl and Sys extract.
int H1(const T_AllgVar& av, const T_Telegramm& te) { return UserByte(av, te, 1); }
int H3(const T_AllgVar& av, const T_Telegramm& te) { return UserByte(av, te, 3); }

// The 4-bit code of a short telegram: bit 7 of its first byte, then bits 0..2
// of the second.
int ShortCode(uint8_t first, uint8_t second) { return (first >> 7) | ((second & 7) << 1); }

// A combination not listed leaves k at 0 and gives 44. For sl 0, tnr 790..796 give k = tnr - 765,
// so 793 gives 72.
int TypeIndexGroupA(int sl, int tnr) {  // da 0, no sequence number: 44 + k
    int k = 0;
    switch (sl) {
        case 0:
            switch (tnr) {
                case 512: k = 1; break;
                case 519: k = 4; break;
                case 520: k = 5; break;
                case 768: k = 14; break;
                case 769: k = 15; break;
                case 770: k = 16; break;
                case 780: k = 23; break;
                default:
                    if (tnr >= 790 && tnr <= 796) k = tnr - 765;
            }
            break;
        case 2:
            switch (tnr) {
                case 513: k = 2; break;
                case 514: k = 3; break;
                case 519: k = 4; break;
                case 521: k = 6; break;
                case 524: k = 9; break;
                case 525: k = 10; break;
                case 526: k = 11; break;
                case 530: k = 12; break;
                case 531: k = 13; break;
                case 772: k = 20; break;
                case 779: k = 22; break;
                case 781: k = 24; break;
            }
            break;
        case 4:
            switch (tnr) {
                case 522: k = 7; break;
                case 523: k = 8; break;
                case 770: k = 17; break;
                case 773: k = 21; break;
            }
            break;
        case 5: k = 19; break;
        case 6: k = 18; break;
    }
    return 44 + k;
}

// sl 5, and sl 6 with tnr below 512, return 5 and 6 directly, outside the 24 + k range. Unlisted
// combinations give 24.
int TypeIndexGroupB(int sl, int tnr) {  // da 0 with sequence number: 24 + k
    int k = 0;
    switch (sl) {
        case 0:
            switch (tnr) {
                case 512: k = 1; break;
                case 768: k = 5; break;
                case 769: k = 6; break;
                case 770: k = 7; break;
            }
            break;
        case 2:
            switch (tnr) {
                case 772: k = 10; break;
                case 1022: k = 18; break;
                case 1023: k = 19; break;
            }
            break;
        case 4:
            switch (tnr) {
                case 515: k = 2; break;
                case 767: k = 4; break;
                case 770: k = 8; break;
                case 773: k = 11; break;
                case 781: k = 13; break;
                case 1012: k = 15; break;
                case 1016: k = 16; break;
                case 1020: k = 17; break;
            }
            break;
        case 5: return 5;
        case 6:
            if (tnr < 512) return 6;
            switch (tnr) {
                case 515: k = 3; break;
                case 770: k = 9; break;
                case 780: k = 12; break;
                case 782: k = 14; break;
            }
            break;
    }
    return 24 + k;
}

// Only sl matters here, plus, for sl 0, whether tnr is below 256. sl 1 and sl 6 give 17.
int TypeIndexGroupC(int sl, int tnr) {  // da not 0, no sequence number: 17 + k
    int k = 0;
    switch (sl) {
        case 0: k = tnr < 256 ? 1 : 6; break;
        case 2: k = 5; break;
        case 3: k = 2; break;
        case 4: k = 7; break;
        case 5: k = 3; break;
        case 7: k = 4; break;
    }
    return 17 + k;
}

// An unlisted sl (0 or 1) leaves k at 0 and returns -1. For da 3 and sl 4, tnr 1016 and 1020
// return 40 and 41 directly. ueb17 picks k 18 for sl 7 and for sl 6 with tnr 512 or more.
int TypeIndexGroupD(int da, int sl, int tnr, bool ueb17) {  // da not 0 with sequence number: k - 1
    int k = 0;
    switch (sl) {
        case 2: k = 3; break;
        case 3: k = 8; break;
        case 4:
            if (tnr < 512) k = 4;
            else if (tnr == 1016 && da == 3) return 40;
            else if (tnr == 1020 && da == 3) return 41;
            else k = 11;
            break;
        case 5: k = tnr < 512 ? 6 : 9; break;
        case 6: k = tnr < 512 ? 5 : (ueb17 ? 18 : 12); break;
        case 7: k = ueb17 ? 18 : 10; break;
    }
    return k - 1;
}

// Fields of a type definition string are read by 1-based character position.
std::string_view Columns(std::string_view def, size_t first, size_t count) {
    // A field that starts past the end gives an empty view, and substr shortens one that runs past
    // the end: columns 3..4 of "1 05" give "05".
    if (first - 1 >= def.size()) return {};
    return def.substr(first - 1, count);
}

bool AllBlank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t'; });
}

template <typename T>
void ReadDefinitionNumber(std::string_view field, int32_t high, T& target, bool& ok) {
    // A value that NumberInRange rejects clears ok and leaves target unchanged. One bad field
    // marks the whole definition but does not stop the other fields from being read.
    const auto value = NumberInRange(field, 0, high);
    if (value)
        target = static_cast<T>(*value);
    else
        ok = false;
}

struct TypeCodeGroup {
    int maxNumber;
    int offset;
};
// Each group's type numbers run from offset + 1 to offset + maxNumber, and group 0 has one more
// because its number 6 has two variants. This gives the adjoining ranges 1..18, 19..25, 26..45 and
// 46..77.
constexpr TypeCodeGroup kTypeCodeGroups[4] = {{17, 0}, {7, 18}, {20, 25}, {32, 45}};

}  // namespace

uint8_t FrameByte(const T_Telegramm& te, int j) {
    // Bytes past te.lg or past the array read as 0, so a short or corrupt length never reads
    // outside the frame.
    const int held = std::min<int>(te.lg, static_cast<int>(sizeof te.b));
    return j >= 0 && j < held ? te.b[j] : 0;
}

uint8_t UserByte(const T_AllgVar& av, const T_Telegramm& te, int k) {
    // Widened so that absurd offsets from a file cannot overflow.
    const int64_t pos = int64_t{av.ofs} + te.ofs + k;
    // With av.ofs 4, te.ofs 0 and k 3, this reads frame byte 7; positions outside 0..269 give 0.
    return pos >= 0 && pos < 270 ? FrameByte(te, static_cast<int>(pos)) : 0;
}

bool IsAcceptedFixedFrame(const T_AllgPar& ap, const T_Telegramm& te) {
    // Only in kModeDirect, and only for a frame that starts with 0x10 and has status kStatSound.
    // For such a frame, Station reads frame byte 1 instead of user byte 0.
    return ap.prot == kModeDirect && FrameByte(te, 0) == kFixedStart && te.stat == kStatSound;
}

bool HasNoHeader(const T_AllgVar& av, const T_AllgPar& ap, const T_Telegramm& te) {
    // Also true for a frame that starts with 0x68 and whose te.lg is exactly av.ofs + 4. For these
    // frames DecodeTelegram leaves sl, da and tnr at 0, and ClassifyTelegram does nothing.
    return IsAcceptedFixedFrame(ap, te) || (FrameByte(te, 0) == kVariableStart && te.lg == av.ofs + 4);
}

int Station(const T_AllgVar& av, const T_AllgPar& ap, const T_Telegramm& te) {
    const uint8_t s = IsAcceptedFixedFrame(ap, te) ? FrameByte(te, 1) : UserByte(av, te, 0);
    // The mask is applied to the same user byte whose bit 7 Tge returns.
    return s & av.mskst;
}

int Tge(const T_AllgVar& av, const T_Telegramm& te) { return UserByte(av, te, 0) >> 7; }
int Da(const T_AllgVar& av, const T_Telegramm& te) { return H1(av, te) >> 6; }
int Ueb(const T_AllgVar& av, const T_Telegramm& te) { return (H1(av, te) >> 5) & 1; }
int Tfk(const T_AllgVar& av, const T_Telegramm& te) { return H1(av, te) & 0x1F; }
int TelNr(const T_AllgVar& av, const T_Telegramm& te) {
    // Ten bits: user byte 2 gives the low eight and bits 0..1 of user byte 3 the top two, so bytes
    // 0x05 and 0x02 give 517.
    return UserByte(av, te, 2) | ((H3(av, te) & 3) << 8);
}
int Sl(const T_AllgVar& av, const T_Telegramm& te) { return (H3(av, te) >> 2) & 7; }
int Sys(const T_AllgVar& av, const T_Telegramm& te) { return H3(av, te) >> 5; }

int DataByte(const T_AllgVar& av, const T_AllgPar& ap, const T_Telegramm& te, int a) {
    // Data byte 0 of a frame without a header is its 4-bit short code. For an accepted fixed frame
    // it comes from frame bytes 1 and 2, otherwise from frame bytes av.ofs and av.ofs + 1. Bytes
    // 0x85 and 0x03 give 1 | 6 = 7.
    if (a == 0) {
        if (IsAcceptedFixedFrame(ap, te)) return ShortCode(FrameByte(te, 1), FrameByte(te, 2));
        if (HasNoHeader(av, ap, te)) return ShortCode(FrameByte(te, av.ofs), FrameByte(te, av.ofs + 1));
    }
    if (a < 0 || a >= static_cast<int>(sizeof te.b)) return 0;
    // Data bytes follow the four header bytes, so data byte a is user byte 4 + a.
    return UserByte(av, te, 4 + a);
}

void DecodeTelegram(const T_AllgVar& av, const T_AllgPar& ap, T_Telegramm& te) {
    // All four fields are cleared first, so a frame without a header keeps sl, da and tnr at 0.
    // te.st is set only when te.ofs is 0.
    te.st = 0;
    te.sl = 0;
    te.da = 0;
    te.tnr = 0;
    if (te.ofs == 0) te.st = static_cast<uint8_t>(Station(av, ap, te));
    if (!HasNoHeader(av, ap, te)) {
        te.sl = static_cast<uint8_t>(Sl(av, te));
        te.da = static_cast<uint8_t>(Da(av, te));
        te.tnr = static_cast<uint16_t>(TelNr(av, te));
    }
}

void ClassifyTelegram(const T_AllgVar& av, const T_AllgPar& ap, T_Telegramm& te) {
    if (HasNoHeader(av, ap, te)) return;
    // The index is stored plus one, so group D's -1 becomes 0.
    te.typi = static_cast<uint8_t>(TypeIndex(te.da, te.sl, te.tnr, Tfk(av, te), ap.ueb17) + 1);
}

int TypeIndex(int da, int sl, int tnr, int tfk, int32_t ueb17) {
    // Whether da is zero and whether tfk (bits 0..4 of user byte 1) is zero pick one of the four
    // groups.
    if (da == 0) return tfk == 0 ? TypeIndexGroupA(sl, tnr) : TypeIndexGroupB(sl, tnr);
    return tfk == 0 ? TypeIndexGroupC(sl, tnr) : TypeIndexGroupD(da, sl, tnr, ueb17 == 1);
}

int ParseTypeCode(const TextList& texts, std::string_view text) {
    // The code is upper-cased and trimmed of blanks and tabs. It needs a known two-letter prefix
    // followed by at least one digit.
    std::string code = Upper(text);
    const size_t first = code.find_first_not_of(" \t");
    if (first == std::string::npos) return 0;
    code = code.substr(first, code.find_last_not_of(" \t") - first + 1);
    if (code.size() < 3) return 0;

    const std::string codes = Upper(Txt(texts, kTypeCodesText));
    // Two rows of four two-character codes; both rows name the same groups.
    int group = -1;
    // Only the first 16 characters, eight prefixes, are searched. p % 8 maps the second row onto
    // the same four groups, so the prefix at characters 9..10 picks group 0 just like the one at
    // 1..2.
    for (size_t p = 0; p + 1 < codes.size() && p < 16; p += 2) {
        if (codes.compare(p, 2, code, 0, 2) == 0) {
            group = static_cast<int>(p % 8) / 2;
            break;
        }
    }
    if (group < 0) return 0;

    // One or two digits follow the prefix, and anything after them is ignored except the variant
    // letter of group 0's number 6. In group 0, 6A gives 6, 6B gives 7 and 12 gives 13; in group
    // 2, 20 gives 45.
    if (!IsDecimalDigit(static_cast<uint8_t>(code[2]))) return 0;
    int n = code[2] - '0';
    size_t next = 3;
    if (code.size() > 3 && IsDecimalDigit(static_cast<uint8_t>(code[3]))) {
        n = n * 10 + (code[3] - '0');
        next = 4;
    }
    // A number of 0 or one above the group's maxNumber is rejected; 0 is the result for every
    // unreadable code.
    if (n == 0 || n > kTypeCodeGroups[group].maxNumber) return 0;
    if (group == 0) {
        // Number 6 comes in two variants, so the numbers above it move up by one.
        if (n == 6) {
            const char variant = next < code.size() ? code[next] : '\0';
            if (variant == 'B')
                n = 7;
            else if (variant != 'A')
                return 0;
        } else if (n >= 7) {
            ++n;
        }
    }
    return n + kTypeCodeGroups[group].offset;
}

std::string TypeCodeText(const TextList& texts, int typeNumber) {
    const std::string& codes = Txt(texts, kTypeCodesText);
    // Groups are tried from the highest offset down, so the first group with n of 1 or more is the
    // one the number belongs to: 46 gives group 3, number 1.
    for (int g = 3; g >= 0; --g) {
        const int n = typeNumber - kTypeCodeGroups[g].offset;
        if (n < 1) continue;
        // A catalogue text too short to hold this group's prefix gives an empty text.
        if (codes.size() < static_cast<size_t>(2 * g + 2)) return {};
        const std::string prefix = codes.substr(static_cast<size_t>(2 * g), 2);
        if (g != 0) return n <= kTypeCodeGroups[g].maxNumber ? prefix + std::to_string(n) : std::string();
        if (n < 6) return prefix + std::to_string(n);
        if (n == 6) return prefix + "6A";
        if (n == 7) return prefix + "6B";
        // Group 0 numbers 8..18 move back by one, undoing ParseTypeCode's shift, so 13 gives the
        // prefix followed by 12.
        return n <= kTypeCodeGroups[0].maxNumber + 1 ? prefix + std::to_string(n - 1) : std::string();
    }
    return {};
}

TypeDefaults ReadTypeDefinition(std::string_view def) {
    // Fixed columns: da in column 1 (0..3), lg in columns 3..4 (0..7), tnr in columns 6..10
    // (0..1023). Then come nine byte pairs of two columns each from column 14, so pair 0 is
    // columns 14..15 and pair 8 is columns 30..31.
    TypeDefaults t;
    ReadDefinitionNumber(Columns(def, 1, 1), 3, t.da, t.ok);
    ReadDefinitionNumber(Columns(def, 3, 2), 7, t.lg, t.ok);
    ReadDefinitionNumber(Columns(def, 6, 5), 1023, t.tnr, t.ok);
    for (size_t i = 0; i < 9; ++i) {
        const std::string_view pair = Columns(def, 14 + 2 * i, 2);
        if (AllBlank(pair)) continue;  // a shorter text leaves the byte 0
        std::string digits(pair);
        // Blanks inside a pair are dropped before the digits go to ParseInt behind a '$'. A pair
        // it rejects clears ok.
        std::erase_if(digits, [](char c) { return c == ' ' || c == '\t'; });
        const auto value = ParseInt("$" + digits);
        if (value)
            t.b[i] = static_cast<uint8_t>(*value);
        else
            t.ok = false;
    }
    return t;
}

TypeDefaults TypeDefinition(const TextList& texts, int type) {
    // A type outside the catalogue reads Txt's empty string.
    return ReadTypeDefinition(Txt(texts, kTypeDefinitionText + type));
}

}  // namespace vt8
