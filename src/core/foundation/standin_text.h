/*
 * Fetches catalogue texts by index and converts between std::string and length-prefixed short
 * strings of a given capacity.
 */
#pragma once
// TEMPORARY: stands in for the catalogue and encoding routines until they are merged.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vt8 {
using TextList = std::vector<std::string>;
inline const std::string& Txt(const TextList& t, int n) {
    static const std::string empty;
    // An index outside the list returns a reference to one shared empty string, so callers need no
    // bounds check.
    return (n < 0 || static_cast<size_t>(n) >= t.size()) ? empty : t[static_cast<size_t>(n)];
}
inline std::string ShortStringToUtf8(const uint8_t* s, size_t capacity) {
    // A length byte at or above capacity is clamped to capacity - 1.
    size_t n = s[0] < capacity ? s[0] : capacity - 1;
    return std::string(reinterpret_cast<const char*>(s + 1), n);
}
inline void Utf8ToShortString(std::string_view text, uint8_t* s, size_t capacity) {
    size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
    for (size_t i = 0; i < capacity; ++i) s[i] = 0;
    s[0] = static_cast<uint8_t>(n);
    for (size_t i = 0; i < n; ++i) s[i + 1] = static_cast<uint8_t>(text[i]);
}
}  // namespace vt8
