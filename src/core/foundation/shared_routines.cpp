/*
 * Formats numbers, hexadecimal bytes, padded texts and times of day as std::string, and reads and
 * writes length-prefixed short strings in fixed buffers. Each routine that returns a string builds
 * it through its Append counterpart, so both forms give the same bytes. Padding counts UTF-8
 * characters through CharCount, not bytes. GroupedNumber writes its own digits and hands them to
 * PadRight for the width.
 */
#include "core/foundation/shared_routines.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace vt8 {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

size_t CharCount(std::string_view text) {
    // UTF-8 continuation bytes do not start a character.
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        // A byte whose top two bits are 10 continues a character, so "ä" (C3 A4) counts as one.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

size_t BlankCount(std::string_view text, int width) {
    const size_t n = CharCount(text);
    // Width 5 and "ab" give 3 blanks; a width of zero or less, or a text already that long or
    // longer, gives 0, so no text is ever cut.
    return width > 0 && static_cast<size_t>(width) > n ? static_cast<size_t>(width) - n : 0;
}

}  // namespace

int BitTest(uint32_t value, int bit) {
    // Bit numbers outside 0..31 return 0 before shifting, because shifting a 32-bit value by 32 or
    // more is undefined.
    if (bit < 0 || bit > 31) return 0;
    return (value >> bit) & 1u;
}

std::string HexByte(uint8_t value) {
    return {kHexDigits[value >> 4], kHexDigits[value & 0x0F]};
}

std::string HexWord(int32_t value) {
    char buf[16];
    // The cast makes -1 print as FFFFFFFF; %04X only pads to four digits, so 0x12345 prints as
    // 12345.
    std::snprintf(buf, sizeof buf, "%04X", static_cast<uint32_t>(value));
    return buf;
}

std::string NumberRight(int64_t value, int width) {
    std::string s;
    AppendNumberRight(s, value, width);
    return s;
}

void AppendNumberRight(std::string& out, int64_t value, int width) {
    char buf[24];
    // to_chars writes the digits and any '-' with no terminator, and n is their count: -42 gives
    // 3. An int64_t needs at most 20 characters, which fits in 24 bytes.
    const size_t n = static_cast<size_t>(std::to_chars(buf, buf + sizeof buf, value).ptr - buf);
    // Digits are one character each: no need to count them as UTF-8.
    if (width > 0 && static_cast<size_t>(width) > n) out.append(static_cast<size_t>(width) - n, ' ');
    out.append(buf, n);
}

std::string GroupedNumber(int64_t value, int width, char separator) {
    // Works on the magnitude as unsigned so that the smallest value is safe;
    // the digits are written from the end of the buffer.
    const bool negative = value < 0;
    // Negating in unsigned arithmetic turns INT64_MIN into 9223372036854775808 exactly, where
    // negating the signed value would overflow.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    char buf[32];
    // Digits fill buf backwards from its end: 19 digits, 6 separators and a sign need 26 of the 32
    // bytes.
    char* at = buf + sizeof buf;
    int inGroup = 0;
    // The do-while writes at least one digit, so zero gives "0".
    do {
        // A separator goes in before every fourth digit counted from the right: 1234567 with '.'
        // gives 1.234.567.
        if (inGroup == 3) {
            *--at = separator;
            inGroup = 0;
        }
        *--at = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
        ++inGroup;
    } while (magnitude != 0);
    if (negative) *--at = '-';
    return PadRight(std::string_view(at, static_cast<size_t>(buf + sizeof buf - at)), width);
}

std::string PadLeft(std::string_view text, int width) {
    std::string s;
    AppendLeft(s, text, width);
    return s;
}

std::string PadRight(std::string_view text, int width) {
    std::string s;
    AppendRight(s, text, width);
    return s;
}

void AppendLeft(std::string& out, std::string_view text, int width) {
    const size_t blanks = BlankCount(text, width);
    out.append(text);
    out.append(blanks, ' ');
}

void AppendRight(std::string& out, std::string_view text, int width) {
    const size_t blanks = BlankCount(text, width);
    out.append(blanks, ' ');
    out.append(text);
}

std::string Repeat(char c, int count) {
    return count > 0 ? std::string(static_cast<size_t>(count), c) : std::string();
}

std::string TimeOfDay(TDateTime dt) {
    std::string s;
    AppendTimeOfDay(s, dt);
    return s;
}

void AppendTimeOfDay(std::string& out, TDateTime dt) {
    int32_t day = 0;
    int32_t ms = 0;
    DecodeDateTime(dt, day, ms);
    // hh:mm:ss,mmm, written directly: every exported line has one.
    char s[] = "00:00:00,000";
    // put writes the last `digits` decimal digits of value into s at offset `at`, right to left
    // and zero-filled: put(9, 7, 3) writes 007.
    const auto put = [&](size_t at, int value, int digits) {
        for (int k = digits - 1; k >= 0; --k, value /= 10) s[at + k] = static_cast<char>('0' + value % 10);
    };
    // ms is DecodeDateTime's millisecond of the day, below 86400000, so hours stay 0..23; an
    // invalid stamp leaves 0 and gives 00:00:00,000.
    put(0, ms / 3600000, 2);
    put(3, ms / 60000 % 60, 2);
    put(6, ms / 1000 % 60, 2);
    put(9, ms % 1000, 3);
    // sizeof s - 1 leaves out the terminating zero.
    out.append(s, sizeof s - 1);
}

void SetShortString(uint8_t* dst, size_t size, std::string_view bytes) {
    if (size == 0) return;
    // The length is capped by the text, by the room after the length byte and by 255, the most one
    // byte holds: a 300-byte text in a 256-byte buffer keeps 255 bytes.
    const size_t n = std::min({bytes.size(), size - 1, size_t{255}});
    std::memset(dst, 0, size);
    dst[0] = static_cast<uint8_t>(n);
    std::memcpy(dst + 1, bytes.data(), n);
}

std::string_view ShortString(const uint8_t* src, size_t size) {
    if (size == 0) return {};
    // A length byte beyond the buffer is clamped, so 200 in a 100-byte buffer reads 99 bytes. The
    // view points into src and is valid only as long as that buffer.
    const size_t n = std::min<size_t>(src[0], size - 1);
    return {reinterpret_cast<const char*>(src + 1), n};
}

}  // namespace vt8
