#pragma once
// What the entry fields of the general parameters take.
#include "core/foundation/field_rules.h"

namespace vt8 {

inline constexpr FieldRule kRuleFullScale8{"sfMw8", EntryKind::Integer, 50, 255, 11};
inline constexpr FieldRule kRuleFullScale11{"sfMw11", EntryKind::Integer, 500, 2047, 11};
inline constexpr FieldRule kRuleLogSize{"sfMaxLog", EntryKind::Integer, 1, 2000, 11};
// The data directory: any text; whether it exists is asked when it is taken.
inline constexpr FieldRule kRuleDataDirectory{"edLogVerz", EntryKind::Text, 0, 0, 150};

}  // namespace vt8
