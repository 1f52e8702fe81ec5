#pragma once
// Small routines used across the program: bits, hexadecimal and decimal
// texts, padding, the time of day, short strings.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/foundation/tdatetime.h"

namespace vt8 {

// 1 if bit `bit` (0..31) of value is set, else 0; 0 for any other bit number.
int BitTest(uint32_t value, int bit);

// Two upper-case hexadecimal digits, high nibble first.
std::string HexByte(uint8_t value);

// Upper-case hexadecimal digits, at least four; a negative value shows its
// 32-bit two's complement.
std::string HexWord(int32_t value);

// The value right-aligned in width characters ("%*d").
std::string NumberRight(int64_t value, int width);

// The value with a thousands separator (German '.', English ','), no
// decimals, right-aligned in width characters.
std::string GroupedNumber(int64_t value, int width, char separator);

// The text padded with blanks to width characters: PadLeft keeps it at the
// left ("%-*s"), PadRight moves it to the right ("%*s"). Widths count
// characters of the UTF-8 text, not bytes.
std::string PadLeft(std::string_view text, int width);
std::string PadRight(std::string_view text, int width);

// PadLeft, PadRight and NumberRight appended to out: for lines built piece
// by piece.
void AppendLeft(std::string& out, std::string_view text, int width);
void AppendRight(std::string& out, std::string_view text, int width);
void AppendNumberRight(std::string& out, int64_t value, int width);

// The character repeated count times (nothing for count <= 0).
std::string Repeat(char c, int count);

// "hh:mm:ss,zzz" of a time stamp, rounded to the millisecond; a stamp that
// cannot be decoded shows "00:00:00,000".
std::string TimeOfDay(TDateTime dt);
void AppendTimeOfDay(std::string& out, TDateTime dt);

// Short strings: a length byte followed by that many characters, in a buffer
// of `size` bytes (length byte included). Setting cuts the text to what fits
// and clears the unused rest; reading never trusts a length byte beyond the
// buffer.
void SetShortString(uint8_t* dst, size_t size, std::string_view bytes);
std::string_view ShortString(const uint8_t* src, size_t size);

}  // namespace vt8
