/*
 * Small shared formatters: guarded catalogue and direction lookups, short dates and times, and
 * impulse-word values. Lookups return a static empty string for numbers outside their range, so
 * callers can always hold the returned reference.
 */
#include "core/display/display_texts.h"

#include <cstdio>
#include <limits>

#include "core/foundation/shared_routines.h"

namespace vt8 {

const std::string& CatalogueText(const TextList& texts, int64_t n) {
    static const std::string kNone;
    // Negative numbers and numbers beyond int give the empty text instead of a narrowed index.
    if (n < 0 || n > std::numeric_limits<int>::max()) return kNone;
    return Txt(texts, static_cast<int>(n));
}

const std::string& DirectionName(const TextList& texts, int64_t ek) {
    static const std::string kNone;
    return ek >= 0 && ek <= 4 ? Txt(texts, kDirectionNameText + static_cast<int>(ek)) : kNone;
}

NumberSeparators ProgramSeparators(const T_Einst& einst) { return SeparatorsForLanguage(einst.sprache); }

std::string ShortDate(TDateTime dt, int language) {
    int32_t dayNumber = 0;
    int32_t ms = 0;
    int year = 0;
    int month = 0;
    int day = 0;
    // When DecodeDateTime fails, day, month and year stay 0 and print as zeros.
    if (DecodeDateTime(dt, dayNumber, ms)) DateOfDay(dayNumber, year, month, day);
    char buf[32];
    if (language == 0) {
        std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", day, month, year);
    } else {
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", month, day, year);
    }
    return buf;
}

std::string LongTime(TDateTime dt) { return TimeOfDay(dt).substr(0, 8); }

std::string ImpulseValueText(const TextList& texts, uint16_t word, const NumberSeparators& seps) {
    static constexpr float kScale[4] = {10.0f, 1.0f, 0.1f, 0.01f};
    // Word 0x2064 has range 2 and mantissa 100, so it shows 10.0 through text 282. Range 0 with
    // mantissa 2041 reaches 20410 and takes text 284.
    const int range = (word >> 12) & 3;
    // Single precision: the 0.1 and 0.01 steps round as the stored values always have.
    const float x = static_cast<float>(word & 0x7FF) * kScale[range];
    const int text = x >= 20410.0f ? kImpulseOverflowText : kImpulseValueText + range;
    return FormatText(Txt(texts, text), {static_cast<double>(x)}, seps);
}

std::string ImpulseCell(const TextList& texts, uint16_t word, const NumberSeparators& seps) {
    // Bit 11 gives the leading "#" and bit 15 picks the trailing "H" or "L".
    std::string cell = (word & 0x0800) != 0 ? "#" : " ";
    cell += ImpulseValueText(texts, word, seps);
    cell += (word & 0x8000) != 0 ? "H" : "L";
    return PadRight(cell, 8);
}

}  // namespace vt8
