/*
 * Converts between the program's UTF-8 and the bytes of files and record fields, which are
 * Windows-1252 or UTF-8/UTF-16 text marked by a byte-order mark. NextCodePoint is the one UTF-8
 * reader and AppendUtf8 the one writer; the others loop over them. A broken sequence always
 * advances by exactly one byte, so each bad byte yields one U+FFFD, one '?' or one counted
 * character. AsciiRun lets the length, offset and ANSI routines skip plain ASCII in eight-byte
 * steps.
 */
#include "core/foundation/text_encoding.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vt8 {

namespace {

// Stands in for any sequence that cannot be decoded or encoded.
constexpr char32_t kReplacement = 0xFFFD;

// Windows-1252 0x80..0x9F; the undefined bytes keep their C1 code points.
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t AnsiCodePoint(uint8_t b) {
    // Only 0x80..0x9F differ from Latin-1; for example 0x80 gives U+20AC and 0xE9 stays U+00E9.
    return (b >= 0x80 && b <= 0x9F) ? kCp1252High[b - 0x80] : char32_t{b};
}

// The Windows-1252 byte of a code point, or '?' when it has none.
char AnsiByte(char32_t cp) {
    // ASCII and 0xA0..0xFF map back directly; anything else is looked up in the 32-entry table, so
    // the kept C1 code points such as U+0081 also return to their own byte.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (size_t i = 0; i < kCp1252High.size(); ++i) {
        if (kCp1252High[i] == cp) return static_cast<char>(0x80 + i);
    }
    return '?';
}

std::string DecodeUtf8Lenient(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    size_t pos = 0;
    char32_t cp = 0;
    while (pos < bytes.size()) {
        // A failed read has moved pos by one byte, so each bad byte becomes one U+FFFD.
        AppendUtf8(out, NextCodePoint(bytes, pos, cp) ? cp : kReplacement);
    }
    return out;
}

std::string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    // Assembles one 16-bit unit from two bytes in the chosen byte order.
    auto unit = [&](size_t i) -> char32_t {
        const auto lo = static_cast<uint8_t>(bytes[i + (bigEndian ? 1 : 0)]);
        const auto hi = static_cast<uint8_t>(bytes[i + (bigEndian ? 0 : 1)]);
        return static_cast<char32_t>(hi << 8 | lo);
    };
    size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const char32_t u = unit(i);
        // A high surrogate pairs only if a second full unit follows. For example D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t v = unit(i + 2);
            if (v >= 0xDC00 && v <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
                i += 2;
                continue;
            }
        }
        // A surrogate left without a partner cannot be encoded and becomes U+FFFD.
        AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? kReplacement : u);
    }
    if (i < bytes.size()) AppendUtf8(out, kReplacement);  // odd byte at the end
    return out;
}

bool IsValidUtf8(std::string_view bytes) {
    size_t pos = 0;
    char32_t cp = 0;
    while (pos < bytes.size()) {
        if (!NextCodePoint(bytes, pos, cp)) return false;
    }
    return true;
}

}  // namespace

bool NextCodePoint(std::string_view s, size_t& pos, char32_t& cp) {
    const auto b0 = static_cast<uint8_t>(s[pos]);
    if (b0 < 0x80) {
        cp = b0;
        ++pos;
        return true;
    }
    size_t len = 0;
    char32_t min = 0;
    // C0 and C1 could only start overlong two-byte forms, and F5..FF could only encode values past
    // U+10FFFF, so they are rejected here.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2, min = 0x80, cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3, min = 0x800, cp = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4, min = 0x10000, cp = b0 & 0x07;
    } else {
        ++pos;
        return false;
    }
    // The sequence would run past the end of the text.
    if (pos + len > s.size()) {
        ++pos;
        return false;
    }
    for (size_t k = 1; k < len; ++k) {
        const auto b = static_cast<uint8_t>(s[pos + k]);
        // Failing moves only one byte, so the next byte is tried again as a possible lead byte.
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return false;
        }
        cp = cp << 6 | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return false;
    }
    pos += len;
    return true;
}

