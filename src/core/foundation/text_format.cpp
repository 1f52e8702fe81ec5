#include "core/foundation/text_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/foundation/text_encoding.h"

namespace vt8 {

namespace {

// Catalogue formats are outside input: sizes from them are held to these.
constexpr int kMaxWidth = 4096;
constexpr int kMaxFloatPrecision = 30;
constexpr int kNumberCap = 1000000;  // digits of an index, width or precision saturate here

struct Conversion {
    size_t end = 0;  // one past the last character of the conversion
    int index = -1;
    bool left = false;
    bool widthStar = false;
    int width = 0;
    bool precisionStar = false;
    int precision = -1;  // -1: none given
    char type = 0;       // lower case
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int ReadNumber(std::string_view f, size_t& pos) {
    int value = 0;
    while (pos < f.size() && IsDigit(f[pos])) {
        value = std::min(kNumberCap, value * 10 + (f[pos] - '0'));
        ++pos;
    }
    return value;
}

// Reads the conversion that starts with the '%' at `pos` (not "%%"). On
// failure conv.end still tells how much of the format it covers.
bool ParseConversion(std::string_view f, size_t pos, Conversion& conv) {
    size_t p = pos + 1;
    if (p < f.size() && IsDigit(f[p])) {
        size_t q = p;
        const int n = ReadNumber(f, q);
        if (q < f.size() && f[q] == ':') {
            conv.index = n;
            p = q + 1;
        }
    }
    if (p < f.size() && f[p] == '-') {
        conv.left = true;
        ++p;
    }
    if (p < f.size() && f[p] == '*') {
        conv.widthStar = true;
        ++p;
    } else {
        conv.width = ReadNumber(f, p);
    }
    if (p < f.size() && f[p] == '.') {
        ++p;
        if (p < f.size() && f[p] == '*') {
            conv.precisionStar = true;
            ++p;
        } else {
            conv.precision = ReadNumber(f, p);
        }
    }
    if (p >= f.size()) {
        conv.end = f.size();
        return false;
    }
    const char t = static_cast<char>(f[p] >= 'A' && f[p] <= 'Z' ? f[p] - 'A' + 'a' : f[p]);
    conv.end = p + 1;
    if (std::string_view("duxpefgnms").find(t) == std::string_view::npos) {
        // A multi-byte character must not be cut in two in the copied text.
        size_t cpEnd = p;
        char32_t cp = 0;
        NextCodePoint(f, cpEnd, cp);
        conv.end = cpEnd;
        return false;
    }
    conv.type = t;
    return true;
}

char KindOf(char type) {
    switch (type) {
        case 's': return 's';
        case 'e': case 'f': case 'g': case 'n': case 'm': return 'f';
        default: return 'i';
    }
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

bool AsDouble(const FormatArg& a, double& v) {
    switch (a.kind) {
        case FormatArg::Kind::Floating: v = a.floating; return true;
        case FormatArg::Kind::Integer:
            v = static_cast<double>(a.magnitude);
            if (a.negative) v = -v;
            return true;
        case FormatArg::Kind::Text: {
            const std::string_view t = Trim(a.text);
            const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
            return !t.empty() && ec == std::errc() && end == t.data() + t.size();
        }
    }
    return false;
}

// Sign and magnitude of an argument read as an integer; floating values are
// rounded and held to the 64-bit range.
bool AsInteger(const FormatArg& a, bool& negative, uint64_t& magnitude) {
    if (a.kind == FormatArg::Kind::Integer) {
        negative = a.negative && a.magnitude != 0;
        magnitude = a.magnitude;
        return true;
    }
    if (a.kind == FormatArg::Kind::Text) {
        const std::string_view t = Trim(a.text);
        std::string_view digits = t;
        negative = !digits.empty() && digits.front() == '-';
        if (negative || (!digits.empty() && digits.front() == '+')) digits.remove_prefix(1);
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
        if (!digits.empty() && ec == std::errc() && end == digits.data() + digits.size()) {
            negative = negative && magnitude != 0;
            return true;
        }
    }
    double v = 0;
    if (!AsDouble(a, v)) return false;
    if (std::isnan(v)) v = 0;
    v = std::round(v);
    negative = v < 0;
    const double m = std::fabs(v);
    magnitude = m >= 18446744073709551615.0 ? std::numeric_limits<uint64_t>::max()
                                            : static_cast<uint64_t>(m);
    return true;
}

// The bits of a value as the unsigned type it came from: a negative value
// that fits 32 bits shows as 32-bit two's complement, a larger one as 64-bit.
uint64_t AsUnsigned(bool negative, uint64_t magnitude) {
    if (!negative) return magnitude;
    if (magnitude <= 0x80000000u) return (uint64_t{1} << 32) - magnitude;
    return uint64_t{0} - magnitude;
}

std::string Digits(uint64_t v, int base) {
    char buf[24];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, base);
    std::string s(buf, end);
    for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
    return s;
}

std::string ZeroFill(std::string digits, int minDigits) {
    if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
    return digits;
}

// Decimal digits of |v| with the position of the decimal point: |v| =
// 0.d1d2d3... x 10^point. Enough digits are produced that rounding at `keep`
// digits is exact.
struct Decimal {
    std::string digits;
    int point = 0;
};

constexpr int kExactDigits = 1100;  // enough for the whole expansion of any double

std::string PrintE(double a, int precision) {
    // The digits printf's "%.*e" gives, without its cost: formatting numbers
    // dominates exporting a log to text.
    char buf[kExactDigits + 16];
    const auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific,
                                 std::min(precision, kExactDigits));
    return r.ec == std::errc{} ? std::string(buf, r.ptr) : std::string("0e+00");  // the buffer holds any
}
Decimal ToDecimal(double a, int precision) {
    const std::string s = PrintE(a, precision);  // "d.ddde+XX"
    const size_t e = s.find('e');
    Decimal d;
    for (size_t i = 0; i < e; ++i) {
        if (IsDigit(s[i])) d.digits += s[i];
    }
    d.point = std::atoi(s.c_str() + e + 1) + 1;
    return d;
}

// Cuts d to its first `keep` digits, rounding up from a 5 at position
// keep; a carry out of the first digit moves the decimal point.
Decimal RoundAt(Decimal d, int keep, bool fixed, int n) {
    if (keep < 0) return Decimal{"", d.point};
    if (d.digits.size() <= static_cast<size_t>(keep)) d.digits.resize(static_cast<size_t>(keep) + 1, '0');
    const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        size_t i = d.digits.size();
        while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
        if (i > 0) {
            ++d.digits[i - 1];
        } else {
            d.digits.insert(0, "1");
            ++d.point;
            if (!fixed) d.digits.resize(static_cast<size_t>(n));
        }
    }
    return d;
}

// The fewest digits that read back as a (a > 0, normal or zero), with the
// position of the decimal point; count says how many.
struct ShortestDigits {
    char digits[24];
    int count = 0;
    int point = 0;
};

ShortestDigits Shortest(double a) {
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
    const std::string_view s(buf, static_cast<size_t>(r.ptr - buf));  // "d.ddde+XX"
    const size_t e = s.find('e');
    ShortestDigits d;
    for (size_t i = 0; i < e; ++i) {
        if (IsDigit(s[i])) d.digits[d.count++] = s[i];
    }
    int exponent = 0;
    std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exponent);
    d.point = exponent + 1;
    return d;
}

