#pragma once
// Small texts the telegram formatter and the views share: direction names,
// catalogue texts by computed numbers, dates, impulse values.
#include <cstdint>
#include <string>

#include "core/foundation/catalogue.h"
#include "core/foundation/settings_record.h"
#include "core/foundation/tdatetime.h"
#include "core/foundation/text_format.h"

namespace vt8 {

constexpr int kDirectionNameText = 1175;  // + direction number 0..4

// Catalogue text n for a number computed from a logged value; empty when n
// lies outside the catalogue.
const std::string& CatalogueText(const TextList& texts, int64_t n);

// "E1", "S1", "E2", "S2" for 1..4, the name for no direction for 0; empty
// for any other number.
const std::string& DirectionName(const TextList& texts, int64_t ek);

// Thousands and decimal separators of the program's language.
NumberSeparators ProgramSeparators(const T_Einst& einst);

// The date of a time stamp in the language's short form: "dd.mm.yyyy" for
// German, "mm/dd/yyyy" otherwise; "00.00.0000" style zeros for a stamp that
// cannot be decoded.
std::string ShortDate(TDateTime dt, int language);

// The time of day without milliseconds, "hh:mm:ss".
std::string LongTime(TDateTime dt);

// Impulse words: mantissa bits 0..10, "#" flag bit 11, range bits 12..13
// (scale 10, 1, 0.1, 0.01), bit 14 flag bit, bit 15 "H"/"L".
constexpr int kImpulseValueText = 280;      // + range 0..3
constexpr int kImpulseOverflowText = 284;
// The value alone, by text 280 + range, or 284 when it reaches 20410.
std::string ImpulseValueText(const TextList& texts, uint16_t word, const NumberSeparators& seps);
// "#" or blank, the value, "H" or "L", right-aligned in 8.
std::string ImpulseCell(const TextList& texts, uint16_t word, const NumberSeparators& seps);

}  // namespace vt8
