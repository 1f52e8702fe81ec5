#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <limits>
#include <vector>

#include "core/foundation/text_format.h"

namespace vt8 {
namespace {

struct FormatCase {
    const char* format;
    std::vector<FormatArg> args;
    const char* expected;
    NumberSeparators separators = kEnglishSeparators;
};

void ExpectCases(const std::vector<FormatCase>& cases) {
    for (const FormatCase& c : cases) {
        EXPECT_EQ(FormatText(c.format, c.args, c.separators), c.expected) << "format: " << c.format;
    }
}

TEST(FormatText, Integers) {
    ExpectCases({
        {"%d", {5}, "5"},
        {"%.2d", {5}, "05"},
        {"%.2d", {-5}, "-05"},
        {"%4d|%-4d|", {7, 7}, "   7|7   |"},
        {"%5.3d", {42}, "  042"},
        {"%d %d", {int64_t{-9223372036854775807 - 1}, uint64_t{18446744073709551615u}},
         "-9223372036854775808 18446744073709551615"},
        {"%u", {-1}, "4294967295"},
        {"%x", {255}, "FF"},
        {"%.4x", {0x1f}, "001F"},
        {"%x", {-1}, "FFFFFFFF"},
        {"%x", {int64_t{-4294967297}}, "FFFFFFFEFFFFFFFF"},
        {"%p", {0xABC}, "00000ABC"},
        {"%D %X", {3, 10}, "3 A"},  // upper-case type letters
        {"%d", {uint8_t{200}}, "200"},
        {"%d", {true}, "1"},
    });
}

TEST(FormatText, Floating) {
    ExpectCases({
        {"%f", {2.5}, "2.50"},
        {"%1.3f", {3.14159}, "3.142"},
        {"%.0f|%.0f|%.0f", {0.5, 2.5, -2.5}, "1|3|-3"},  // halves away from zero
        {"%.2f|%.2f", {0.125, 2.675}, "0.13|2.67"},       // 2.675 is really 2.67499...
        {"%.1f", {0.95}, "0.9"},                          // 0.95 is really 0.94999...
        {"%.2f", {-0.001}, "0.00"},                       // zero shown without sign
        {"%.0f", {999.5}, "1000"},
        {"%8.2f|%-8.2f|", {-1.5, 1.5}, "   -1.50|1.50    |"},
        {"%.2f", {1e20}, "100000000000000000000.00"},
        {"%e", {1234.5}, "1.23450000000000E+003"},
        {"%.3e", {-0.000123456}, "-1.23E-004"},
        {"%.2e", {9.96}, "1.0E+001"},
        {"%e", {0.0}, "0.00000000000000E+000"},
        {"%g|%g|%g|%g", {1234.5, 0.0001, 1e-5, 0.0}, "1234.5|0.0001|1E-05|0"},
        {"%.3g|%g", {1234567.0, 1e20}, "1.23E+06|1E+20"},
        {"%n", {1234567.891}, "1,234,567.89"},
        {"%*.0n", {12, 1234567.0}, "   1,234,567"},
        {"%m", {-1234.5}, "-1,234.50"},
        {"%n|%.1f|%g", {1234567.891, 0.25, 0.5}, "1.234.567,89|0,3|0,5", kGermanSeparators},
        {"%f %e", {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()},
         "NAN -INF"},
        {"%.99f", {1.0}, "1.000000000000000000000000000000"},  // precision held to 30
    });
}

// Rounding against the C library, which rounds the exact binary value
// correctly but halves to even: away from an exact half both must agree, and
// at one the next double up gives the half-away result. Random values of
// every size in between, and the doubles nearest to and around halves,
// where shortcuts go wrong.
std::string Printf(const char* format, int precision, double v) {
    char buf[1200];
    std::snprintf(buf, sizeof buf, format, precision, v);
    return buf;
}

// Whether the exact digits from `cut` on are a 5 and zeros only.
bool IsExactHalf(const std::string& exact, size_t cut) {
    const std::string tail = exact.substr(cut, exact.find('e') - cut);
    return tail[0] == '5' && tail.find_first_not_of('0', 1) == std::string::npos;
}

// The digits before `cut`, one unit of the last up: a half rounded away.
std::string RoundedUp(const std::string& exact, size_t cut) {
    std::string s = exact.substr(0, cut);
    if (!s.empty() && s.back() == '.') s.pop_back();
    size_t i = s.size();
    while (i > 0 && (s[i - 1] == '9' || s[i - 1] == '.')) {
        if (s[i - 1] == '9') s[i - 1] = '0';
        --i;
    }
    if (i == 0) return "1" + s;
    ++s[i - 1];
    return s;
}

std::string ExpectedFixed(double v, int decimals) {
    const std::string exact = Printf("%.*f", 1100, v);
    const size_t cut = exact.find('.') + 1 + static_cast<size_t>(decimals);
    return IsExactHalf(exact, cut) ? RoundedUp(exact, cut) : Printf("%.*f", decimals, v);
}

// The mantissa of %.{digits}e; a carry out of 9.99 shows as 1.00 either way.
std::string ExpectedMantissa(double v, int digits) {
    const std::string exact = Printf("%.*e", 1100, v);
    const size_t cut = static_cast<size_t>(digits) + 1;
    if (IsExactHalf(exact, cut)) {
        if (exact.substr(0, cut).find_first_not_of("9.") != std::string::npos) return RoundedUp(exact, cut);
        return digits == 1 ? "1" : "1." + std::string(static_cast<size_t>(digits) - 1, '0');
    }
    const std::string c = Printf("%.*e", digits - 1, v);
    return c.substr(0, c.find('e'));
}

TEST(FormatText, RoundingAgreesWithTheExactValue) {
    std::mt19937_64 rng(20261213);
    std::vector<double> values;
    for (int i = 0; i < 20000; ++i) {
        const double scale = std::pow(10.0, static_cast<int>(rng() % 20) - 8);
        values.push_back(std::uniform_real_distribution<double>(0, 1)(rng) * scale);
    }
    for (int i = 0; i < 5000; ++i) {  // k + 0.5 units of the last kept digit, and neighbours
        const int decimals = static_cast<int>(rng() % 6);
        const double half = (static_cast<double>(rng() % 2000000) + 0.5) / std::pow(10.0, decimals);
        for (double v : {half, std::nextafter(half, 0.0), std::nextafter(half, 1e300)}) values.push_back(v);
    }
    for (double v : {0.125, 2.675, 0.95, 1.0005, 0.0205, 1e-300, 5e-324, 999.9995, 0.09999999999999999}) {
        values.push_back(v);
    }
    int checked = 0;
    for (double v : values) {
        for (int decimals : {0, 1, 3, 6}) {
            const std::string format = "%." + std::to_string(decimals) + "f";
            const std::string expected = ExpectedFixed(v, decimals);
            ASSERT_EQ(FormatText(format, {v}), expected) << Printf("%.*g", 17, v) << " " << format;
            ASSERT_EQ(FixedDecimals(v, decimals), expected);
            ++checked;
        }
        // Significant digits: the mantissa as the C library writes it.
        const int digits = 1 + static_cast<int>(rng() % 12);
        const std::string e = FormatText("%." + std::to_string(digits) + "e", {v});
        ASSERT_EQ(e.substr(0, e.find('E')), ExpectedMantissa(v, digits)) << Printf("%.*g", 17, v);
    }
    EXPECT_GT(checked, 100000);
}

TEST(FormatText, Texts) {
    ExpectCases({
        {"%s", {"abc"}, "abc"},
        {"[%5s][%-5s]", {"ab", std::string("cd")}, "[   ab][cd   ]"},
        {"%.2s", {std::string_view("abcdef")}, "ab"},
        {"%.2s|%4s", {"äöü", "ß"}, "äö|   ß"},  // characters, not bytes
        {"%s%s", {'x', static_cast<const char*>(nullptr)}, "x"},
        {"%s|%s", {-12, 2.5}, "-12|2.5"},
        {"%s", {2.5}, "2,5", kGermanSeparators},
    });
}

TEST(FormatText, IndexesStarsAndPercent) {
    ExpectCases({
        {"100%%", {}, "100%"},
        {"%1:s %0:s %s", {"a", "b", "c"}, "b a b"},  // after index i, argument i + 1 follows
        {"%*d|%-*d|%.*d", {4, 1, 3, 2, 3, 3}, "   1|2  |003"},
        {"%*d", {-3, 1}, "1  "},  // negative width from an argument left-aligns
        {"%*.*f", {7, 1, 2.25}, "    2.3"},
    });
}

TEST(FormatText, KindsConvert) {
    ExpectCases({
        {"%f", {3}, "3.00"},
        {"%d|%x", {2.5, 254.6}, "3|FF"},
        {"%d|%f", {" 42", "1.5"}, "42|1.50"},
        {"%d", {1e300}, "18446744073709551615"},
    });
}

// A faulty catalogue text shows itself in the result instead of crashing or
// reading past the arguments; the conversion uses no argument.
TEST(FormatText, FaultyFormatsShowAsWritten) {
    ExpectCases({
        {"%d and %d", {1}, "1 and %d"},
        {"%d", {}, "%d"},
        {"%5:s", {"a"}, "%5:s"},
        {"%*d", {5}, "%*d"},
        {"%.*f", {}, "%.*f"},
        {"%q %d", {7}, "%q 7"},
        {"%ä %d", {7}, "%ä 7"},   // a multi-byte character is not cut
        {"100%", {1}, "100%"},
        {"%-12.", {1}, "%-12."},
        {"%d", {"x12"}, "%d"},    // a text that is no number
        {"%f %s", {"abc"}, "%f abc"},
    });
}

TEST(FormatText, HugeWidthIsHeld) {
    EXPECT_EQ(FormatText("%99999999d", {1}).size(), 4096u);
    EXPECT_EQ(FormatText("%*s", {2000000000, "x"}).size(), 4096u);
}

TEST(FormatArgKinds, OneLetterPerPosition) {
    struct Case {
        const char* format;
        std::optional<std::string> kinds;
    };
    const Case cases[] = {
        {"no args 100%%", ""},
        {"%d %s %f %x %p %u %e %g %n %m", "isfiiiffff"},
        {"%*.*f %-5s", "iifs"},
        {"%1:s %0:d", "is"},
        {"%2:d", "--i"},
        {"%0:d %0:x", "i"},
        {"%0:d %0:s", std::nullopt},  // one argument as two kinds
        {"%q", std::nullopt},
        {"%5", std::nullopt},
        {"50%", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatArgKinds(c.format), c.kinds) << c.format;
}

}  // namespace
}  // namespace vt8