// Up to this many digits kept, the shortest digits round like the exact
// value: numbers of that few digits lie farther apart than a double from its
// neighbours, so no rounding boundary can fall between the shortest digits
// and the exact value unless the shortest digits are that boundary.
constexpr int kShortestKeepLimit = 12;

// |v| rounded, halves away from zero: to `n` significant digits, or with
// `fixed` to n digits after the decimal point.
Decimal Rounded(double a, bool fixed, int n) {
    constexpr int kGuard = 25;
    auto keepOf = [&](const Decimal& x) { return fixed ? x.point + n : n; };
    // The common case, cheaply: the shortest digits, unless they end on a
    // half right at the cut, where only the exact expansion can tell.
    if (a == 0 || (a >= std::numeric_limits<double>::min() && std::isfinite(a))) {
        const ShortestDigits sd = Shortest(a);
        const int keep = fixed ? sd.point + n : n;
        const bool half = keep >= 0 && sd.count == keep + 1 && sd.digits[keep] == '5';
        if (keep <= kShortestKeepLimit && !half) {
            if (keep < 0) return Decimal{"", sd.point};
            // At most one digit past the cut matters: short enough to need no heap.
            Decimal d{std::string(sd.digits, static_cast<size_t>(std::min(sd.count, keep + 1))), sd.point};
            return RoundAt(std::move(d), keep, fixed, n);
        }
    }
    // Only the digits' count depends on the decimal point, and a guard of 25
    // digits leaves room for an estimate one off: log10 spares a conversion.
    const int point = a == 0 || !std::isfinite(a) ? 1 : static_cast<int>(std::floor(std::log10(std::fabs(a)))) + 1;
    Decimal d = ToDecimal(a, std::max(keepOf(Decimal{{}, point}), 0) + kGuard);
    int keep = keepOf(d);
    if (keep < 0) return Decimal{"", d.point};
    // Digits right at a half need the exact expansion (every double has one
    // of fewer than kExactDigits digits) to tell a true half from a near one.
    const std::string_view tail = std::string_view(d.digits).substr(static_cast<size_t>(keep));
    if ((tail[0] == '5' && tail.find_first_not_of('0', 1) == std::string_view::npos) ||
        (tail[0] == '4' && tail.find_first_not_of('9', 1) == std::string_view::npos)) {
        d = ToDecimal(a, kExactDigits);
        keep = keepOf(d);
    }
    return RoundAt(std::move(d), keep, fixed, n);
}