void AppendUtf8(std::string& out, char32_t cp) {
    // Encoding example: U+00E9 becomes C3 A9, and U+20AC becomes E2 82 AC.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

namespace {

// The length of the run of ASCII bytes at pos, eight bytes at a time:
// nearly every text is plain ASCII, and its bytes need no decoding.
size_t AsciiRun(std::string_view s, size_t pos) {
    const size_t start = pos;
    uint64_t word = 0;
    // memcpy reads the eight bytes without an alignment requirement. Any set high bit ends the
    // word loop, and the byte loop below finishes the run.
    while (pos + 8 <= s.size()) {
        std::memcpy(&word, s.data() + pos, 8);
        if ((word & 0x8080808080808080ULL) != 0) break;
        pos += 8;
    }
    while (pos < s.size() && static_cast<uint8_t>(s[pos]) < 0x80) ++pos;
    return pos - start;
}

}  // namespace

size_t Utf8Length(std::string_view s) {
    size_t n = 0;
    size_t pos = 0;
    char32_t cp = 0;
    while (pos < s.size()) {
        const size_t run = AsciiRun(s, pos);
        n += run;
        pos += run;
        if (pos < s.size()) {
            // The result is ignored: a broken byte still moves pos by one and counts as one
            // character.
            NextCodePoint(s, pos, cp);
            ++n;
        }
    }
    return n;
}

size_t Utf8Offset(std::string_view s, size_t n) {
    size_t pos = 0;
    char32_t cp = 0;
    for (size_t k = 0; k < n && pos < s.size();) {
        const size_t run = std::min(AsciiRun(s, pos), n - k);
        k += run;
        pos += run;
        if (k < n && pos < s.size()) {
            NextCodePoint(s, pos, cp);
            ++k;
        }
    }
    return pos;
}

std::string DecodeText(std::string_view bytes) {
    auto startsWith = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
    // The marks are checked before validity, so text after a UTF-8 mark is decoded leniently
    // rather than falling back to Windows-1252.
    if (startsWith("\xEF\xBB\xBF")) return DecodeUtf8Lenient(bytes.substr(3));
    if (startsWith("\xFF\xFE")) return DecodeUtf16(bytes.substr(2), false);
    if (startsWith("\xFE\xFF")) return DecodeUtf16(bytes.substr(2), true);
    // Plain ASCII is also valid UTF-8 and is returned unchanged.
    if (IsValidUtf8(bytes)) return std::string(bytes);
    return AnsiToUtf8(bytes);
}

std::string AnsiToUtf8(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size());
    for (char c : ansi) AppendUtf8(out, AnsiCodePoint(static_cast<uint8_t>(c)));
    return out;
}

void AppendAnsi(std::string& out, std::string_view utf8) {
    size_t pos = 0;
    char32_t cp = 0;
    while (pos < utf8.size()) {
        // ASCII is the same in both: whole runs of it are copied at once.
        const size_t run = AsciiRun(utf8, pos);
        out.append(utf8.data() + pos, run);
        pos += run;
        if (pos < utf8.size()) out += NextCodePoint(utf8, pos, cp) ? AnsiByte(cp) : '?';
    }
}

void ToAnsiInPlace(std::string& s, size_t from) {
    const std::string_view utf8(s);
    // The ASCII prefix is identical in both encodings, so conversion starts after it.
    size_t pos = std::min(from, s.size());
    pos += AsciiRun(utf8, pos);
    size_t to = pos;
    char32_t cp = 0;
    while (pos < utf8.size()) {
        // Each character read takes at least one byte and gives one, so
        // writing never overtakes reading.
        s[to++] = NextCodePoint(utf8, pos, cp) ? AnsiByte(cp) : '?';
        const size_t run = AsciiRun(utf8, pos);
        // The source and destination can overlap inside the same string, which is why memmove is
        // used.
        std::memmove(s.data() + to, utf8.data() + pos, run);
        to += run;
        pos += run;
    }
    // Drops the bytes freed because multi-byte characters shrank to one byte.
    s.resize(to);
}

std::string Utf8ToAnsi(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    AppendAnsi(out, utf8);
    return out;
}

std::string ShortStringToUtf8(const uint8_t* s, size_t capacity) {
    if (s == nullptr || capacity == 0) return {};
    // Byte 0 is the length, so at most capacity - 1 characters follow; a length byte of 200 in a
    // 31-byte field reads 30 characters.
    const size_t len = std::min<size_t>(s[0], capacity - 1);
    return AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(s + 1), len));
}

void Utf8ToShortString(std::string_view text, uint8_t* s, size_t capacity) {
    if (s == nullptr || capacity == 0) return;
    const std::string ansi = Utf8ToAnsi(text);
    // The length must also fit in the single length byte.
    const size_t len = std::min({ansi.size(), capacity - 1, size_t{255}});
    s[0] = static_cast<uint8_t>(len);
    std::copy_n(ansi.data(), len, s + 1);
    std::fill(s + 1 + len, s + capacity, uint8_t{0});
}

}  // namespace vt8
