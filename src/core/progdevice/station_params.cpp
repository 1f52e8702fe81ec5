/*
 * Converts between the 16-byte station parameter block and the dialog's field values, and checks
 * the fields against the FieldRule table. StationParamsFromBlock unpacks bytes 0..9 with fixed
 * scales and keeps the whole block. StationBlockFromParams first runs InvalidStationFields, then
 * writes those bytes back over the kept copy, so bytes 10..15 pass through. The status byte
 * travels as binary text, parsed by ReadStatusByte and shown through Bits.
 */
#include "core/progdevice/station_params.h"

#include <algorithm>
#include <cmath>

#include "core/foundation/app_records.h"
#include "core/foundation/conversions.h"

namespace vt8 {

namespace {

constexpr int kTxtStationType = 1032;
constexpr int kTxtTypeWithoutBit3 = 1033;
constexpr int kTxtTypeWithBit3 = 1034;

// Kept in dialog order, and StationParamRules hands it out in that order.
constexpr FieldRule kRules[] = {kRuleStation,   kRuleReceiverBaud, kRuleSenderBaud,
                               kRuleReceiverModulation, kRuleSenderModulation, kRuleTolerance,
                               kRuleCommandTime, kRuleCycleTime, kRuleStatusByte};

// Decimal fields are typed with one decimal: a hair of tolerance keeps 2.2
// and 25.6 inside their ranges whatever the binary fraction does.
bool TenthsAllow(const FieldRule& rule, double v) { return v * 10 >= rule.low - 1e-6 && v * 10 <= rule.high + 1e-6; }

// round(): halves go to the even neighbour.
uint8_t RoundToByte(double v) { return static_cast<uint8_t>(std::clamp(std::nearbyint(v), 0.0, 255.0)); }

// This is the inverse of the unpack, which subtracts 1 from the 2-bit field: index -1 (none) gives
// 0, index 0 gives 1, and index 2 gives 3.
uint8_t HammingBits(int32_t index) { return static_cast<uint8_t>((index + 1) & 3); }

}  // namespace

std::span<const FieldRule> StationParamRules() { return kRules; }

StationParams StationParamsFromBlock(const T_AllgVar& av, const StationBlock& block) {
    StationParams v;
    // Baud is stored in tens, so byte 20 gives 200.
    v.eBaud = block[0] * 10;
    v.sBaud = block[1] * 10;
    // Modulation is stored in tenths, so byte 25 gives 2.5.
    v.eMv = block[2] / 10.0;
    v.sMv = block[3] / 10.0;
    v.tol = block[4];
    // Byte 5 holds the receiver Hamming index + 1 in bits 1..2, Df in bit 3, and the sender
    // Hamming index + 1 in bits 5..6. For 0x42, (0x42>>1)&3 = 1 gives index 0, bit 3 is clear so
    // Df is 0, and (0x42>>5)&3 = 2 gives index 1.
    v.eHamm = ((block[5] >> 1) & 3) - 1;
    v.df = (block[5] >> 3) & 1;
    v.sHamm = ((block[5] >> 5) & 3) - 1;
    // Times are stored as tenths minus one: byte 9 gives (9+1)/10 = 1.0 s, so 0..255 covers
    // 0.1..25.6.
    v.kUeb = (block[6] + 1) / 10.0;
    v.zUeb = (block[7] + 1) / 10.0;
    v.station = block[8];
    v.sByte = Bits(av, block[9], 8);
    v.kept = block;
    return v;
}

std::vector<std::string> InvalidStationFields(const T_AllgVar& av, const StationParams& v) {
    std::vector<std::string> bad;
    // Every rule is checked, so all failing fields are reported, not only the first.
    auto check = [&bad](bool ok, const FieldRule& rule) {
        if (!ok) bad.emplace_back(rule.name);
    };
    check(RuleAllows(kRuleStation, v.station), kRuleStation);
    check(RuleAllows(kRuleReceiverBaud, v.eBaud), kRuleReceiverBaud);
    check(RuleAllows(kRuleSenderBaud, v.sBaud), kRuleSenderBaud);
    check(TenthsAllow(kRuleReceiverModulation, v.eMv), kRuleReceiverModulation);
    check(TenthsAllow(kRuleSenderModulation, v.sMv), kRuleSenderModulation);
    check(RuleAllows(kRuleTolerance, v.tol), kRuleTolerance);
    check(TenthsAllow(kRuleCommandTime, v.kUeb), kRuleCommandTime);
    check(TenthsAllow(kRuleCycleTime, v.zUeb), kRuleCycleTime);
    // The status byte is judged by whether its text parses, not by a numeric range.
    check(ReadStatusByte(av, v.sByte).has_value(), kRuleStatusByte);
    return bad;
}

std::optional<StationBlock> StationBlockFromParams(const T_AllgVar& av, const StationParams& v) {
    // Rebuilding is all or nothing: one bad field gives no block at all.
    if (!InvalidStationFields(av, v).empty()) return std::nullopt;
    // Starting from kept passes bytes 10..15 through unchanged.
    StationBlock b = v.kept;
    b[8] = static_cast<uint8_t>(v.station);
    b[0] = static_cast<uint8_t>(v.eBaud / 10);
    b[1] = static_cast<uint8_t>(v.sBaud / 10);
    // Rounding absorbs the binary fraction: 2.5 * 10 may come out as 24.999..., which becomes 25
    // instead of truncating to 24.
    b[2] = RoundToByte(v.eMv * 10);
    b[3] = RoundToByte(v.sMv * 10);
    b[5] = static_cast<uint8_t>(HammingBits(v.eHamm) * 2 + HammingBits(v.sHamm) * 32 + (v.df & 1) * 8);
    b[4] = static_cast<uint8_t>(v.tol);
    // This is the inverse of the unpack: 1.0 s becomes 10 - 1 = 9.
    b[6] = RoundToByte(v.kUeb * 10 - 1);
    b[7] = RoundToByte(v.zUeb * 10 - 1);
    // The parse cannot fail here, because InvalidStationFields has already accepted this text.
    b[9] = *ReadStatusByte(av, v.sByte);
    return b;
}

std::optional<uint8_t> ReadStatusByte(const T_AllgVar& av, std::string_view text) {
    const EntryCheck c = CheckEntry(av.TxtList, kRuleStatusByte, text);
    if (!c.ok) return std::nullopt;
    return static_cast<uint8_t>(c.value);
}

std::string StatusByteAfterExit(const T_AllgVar& av, const std::string& text) {
    const std::optional<uint8_t> v = ReadStatusByte(av, text);
    // Text that does not parse is returned as typed, so the user can still correct it.
    return v ? Bits(av, *v, 8) : text;
}

std::string StationTypeText(const TextList& texts, uint8_t statusByte) {
    return Txt(texts, kTxtStationType) + Txt(texts, (statusByte & 0x08) ? kTxtTypeWithBit3 : kTxtTypeWithoutBit3);
}

}  // namespace vt8
