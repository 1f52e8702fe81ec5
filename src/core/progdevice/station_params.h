#pragma once
// The station parameter block (16 bytes at 0xEFF0 of the station's parameter
// memory) and the values its dialog shows, both ways.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/foundation/catalogue.h"
#include "core/foundation/field_rules.h"

namespace vt8 {

struct T_AllgVar;

using StationBlock = std::array<uint8_t, 16>;

// The dialog's fields. Hamming and Df are list indices (-1 = none selected);
// the status byte is kept as the text of its field.
struct StationParams {
    int32_t eBaud = 0;   // sfEBaud, 50..2400
    int32_t sBaud = 0;   // sfSBaud, 50..2400
    double eMv = 0;      // sfEMv, 2.2..3.0
    double sMv = 0;      // sfSMv, 2.2..3.0
    int32_t tol = 0;     // sfTol, 1..50
    int32_t eHamm = -1;  // cbEHamm
    int32_t df = 0;      // cbDf
    int32_t sHamm = -1;  // cbSHamm
    double kUeb = 0;     // sfKUeb, command time 0.1..25.6
    double zUeb = 0;     // sfZUeb, cycle time 0.1..25.6
    int32_t station = 0; // sfStation, 1..255
    std::string sByte;   // sfSByte, binary digits
    StationBlock kept{}; // the block as read; bytes 10..15 go back unchanged
};

// What the dialog's fields take, in dialog order.
inline constexpr FieldRule kRuleStation{"sfStation", EntryKind::Integer, 1, 255, 3};
inline constexpr FieldRule kRuleReceiverBaud{"sfEBaud", EntryKind::Integer, 50, 2400, 4};
inline constexpr FieldRule kRuleSenderBaud{"sfSBaud", EntryKind::Integer, 50, 2400, 4};
inline constexpr FieldRule kRuleReceiverModulation{"sfEMv", EntryKind::Tenths, 22, 30, 3};
inline constexpr FieldRule kRuleSenderModulation{"sfSMv", EntryKind::Tenths, 22, 30, 3};
inline constexpr FieldRule kRuleTolerance{"sfTol", EntryKind::Integer, 1, 50, 2};
inline constexpr FieldRule kRuleCommandTime{"sfKUeb", EntryKind::Tenths, 1, 256, 4};
inline constexpr FieldRule kRuleCycleTime{"sfZUeb", EntryKind::Tenths, 1, 256, 4};
inline constexpr FieldRule kRuleStatusByte{"sfSByte", EntryKind::Binary, 0, 255, 8};
std::span<const FieldRule> StationParamRules();

StationParams StationParamsFromBlock(const T_AllgVar& av, const StationBlock& block);

// The fields that fail the OK rule, by control name in dialog order (empty
// when every field is valid).
std::vector<std::string> InvalidStationFields(const T_AllgVar& av, const StationParams& v);

// The block rebuilt from valid fields; nothing when a field is invalid.
std::optional<StationBlock> StationBlockFromParams(const T_AllgVar& av, const StationParams& v);

// The status byte field: a binary number of 1..8 digits (the bit characters
// of catalogue text 28); error code 256 when it is none.
inline constexpr int kStatusByteError = 256;
std::optional<uint8_t> ReadStatusByte(const T_AllgVar& av, std::string_view text);
// Leaving the field: a valid entry is rewritten as exactly 8 binary digits.
std::string StatusByteAfterExit(const T_AllgVar& av, const std::string& text);

// The station type label: text 1032 and 1034 (bit 3 of byte 9 set) or 1033.
std::string StationTypeText(const TextList& texts, uint8_t statusByte);

}  // namespace vt8