char DigitAt(const Decimal& d, int i) {
    return i >= 0 && i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(i)] : '0';
}

std::string GroupThousands(const std::string& intPart, char separator) {
    std::string out;
    for (size_t i = 0; i < intPart.size(); ++i) {
        if (i > 0 && (intPart.size() - i) % 3 == 0) out += separator;
        out += intPart[i];
    }
    return out;
}

std::string FixedText(double a, int decimals, bool grouped, const NumberSeparators& sep) {
    const Decimal d = Rounded(a, true, decimals);
    std::string intPart;
    for (int i = 0; i < d.point; ++i) intPart += DigitAt(d, i);
    if (intPart.empty()) intPart = "0";
    std::string out = grouped ? GroupThousands(intPart, sep.thousands) : intPart;
    if (decimals > 0) {
        out += sep.decimal;
        for (int i = 0; i < decimals; ++i) out += DigitAt(d, d.point + i);
    }
    return out;
}

std::string ExponentText(int exponent, int minDigits) {
    return (exponent < 0 ? "E-" : "E+") + ZeroFill(std::to_string(std::abs(exponent)), minDigits);
}

std::string ScientificText(double a, int significant, const NumberSeparators& sep) {
    const Decimal d = Rounded(a, false, significant);
    std::string out(1, DigitAt(d, 0));
    if (significant > 1) out += sep.decimal + d.digits.substr(1);
    return out + ExponentText(a == 0 ? 0 : d.point - 1, 3);
}

std::string StripZeros(std::string s, char decimal) {
    if (s.find(decimal) == std::string::npos) return s;
    while (s.back() == '0') s.pop_back();
    if (s.back() == decimal) s.pop_back();
    return s;
}

std::string GeneralText(double a, int significant, const NumberSeparators& sep) {
    if (a == 0) return "0";
    const Decimal d = Rounded(a, false, significant);
    const int exponent = d.point - 1;
    if (exponent < -4 || exponent >= significant) {
        std::string mantissa(1, DigitAt(d, 0));
        mantissa += sep.decimal + d.digits.substr(1);
        return StripZeros(mantissa, sep.decimal) + ExponentText(exponent, 2);
    }
    return StripZeros(FixedText(a, std::max(0, significant - d.point), false, sep), sep.decimal);
}

std::string FloatText(double v, char type, int precision, const NumberSeparators& sep) {
    if (std::isnan(v)) return "NAN";
    if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
    const double a = std::fabs(v);
    std::string body;
    switch (type) {
        case 'e': body = ScientificText(a, std::clamp(precision < 0 ? 15 : precision, 1, kMaxFloatPrecision), sep); break;
        case 'g': body = GeneralText(a, std::clamp(precision < 0 ? 15 : precision, 1, kMaxFloatPrecision), sep); break;
        default: {
            const int decimals = std::min(precision < 0 ? 2 : precision, kMaxFloatPrecision);
            body = FixedText(a, decimals, type == 'n' || type == 'm', sep);
        }
    }
    // A value that shows as zero carries no sign.
    const bool allZero = body.find_first_of("123456789") == std::string::npos;
    return (v < 0 && !allZero ? "-" : "") + body;
}

std::string TextOf(const FormatArg& a, const NumberSeparators& sep) {
    switch (a.kind) {
        case FormatArg::Kind::Text: return a.text;
        case FormatArg::Kind::Integer: return (a.negative && a.magnitude ? "-" : "") + Digits(a.magnitude, 10);
        case FormatArg::Kind::Floating: return FloatText(a.floating, 'g', 15, sep);
    }
    return {};
}

