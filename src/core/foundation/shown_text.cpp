/*
 * Makes outside texts safe to display. Characters splits the UTF-8 input into whole characters and
 * turns control characters and invalid bytes into \xNN escapes. AppendCut shortens a run of those
 * characters by keeping its head and tail around an ellipsis. ShownName cuts the whole text as one
 * run. ShownMessage keeps line breaks and cuts each blank-separated word separately.
 */
#include "core/foundation/shown_text.h"

#include <cstdio>
#include <vector>

namespace vt8 {

namespace {

constexpr std::string_view kEllipsis = "\u2026";

// The text cut into characters: UTF-8 sequences stay whole, each control
// character becomes its escape, and a byte that begins no valid sequence is
// escaped too.
std::vector<std::string> Characters(std::string_view text, bool keepLineBreaks) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // n is the sequence length the lead byte announces (1 to 4), or 0 for a stray continuation
        // byte or a lead such as 0xFF. The loop then sets 0 when a following byte is missing or is
        // not a continuation byte.
        size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        for (size_t k = 1; n > 1 && k < n; ++k)
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) n = 0;
        // C1 controls, U+0080..U+009F, are C2 80..C2 9F in UTF-8.
        const bool c1 = n == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        const bool control = n == 1 && (c < 0x20 || c == 0x7F) && !(keepLineBreaks && (c == '\n' || c == '\r'));
        if (n == 0 || control || c1) {
            // A C1 control shows its second byte, so C2 85 becomes \x85 and both bytes are
            // consumed. An invalid byte is escaped alone, and decoding resumes at the next byte.
            const unsigned value = c1 ? static_cast<unsigned char>(text[i + 1]) : c;
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", value);
            out.emplace_back(hex);
            i += c1 ? 2 : 1;
        } else {
            out.emplace_back(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

void AppendCut(std::string& out, const std::vector<std::string>& chars, size_t from, size_t to, size_t most) {
    const size_t count = to - from;
    if (count <= most) {
        for (size_t i = from; i < to; ++i) out += chars[i];
        return;
    }
    // 10 characters with most 5 give keep 4, head 2 and tail 2, so abcdefghij becomes ab…ij; an
    // odd keep puts the extra character in the head.
    const size_t keep = most > 1 ? most - 1 : 0;  // the ellipsis counts as one
    const size_t head = (keep + 1) / 2, tail = keep / 2;
    for (size_t i = from; i < from + head; ++i) out += chars[i];
    out += kEllipsis;
    for (size_t i = to - tail; i < to; ++i) out += chars[i];
}

}  // namespace

std::string ShownName(std::string_view text, size_t most) {
    const std::vector<std::string> chars = Characters(text, false);
    std::string out;
    AppendCut(out, chars, 0, chars.size(), most);
    return out;
}

std::string ShownMessage(std::string_view text, size_t longestWord) {
    const std::vector<std::string> chars = Characters(text, true);
    std::string out;
    size_t word = 0;
    // Letting i reach chars.size() treats the end as a final blank, so the last word is cut too.
    // Each blank or line break between words is copied unchanged.
    for (size_t i = 0; i <= chars.size(); ++i) {
        const bool blank = i == chars.size() || chars[i] == " " || chars[i] == "\n" || chars[i] == "\r";
        if (!blank) continue;
        AppendCut(out, chars, word, i, longestWord);
        if (i < chars.size()) out += chars[i];
        word = i + 1;
    }
    return out;
}

}  // namespace vt8
