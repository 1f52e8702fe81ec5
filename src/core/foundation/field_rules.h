#pragma once
// The rules of the entry fields users type into: what a field takes, and the
// check that refuses anything else with a text that says why. Each module
// keeps the table of its editors' fields beside the records they fill; the
// windows read their fields' lengths and checks from there.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/foundation/app_records.h"
#include "core/foundation/catalogue.h"
#include "core/foundation/channel_records.h"

namespace vt8 {

enum class EntryKind : uint8_t {
    Integer,   // a whole number low..high (decimal, or hexadecimal after "$")
    Tenths,    // a number with at most one decimal; low..high in tenths
    Byte,      // a number 0..255 or a bit pattern (catalogue texts 28, 29)
    Binary,    // a bit pattern of 1..8 bit characters (catalogue text 28)
    Stations,  // station numbers above globst up to mskst, at most 15
    Text,      // any text (the field's length is its only limit)
};

struct FieldRule {
    std::string_view name;  // the control's name, also its widget's object name
    EntryKind kind = EntryKind::Integer;
    int32_t low = 0;
    int32_t high = 0;
    int chars = 0;  // the most characters the field takes
};

// The verdict on an entry. `value` is the number read (tenths for Tenths,
// the station count for Stations); `error` the catalogue's "Value not
// allowed." (text 1431) with what the field takes, when refused.
struct EntryCheck {
    bool ok = false;
    int32_t value = 0;
    std::string error;
};

EntryCheck CheckEntry(const T_AllgVar& av, const FieldRule& rule, std::string_view text);
// The same for every kind but Stations, which needs the station limits of av.
EntryCheck CheckEntry(const TextList& texts, const FieldRule& rule, std::string_view text);
// Whether a stored value lies within the rule (Integer, Tenths, Byte, Binary).
bool RuleAllows(const FieldRule& rule, int32_t value);
// How the field shows a value: decimal, tenths with one decimal ("2.2"),
// bytes as 8 bit characters.
std::string RuleText(const T_AllgVar& av, const FieldRule& rule, int32_t value);
// The refusal of any entry the rule cannot take: text 1431 around the rule's
// own explanation.
std::string EntryError(const TextList& texts, const FieldRule& rule);
// The rule named `name` in a table; null when there is none.
const FieldRule* FindRule(std::span<const FieldRule> table, std::string_view name);

// ---- byte entry (the information bytes and the trigger byte of the send
// editors) ----------------------------------------------------------------

// Empty gives 0; a text beginning with a bit character (position 5 on of
// catalogue text 29) or 8 characters long is a bit pattern (text 28);
// anything else an integer 0..255. Blanks around the text are ignored.
std::optional<int> ReadByteEntry(const TextList& texts, std::string_view text);
// An accepted value is shown again as an 8-character bit pattern.
std::string ByteEntryText(const T_AllgVar& av, int value);

}  // namespace vt8