// The text of one conversion, or nullopt when its argument cannot serve.
std::optional<std::string> Convert(const Conversion& conv, int precision, const FormatArg& arg,
                                   const NumberSeparators& sep) {
    bool negative = false;
    uint64_t magnitude = 0;
    switch (conv.type) {
        case 'd': {
            if (!AsInteger(arg, negative, magnitude)) return std::nullopt;
            const std::string digits = ZeroFill(Digits(magnitude, 10), std::min(precision, kMaxWidth));
            return (negative ? "-" : "") + digits;
        }
        case 'u':
        case 'x':
        case 'p': {
            if (!AsInteger(arg, negative, magnitude)) return std::nullopt;
            const uint64_t u = AsUnsigned(negative, magnitude);
            if (conv.type == 'p') return ZeroFill(Digits(u, 16), 8);
            return ZeroFill(Digits(u, conv.type == 'x' ? 16 : 10), std::min(precision, kMaxWidth));
        }
        case 's': {
            std::string t = TextOf(arg, sep);
            if (precision >= 0) t.resize(Utf8Offset(t, static_cast<size_t>(precision)));
            return t;
        }
        default: {
            double v = 0;
            if (!AsDouble(arg, v)) return std::nullopt;
            return FloatText(v, conv.type, precision, sep);
        }
    }
}

// Width or precision given as "*": the next argument, read as an integer.
bool StarValue(std::span<const FormatArg> args, size_t& next, int& value) {
    bool negative = false;
    uint64_t magnitude = 0;
    if (next >= args.size() || !AsInteger(args[next], negative, magnitude)) return false;
    ++next;
    const int m = static_cast<int>(std::min<uint64_t>(magnitude, kNumberCap));
    value = negative ? -m : m;
    return true;
}

// The text of a well-formed conversion, moving `next` past the arguments it
// used; nullopt (and `next` untouched) when an argument is missing or unfit.
std::optional<std::string> Expand(const Conversion& conv, std::span<const FormatArg> args, size_t& next,
                                  const NumberSeparators& sep) {
    size_t n = conv.index >= 0 ? static_cast<size_t>(conv.index) : next;
    bool left = conv.left;
    int width = conv.width;
    int precision = conv.precision;
    if (conv.widthStar) {
        if (!StarValue(args, n, width)) return std::nullopt;
        if (width < 0) left = true;  // a negative width from an argument left-aligns
        width = std::abs(width);
    }
    if (conv.precisionStar) {
        if (!StarValue(args, n, precision)) return std::nullopt;
        if (precision < 0) precision = -1;
    }
    if (n >= args.size()) return std::nullopt;
    std::optional<std::string> text = Convert(conv, precision, args[n], sep);
    if (!text) return std::nullopt;
    next = n + 1;
    const size_t length = Utf8Length(*text);
    const size_t w = static_cast<size_t>(std::min(width, kMaxWidth));
    if (length < w) text->insert(left ? text->size() : 0, w - length, ' ');
    return text;
}

}  // namespace

std::string FormatText(std::string_view format, std::span<const FormatArg> args,
                       const NumberSeparators& separators) {
    std::string out;
    size_t next = 0;
    size_t pos = 0;
    while (pos < format.size()) {
        const size_t percent = format.find('%', pos);
        out.append(format.substr(pos, percent - pos));
        if (percent == std::string_view::npos) break;
        if (percent + 1 < format.size() && format[percent + 1] == '%') {
            out += '%';
            pos = percent + 2;
            continue;
        }
        Conversion conv;
        const bool wellFormed = ParseConversion(format, percent, conv);
        std::optional<std::string> text;
        if (wellFormed) text = Expand(conv, args, next, separators);
        out.append(text ? *text : std::string(format.substr(percent, conv.end - percent)));
        pos = conv.end;
    }
    return out;
}

std::string FixedDecimals(double v, int decimals, const NumberSeparators& separators) {
    return FloatText(v, 'f', decimals, separators);
}

std::string FormatText(std::string_view format, std::initializer_list<FormatArg> args,
                       const NumberSeparators& separators) {
    return FormatText(format, std::span<const FormatArg>(args.begin(), args.size()), separators);
}

std::optional<std::string> FormatArgKinds(std::string_view format) {
    std::string kinds;
    size_t next = 0;
    auto use = [&](char kind) {
        if (next >= kinds.size()) kinds.resize(next + 1, '-');
        const bool fits = kinds[next] == '-' || kinds[next] == kind;
        kinds[next++] = kind;
        return fits;
    };
    size_t pos = 0;
    while ((pos = format.find('%', pos)) != std::string_view::npos) {
        if (pos + 1 < format.size() && format[pos + 1] == '%') {
            pos += 2;
            continue;
        }
        Conversion conv;
        if (!ParseConversion(format, pos, conv)) return std::nullopt;
        if (conv.index >= 0) next = static_cast<size_t>(conv.index);
        if (conv.widthStar && !use('i')) return std::nullopt;
        if (conv.precisionStar && !use('i')) return std::nullopt;
        if (!use(KindOf(conv.type))) return std::nullopt;
        pos = conv.end;
    }
    return kinds;
}

}  // namespace vt8
