#pragma once
// The one format routine for catalogue texts. A catalogue is a file the user
// can edit, so a format may be wrong: this routine never crashes on it and
// never reads an argument that was not given.
//
// Syntax: "%%" is a percent sign; a conversion is
//   %[index:][-][width][.precision]type
// index, width and precision are decimal numbers; width and precision may be
// "*", taken from the next argument. "-" left-aligns within the width.
//   d  decimal integer; precision = minimum digits, filled with zeros
//   u  unsigned decimal; x  hexadecimal, upper case (precision = minimum digits)
//   p  hexadecimal, at least 8 digits
//   e  scientific, precision = significant digits (default 15), "1.50E+003"
//   f  fixed, precision = decimals (default 2)
//   g  general, precision = significant digits (default 15), no trailing zeros
//   n, m  like f with thousands separators
//   s  text; precision = most characters taken
// Type letters may be upper case. Floating results round halves away from zero.
// After "%i:" the following conversions continue with argument i + 1.
//
// A conversion that is malformed (unknown type letter, cut off at the end) or
// whose argument is missing or cannot be read as a number appears in the
// result as written, and uses no argument.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vt8 {

struct NumberSeparators {
    char thousands = ',';
    char decimal = '.';
};

inline constexpr NumberSeparators kEnglishSeparators{',', '.'};
inline constexpr NumberSeparators kGermanSeparators{'.', ','};

// Language 0 (German) or any other (English).
inline NumberSeparators SeparatorsForLanguage(int language) {
    return language == 0 ? kGermanSeparators : kEnglishSeparators;
}

// One argument: an integer, a floating value or a text. Arguments convert to
// what a conversion needs: an integer for a floating conversion, a floating
// value for an integer conversion (rounded), the number as text for "s", and a
// text holding a number for a numeric conversion. A plain `char` is a text of
// one character (uint8_t and int8_t are numbers).
struct FormatArg {
    enum class Kind { Integer, Floating, Text };

    template <std::integral T>
    FormatArg(T v)  // NOLINT: implicit on purpose, arguments are written inline
        : kind(Kind::Integer), negative(v < 0), magnitude(Magnitude(v)) {}
    FormatArg(char c) : kind(Kind::Text), text(1, c) {}
    FormatArg(bool b) : kind(Kind::Integer), magnitude(b ? 1 : 0) {}
    FormatArg(double v) : kind(Kind::Floating), floating(v) {}
    FormatArg(float v) : kind(Kind::Floating), floating(v) {}
    FormatArg(std::string s) : kind(Kind::Text), text(std::move(s)) {}
    FormatArg(std::string_view s) : kind(Kind::Text), text(s) {}
    FormatArg(const char* s) : kind(Kind::Text), text(s ? s : "") {}

    Kind kind;
    bool negative = false;   // Integer: sign
    uint64_t magnitude = 0;  // Integer: absolute value
    double floating = 0;
    std::string text;

private:
    template <std::integral T>
    static uint64_t Magnitude(T v) {
        if constexpr (std::is_signed_v<T>) {
            return v < 0 ? uint64_t{0} - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        } else {
            return static_cast<uint64_t>(v);
        }
    }
};

std::string FormatText(std::string_view format, std::span<const FormatArg> args,
                       const NumberSeparators& separators = {});
std::string FormatText(std::string_view format, std::initializer_list<FormatArg> args,
                       const NumberSeparators& separators = {});

// What "%.{decimals}f" makes of v, without reading a format: for the few
// numbers written on every line.
std::string FixedDecimals(double v, int decimals, const NumberSeparators& separators = {});

// The kind each argument position takes: 'i' (d, u, x, p and every "*"),
// 'f' (e, f, g, n, m) or 's' (s); '-' for a position no conversion uses.
// std::nullopt when a conversion is malformed or one position is used as two
// different kinds.
std::optional<std::string> FormatArgKinds(std::string_view format);

}  // namespace vt8
