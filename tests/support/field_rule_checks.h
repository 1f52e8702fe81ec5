#pragma once
// The checks every rule table of the editors must pass: unique names, a
// length that lets the whole range be typed, and number ranges that take
// their ends and refuse what lies beyond them.
#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>

#include "core/foundation/field_rules.h"

namespace vt8::testing {

inline void ExpectSoundTable(const T_AllgVar& av, std::span<const FieldRule> table) {
    std::set<std::string_view> names;
    for (const FieldRule& r : table) {
        SCOPED_TRACE(std::string(r.name));
        EXPECT_TRUE(names.insert(r.name).second) << "one name per field";
        EXPECT_GT(r.chars, 0);
        if (r.kind != EntryKind::Integer && r.kind != EntryKind::Tenths) continue;
        const std::string high = RuleText(av, r, r.high);
        EXPECT_LE(static_cast<int>(high.size()), r.chars) << "the highest value fits the field";
        EXPECT_TRUE(CheckEntry(av, r, RuleText(av, r, r.low)).ok);
        EXPECT_TRUE(CheckEntry(av, r, high).ok);
        EXPECT_FALSE(CheckEntry(av, r, RuleText(av, r, r.low - 1)).ok);
        EXPECT_FALSE(CheckEntry(av, r, RuleText(av, r, r.high + 1)).ok);
        EXPECT_FALSE(CheckEntry(av, r, "x").ok);
    }
}

}  // namespace vt8::testing
